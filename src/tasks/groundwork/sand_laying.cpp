#include "tasks/groundwork/sand_laying.h"

#include <string>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/media/animator.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "tasks/bodies.h"

int32_t SandLaying::dumperChecker = 0;
int32_t SandPlane::dumperChecker = 0;

void sand::jump(Object& machine, const Ref<Object>& point, glm::vec3 fallback, const Transform& like) {
    const glm::vec3 e = like.eulerAngles();
    Transform& t = machine.transform();
    t.setPosition(point ? point->transform().position() : fallback);
    t.setEulerAngles({e.x, 0.0f, e.z});
}

Sequence sand::hideAfter(Ref<Object> o, float seconds) {
    co_await WaitSeconds{seconds};
    show(o, false);
}

namespace {

template <class T>
void showRenderer(const Ref<T>& r, bool on) {
    if (T* live = r.get()) live->setEnabled(on);
}

}  // namespace

// ---- SandLaying -------------------------------------------------------------------------

void SandLaying::start() {
    dumperChecker = 0;
    spotWaiting_ = false;
}

void SandLaying::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (!o.compareTag("SandDump")) return;
    startSequence(dumperOpenBtnON());
    sand1.reset(o.getComponent<MeshRenderer>());
    col.reset(o.getComponent<BoxCollider>());
    spotWaiting_ = true;
}

Sequence SandLaying::dumperOpenBtnON() {
    co_await wait(kButtonDelay);
    show(dumperupBtn, true);
    tasks::setKinematic(object(), true);  // held still at the spot
}

void SandLaying::setBed(bool up) {
    if (Object* bed = dumperUp.get())
        if (auto* anim = bed->getComponent<Animator>()) anim->setBool("dumperup", up);
}

void SandLaying::dumperUpFuntion() {
    // One dump per spot: a second tap while the button is still up would count a dump that
    // never happened, and the jump after the fourth would be missed.
    if (!spotWaiting_) return;
    spotWaiting_ = false;
    setBed(true);
    show(dumberBack, false);
    show(sandPartical, true);
    ++dumperChecker;
    // The dump keeps the spot it was pressed at, even if the truck reaches another before
    // its pile shows.
    startSequence(dumperOpenBtnOFF(sand1, col));
}

Sequence SandLaying::dumperOpenBtnOFF(Ref<MeshRenderer> pile, Ref<BoxCollider> spot) {
    const int32_t number = dumperChecker;  // this dump's place in the run
    co_await wait(kButtonHides);
    show(dumperupBtn, false);
    co_await wait(kPileShows - kButtonHides);
    showRenderer(pile, true);
    showRenderer(spot, false);  // the spot never triggers again
    co_await wait(kReleased - kPileShows);
    show(sandPartical, false);
    tasks::setKinematic(object(), false);
    if (number == kJumpAfter) {
        show(blackImg, true);
        if (Object* truck = dumper.get()) sand::jump(*truck, jumpPoint, sand::kTruckSecondHalf, transform());
        startSequence(blackImgoff1());
    }
    show(moveForwadText, number != kDumps);
    startSequence(moveForwadTextOFf());
    setBed(false);
    show(dumberBack, true);
}

Sequence SandLaying::blackImgoff1() { return sand::hideAfter(blackImg, sand::kBlackSeconds); }
Sequence SandLaying::moveForwadTextOFf() { return sand::hideAfter(moveForwadText, sand::kHintSeconds); }

void SandLaying::update() {
    // The loads leave the bed at the 2nd, 4th, 6th and 8th dump; the count is logged once,
    // in the frame its load goes.
    const Ref<Object>* load = nullptr;
    switch (dumperChecker) {
        case 2: load = &sand11; break;
        case 4: load = &sand22; break;
        case 6: load = &sand33; break;
        case 8: load = &sand44; break;
        default: return;
    }
    Object* o = load->get();
    if (!o || !o->activeSelf()) return;
    o->setActive(false);
    engine().log().line(std::to_string(dumperChecker));
}

// ---- SandPlane --------------------------------------------------------------------------

void SandPlane::start() { dumperChecker = 0; }

void SandPlane::onTriggerEnter(Collider& other) {
    Object& o = other.object();
    if (o.compareTag("SandDump")) {
        sand1.reset(o.getComponent<MeshRenderer>());
        col.reset(o.getComponent<BoxCollider>());
        ++dumperChecker;
        startSequence(SandPlaneWait());
        show(moveForwadText, dumperChecker != kPiles);
    }
    if (o.compareTag("SandDump1")) {
        sand2.reset(o.getComponent<MeshRenderer>());
        col1.reset(o.getComponent<BoxCollider>());
    }
}

// Flattens the pile just entered; its layer is the last one entered when the wait ends.
Sequence SandPlane::SandPlaneWait() { return flatten(sand1, col, dumperChecker); }

Sequence SandPlane::flatten(Ref<MeshRenderer> pile, Ref<BoxCollider> pileCol, int32_t number) {
    co_await wait(kFlattenDelay);
    showRenderer(pile, false);
    showRenderer(pileCol, false);
    // A pile met before any layer has none to show (empty references are skipped).
    showRenderer(col1, false);
    showRenderer(sand2, true);
    if (number == kJumpAfter) {
        show(blackImg, true);
        if (Object* r = roller.get()) sand::jump(*r, jumpPoint, sand::kRollerSecondHalf, transform());
        startSequence(blackImgoff1());
    }
    startSequence(moveForwadTextOFf());
}

Sequence SandPlane::blackImgoff1() { return sand::hideAfter(blackImg, sand::kBlackSeconds); }
Sequence SandPlane::moveForwadTextOFf() { return sand::hideAfter(moveForwadText, sand::kHintSeconds); }

REGISTER_COMPONENT(SandLaying) {
    FIELDS(dumperupBtn, sandPartical, moveForwadText, dumperUp, dumberBack, sand11, sand22, sand33, sand44, dumper,
           blackImg, jumpPoint);
    OPS(dumperUpFuntion);
}

REGISTER_COMPONENT(SandPlane) { FIELDS(roller, moveForwadText, blackImg, jumpPoint); }
