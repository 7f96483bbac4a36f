#include "tasks/groundwork/drilling.h"

#include <array>

#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "tasks/bodies.h"
#include "tasks/instance_guard.h"

namespace {
const std::array<const char*, 4> kGroupTags = {"Stones", "Stones2", "Stones3", "Stones4"};
}

std::vector<Ref<Object>>& Drilling::pieces(int group) {
    switch (group) {
        case 1: return Stones_Obj1;
        case 2: return Stones_Obj2;
        case 3: return Stones_Obj3;
        default: return Stones_Obj4;
    }
}

bool& Drilling::counted(int group) {
    switch (group) {
        case 1: return S1;
        case 2: return S2;
        case 3: return S3;
        default: return S4;
    }
}

const Ref<Object>& Drilling::sound(int group) const {
    static const Ref<Object> none;  // groups 3 and 4 have no sound
    if (group == 1) return Sound1;
    if (group == 2) return Sound2;
    return none;
}

void Drilling::start() {
    // Pieces inactive now never join a group.
    for (int g = 1; g <= 4; ++g) {
        auto& list = pieces(g);
        list.clear();
        for (Object* o : scene().findAllWithTag(kGroupTags[static_cast<size_t>(g - 1)])) list.emplace_back(o);
    }
}

void Drilling::onTriggerStay(Collider& other) {
    // Every frame with a stay report starts another release of the group; they only repeat
    // settled work, but each switches the sound off in its own frame.
    const Object& o = other.object();
    const double now = engine().time().time;
    for (int g = 1; g <= 4; ++g) {
        if (!o.compareTag(kGroupTags[static_cast<size_t>(g - 1)])) continue;
        if (!(waitingFrom_[static_cast<size_t>(g - 1)] == now)) startSequence(drillingProcess(g));
        show(sound(g), true);
        engine().log().line("Drilling");
    }
}

void Drilling::onTriggerExit(Collider& other) {
    const Object& o = other.object();
    for (const char* tag : kGroupTags)
        if (o.compareTag(tag)) engine().log().line("Drilling_Off");
}

Sequence Drilling::drillingProcess(int group) {
    // Marks the group's release as waiting until this one is over, whether it runs to its end
    // or is ended early (the drill switched off or away); a later frame's release keeps its mark.
    struct Waiting {
        double& from;
        double at;
        ~Waiting() {
            if (from == at) from = kNone;
        }
    } waiting{waitingFrom_[static_cast<size_t>(group - 1)], engine().time().time};
    waiting.from = waiting.at;
    co_await wait(kReleaseDelay);
    for (const Ref<Object>& piece : pieces(group)) {
        if (Object* p = piece.get()) tasks::addFallingBody(*p);
        show(sound(group), false);
        if (!counted(group)) {
            counted(group) = true;
            ++count;
        }
    }
}

void Drilling::update() {
    // Two or more: groups released in the same frame can take the count from 1 to 3.
    if (count < kGroupsToWin || winScheduled_) return;
    winScheduled_ = true;
    invokeLater("Finishing", kWinDelay);
}

void Drilling::Finishing() {
    if (auto* gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "Win")) gm->Win();
}

REGISTER_COMPONENT(Drilling) {
    FIELDS(Stones_Obj1, Stones_Obj2, Stones_Obj3, Stones_Obj4, count, S1, S2, S3, S4, Sound1, Sound2);
    OPS(Finishing);
}
