/*
 * Shows a job note once per start() through a small state machine: start() moves to Waiting only
 * if the stored level has a text, and update() carries it on to Showing and then Done.
 */
#include "level/job_message.h"

#include "level/level_table.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "shell/progress.h"

void JobMessage::start() {
    show(Note, false);
    state_ = State::Done;
    const int level = engine().prefs().getInt(progress::kLevelNo);
    const LevelRow* row = levelRow(LevelNumber(level));
    if (!row || row->mode != LevelMode::Two) return;
    // An index past the end, or a negative difference wrapped to a huge size_t, fails the size
    // check below.
    const size_t index = static_cast<size_t>(level - progress::kFirstModeTwoLevel);
    if (index >= messages.size() || messages[index].empty()) return;
    if (Label) Label->text = messages[index];
    state_ = State::Waiting;
}

void JobMessage::update() {
    if (state_ == State::Waiting) {
        if (Controls && !Controls->activeInHierarchy()) return;
        state_ = State::Showing;
        // The count is taken as the note shows, so earlier taps do not dismiss it.
        touchesAtShow_ = engine().ui().touches();
        shownFor_ = 0.0f;
        show(Note, true);
        return;
    }
    if (state_ != State::Showing) return;
    shownFor_ += engine().time().deltaTime;
    if (engine().ui().touches() != touchesAtShow_ || shownFor_ >= showSeconds) dismiss();
}

void JobMessage::dismiss() {
    state_ = State::Done;
    show(Note, false);
}

REGISTER_COMPONENT(JobMessage) { FIELDS(Note, Label, Controls, messages, showSeconds); }
