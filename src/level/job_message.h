// job_message.h — mode Two's short job note: shown over the running level as play begins,
// gone at the player's first tap (anywhere: it takes no touches itself, so the controls under
// and around it work at once) or after a while on its own.
#pragma once
#include <string>
#include <vector>

#include "platform/core/behaviour.h"

class Text;

class JobMessage : public Behaviour {
public:
    Ref<Object> Note;                   // the card; hidden in the scene
    Ref<Text> Label;                    // its text
    Ref<Object> Controls;               // optional: the note waits until these show (a cutscene first)
    std::vector<std::string> messages;  // by level, from the first mode Two level on
    float showSeconds = 10.0f;          // game seconds before it goes by itself

    void start() override;
    void update() override;

    bool showing() const { return state_ == State::Showing; }

private:
    enum class State { Waiting, Showing, Done };
    void dismiss();

    State state_ = State::Done;
    long touchesAtShow_ = 0;
    float shownFor_ = 0.0f;
};
