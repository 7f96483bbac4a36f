#include "tasks/groundwork/screw_script.h"

#include "level/game_manager.h"
#include "platform/content/registry.h"
#include "platform/core/transform.h"
#include "platform/media/animator.h"
#include "platform/physics/collider.h"
#include "tasks/checkpoints.h"
#include "tasks/instance_guard.h"

void Screw_Script::onTriggerStay(Collider& other) {
    // The section marker goes at its first report, so each section is taken once; a report
    // still on its way for a section already taken counts for nothing.
    Object& o = other.object();
    if (!o.activeInHierarchy()) return;
    if (o.compareTag("buildTrack")) {
        o.setActive(false);
        show(screw_btn, true);
        s1 = true;
    }
    if (o.compareTag("buildTrack2")) {
        o.setActive(false);
        show(screw_btn, true);
        s2 = true;
        ++count;
    }
    if (o.compareTag("buildTrack3")) {
        o.setActive(false);
        show(screw_btn, true);
        s3 = true;
        ++count;
    }
}

void Screw_Script::Processing_screw() { startSequence(Processing()); }

void Screw_Script::standAt(const Ref<Object>& spot) {
    Object* p = Player.get();
    Object* s = spot.get();
    if (!p || !s) return;
    p->transform().setPosition(s->transform().position());
    p->transform().setRotation(s->transform().rotation());
}

void Screw_Script::setTool(bool on) {
    if (!Player) return;
    if (auto* a = Player->getComponentInChildren<Animator>(true)) a->setBool("Tool", on);
}

Sequence Screw_Script::Processing() {
    // One fitting at a time: a press during one would fit the same screw again.
    if (fitting_) co_return;
    fitting_ = true;
    // Pending screws go in order, so the last one can only follow the other two.
    // Screws 1 and 2 fit alike, each advancing the guide to the next section.
    struct Early {
        bool& pending;
        const Ref<Object>& spot;
        const Ref<Object>& screw;
        bool& fitted;
    };
    const Early early[] = {{s1, Position1, Screw_Obj1, fitted_[0]}, {s2, Position2, Screw_Obj2, fitted_[1]}};
    for (const Early& e : early) {
        if (!e.pending || e.fitted) continue;
        show(Camera_on, true);
        standAt(e.spot);
        co_await wait(kToolDelay);
        setTool(true);
        co_await wait(kFitSeconds);
        setTool(false);
        tasks::advanceGuide(*this);
        show(e.screw, true);
        show(Camera_on, false);
        e.pending = false;
        e.fitted = true;
    }
    // The win needs all three screws: section 3 reached early waits for the other two.
    if (s3 && !fitted_[2] && fitted_[0] && fitted_[1]) {
        show(Camera_on, true);
        standAt(Position3);
        co_await wait(kToolDelay);
        setTool(true);
        co_await wait(kLastFitSeconds);
        setTool(false);
        show(Screw_Obj3, true);
        fitted_[2] = true;
        co_await wait(kWinDelay);
        if (auto* gm = tasks::reach(GameManager::instance, *this, "GameManager.instance", "Win")) gm->Win();
        show(Camera_on, false);
        s3 = false;
    }
    fitting_ = false;
}

REGISTER_COMPONENT(Screw_Script) {
    FIELDS(Player, screw_btn, Screw_Obj1, Screw_Obj2, Screw_Obj3, Camera_on, count, s1, s2, s3, Position1, Position2,
           Position3);
    OPS(Processing_screw);
}
