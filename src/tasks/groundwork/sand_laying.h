// sand_laying.h — the dumper truck tips its sand at marked spots and the roller flattens the
// piles; each run jumps, behind a black screen, to its second half halfway through.
#pragma once
#include <cstdint>

#include <glm/glm.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"

class MeshRenderer;
class BoxCollider;

namespace sand {

// Where each second half starts when the level names no point of its own (world metres).
inline constexpr glm::vec3 kTruckSecondHalf{176.59f, 20.26f, 435.7f};
inline constexpr glm::vec3 kRollerSecondHalf{174.24f, 20.84f, 436.32f};
inline constexpr float kBlackSeconds = 2.0f;  // the black screen of the jump
inline constexpr float kHintSeconds = 2.0f;   // the drive-on hint

// Places `machine` at the jump point (the `point` object's position, else `fallback`) with
// its heading cleared: Euler (x of `like`, 0, z of `like`).
void jump(Object& machine, const Ref<Object>& point, glm::vec3 fallback, const Transform& like);
// Hides `o` after `seconds` of game time (the black screen, the drive-on hint).
Sequence hideAfter(Ref<Object> o, float seconds);

}  // namespace sand

// On the dumper truck (which carries the truck's rigid body). Zone entries come on the
// physics clock; the dump steps wait in game time from the press; the bed loads are checked
// on the frame loop. One dump per spot: the button counts a press only while the spot the
// truck stopped at is still undumped, and each dump keeps the spot it was pressed at.
class SandLaying : public Behaviour {
public:
    static constexpr float kButtonDelay = 0.1f;  // spot entry → the dump button shows
    static constexpr float kButtonHides = 0.5f;  // from the press
    static constexpr float kPileShows = 2.5f;    // from the press
    static constexpr float kReleased = 5.5f;     // from the press: bed down, truck free
    static constexpr int32_t kJumpAfter = 4;     // dumps before the second half
    static constexpr int32_t kDumps = 8;         // dumps in a run

    // Presses counted since the component started (one per dumped spot).
    static int32_t dumperChecker;

    Ref<Object> dumperupBtn;                     // the dump button (press: dumperUpFuntion)
    Ref<Object> sandPartical;                    // the pouring sand
    Ref<Object> moveForwadText;                  // the drive-on hint
    Ref<Object> dumperUp;                        // the bed; its animator has the bool "dumperup"
    Ref<Object> dumberBack;                      // hidden while the bed is raised
    Ref<Object> sand11, sand22, sand33, sand44;  // the loads in the bed, gone at 2, 4, 6, 8
    Ref<MeshRenderer> sand1;                     // the pile of the last spot entered (shown after its dump)
    Ref<BoxCollider> col;                        // that spot's collider
    Ref<Object> dumper;                          // the truck's root, placed at the second half
    Ref<Object> blackImg;                        // the full-screen black image
    Ref<Object> jumpPoint;                       // where the second half starts; empty: the fixed point

    void start() override;
    void update() override;
    void onTriggerEnter(Collider& other) override;

    void dumperUpFuntion();

    Sequence dumperOpenBtnON();
    Sequence dumperOpenBtnOFF(Ref<MeshRenderer> pile, Ref<BoxCollider> spot);
    Sequence blackImgoff1();
    Sequence moveForwadTextOFf();

private:
    void setBed(bool up);
    bool spotWaiting_ = false;  // the truck stands at a spot not yet dumped
};

// On the roller. Pile entries come on the physics clock; each flattening waits 0.2 s of game
// time and keeps the pile and layer it was started for.
class SandPlane : public Behaviour {
public:
    static constexpr float kFlattenDelay = 0.2f;  // pile entry → flat layer
    static constexpr int32_t kJumpAfter = 6;
    static constexpr int32_t kPiles = 12;

    // Piles entered in this level; set to 0 when the component starts.
    static int32_t dumperChecker;

    Ref<MeshRenderer> sand1;  // the last pile entered
    Ref<BoxCollider> col;
    Ref<MeshRenderer> sand2;  // the last flat layer entered
    Ref<BoxCollider> col1;
    Ref<Object> roller;  // the roller's root, placed at the second half
    Ref<Object> moveForwadText;
    Ref<Object> blackImg;
    Ref<Object> jumpPoint;  // where the second half starts; empty: the fixed point

    void start() override;
    void onTriggerEnter(Collider& other) override;

    Sequence SandPlaneWait();
    Sequence blackImgoff1();
    Sequence moveForwadTextOFf();

private:
    Sequence flatten(Ref<MeshRenderer> pile, Ref<BoxCollider> pileCol, int32_t number);
};
