#include "tasks/cranes/crane_loading.h"

#include <algorithm>

#include "level/game_control.h"
#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "tasks/instance_guard.h"

using tasks::reach;

Ref<CraneLoading> CraneLoading::_ins;
bool CraneLoading::isLoadInHand = false;
Ref<Crane_Load> Crane_Load::_ins;
bool Crane_Load::isLoadInHand2 = false;
bool StoneCollectRoad::stoneCount = false;

namespace {

std::vector<Ref<Object>> activeTagged(Scene& scene, const char* tag) {
    std::vector<Ref<Object>> out;
    for (Object* o : scene.findAllWithTag(tag)) out.emplace_back(o);
    return out;
}

void enableBox(const Ref<Object>& holder, bool on) {
    if (Object* o = holder.get())
        if (auto* box = o->getComponent<BoxCollider>()) box->setEnabled(on);
}

// Whether a pile has anything to pick up: a pile with no stones found on enable (or all gone
// from the scene since) has nothing to load, and the grab stays empty.
bool hasStones(const std::vector<Ref<Object>>& stones) {
    for (const Ref<Object>& s : stones)
        if (s) return true;
    return false;
}

}  // namespace

// --- piles -------------------------------------------------------------------------------

void PileLoader::collectStones() {
    Pile p = pile();
    *p.loaded = false;
    *p.stones = activeTagged(scene(), p.stoneTag);
}

void PileLoader::onTriggerEnter(Collider& other) { startSequence(Loading(&other.object())); }

Sequence PileLoader::Loading(Ref<Object> grab) {
    const Pile p = pile();
    // Only the grab's own collider for this pile loads it.
    if (!grab || !grab->compareTag(p.grabTag)) co_return;
    co_await wait(kReach);
    const bool loaded = hasStones(*p.stones);
    for (const Ref<Object>& s : *p.stones) {
        show(s, false);
        show(StonesInHand, true);
        show(msg, true);
    }
    co_await wait(kHold);
    show(msg, false);
    if (!loaded) {
        // Nothing was in reach: the grab carries nothing, and the pile may be tried again.
        engine().log().errorOnce(className() + ": the pile has no stones tagged " + p.stoneTag +
                                 "; nothing was picked up");
        co_return;
    }
    *p.loaded = true;
    enableBox(*p.trigger, false);
}

void CraneLoading::onEnable() {
    if (!_ins) _ins.reset(this);
    collectStones();
}

void Crane_Load::onEnable() {
    if (!_ins) _ins.reset(this);
    collectStones();
}

// --- dumper bed ---------------------------------------------------------------------------

void StonesByCraneInDumper::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    startSequence(Unloading(&o, o.compareTag("chapu"), o.compareTag("Only")));
}

Sequence StonesByCraneInDumper::Unloading(Ref<Object> grab, bool first, bool second) {
    if (first && CraneLoading::isLoadInHand) {
        show(StonesInLoader, true);
        if (auto* pile = reach(CraneLoading::_ins, *this, "CraneLoading._ins", "hiding the first load in the grab"))
            show(pile->StonesInHand, false);
        show(msg, true);
        co_await wait(kShow);
        show(msg, false);
        show(grab, false);  // the grab's "chapu" collider is used up
        co_await wait(kSettle);
        // The second pile opens only now, so it can be loaded only after the first delivery.
        if (auto* pile2 = reach(Crane_Load::_ins, *this, "Crane_Load._ins", "opening the second pile"))
            enableBox(pile2->Sand2, true);
        CraneLoading::isLoadInHand = false;
        b1 = true;
    }
    if (second && Crane_Load::isLoadInHand2) {
        show(StonesInLoader2, true);
        if (auto* pile2 = reach(Crane_Load::_ins, *this, "Crane_Load._ins", "hiding the second load in the grab"))
            show(pile2->StonesInHand, false);
        show(msg, true);
        co_await wait(kShow);
        show(msg, false);
        show(grab, false);
        co_await wait(kSettle);
        b2 = true;
    }
}

void StonesByCraneInDumper::update() {
    if (!(b1 && b2)) return;
    // Every frame from now on; only the controller's first Win acts.
    if (auto* gc = reach(Game_control::instance, *this, "Game_control.instance", "Win")) gc->Win();
}

// --- road counter -------------------------------------------------------------------------

void StoneCollectRoad::onEnable() {
    stoneCount = false;
    temp = 0;
    target_ = 0;
    counted_.clear();
}

void StoneCollectRoad::onTriggerEnter(Collider& other) {
    const Object& entered = other.object();
    if (!entered.compareTag("StoneCount")) return;
    if (std::find(counted_.begin(), counted_.end(), &entered) != counted_.end()) return;
    counted_.push_back(&entered);
    ++temp;
}

void StoneCollectRoad::update() {
    // Refreshed in place: frame after frame the same stones are found, and kept as they are.
    size_t n = 0;
    scene().forEachWithTag("StoneCount", [&](Object& o) {
        if (n == stone.size()) stone.emplace_back(&o);
        else if (stone[n].get() != &o) stone[n].reset(&o);
        ++n;
    });
    stone.resize(n);
    if (stone.size() > target_) target_ = stone.size();
    if (temp >= 0 && static_cast<size_t>(temp) == target_) stoneCount = true;
}

REGISTER_COMPONENT(CraneLoading) { FIELDS(StonesInHand, msg, Sand, Stones_Obj); }

REGISTER_COMPONENT(Crane_Load) { FIELDS(StonesInHand, msg, Sand2, Stones_obj2); }

REGISTER_COMPONENT(StonesByCraneInDumper) { FIELDS(StonesInLoader, StonesInLoader2, msg, b1, b2); }

REGISTER_COMPONENT(StoneCollectRoad) { FIELDS(temp); }
