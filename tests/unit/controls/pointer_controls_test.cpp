// Excavator and front-loader pointer controls: one code for the game, followers that move
// their parts per game second while their code is current.
#include <gtest/gtest.h>

#include <string>

#include "controls/pointers_controller.h"
#include "tasks/task_scene.h"

using namespace tasktest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A controller, a single-axis part on each axis, a loader arm with its plate, an excavator
// bucket on x and a slider.
struct Rig {
    // These pointers are filled by the scene builder, which runs inside boot(0) at the end of the
    // constructor. Tests may change the followers' fields after that, and the next frames use the
    // new values.
    PointersController* pc = nullptr;
    RotatePos1A* axis[3] = {};
    RotatePos1C* loader = nullptr;
    RotatePosZ* bucket = nullptr;
    MovePosA* slide = nullptr;
    Object *arm = nullptr, *plate = nullptr, *bucketPart = nullptr, *slidePart = nullptr;
    Object* axisPart[3] = {};

    float bucketStartX;
    explicit Rig(float bucketX = 280.0f, float bucketMin = 0.0f, float bucketMax = 360.0f) : bucketStartX(bucketX) {
        world.builders[0] = [=, this](Scene& s) {
            pc = &object(s, "Controls").addComponent<PointersController>();
            // One index serves as part number, rotation axis and Euler component: 0 is x, 1 is y,
            // 2 is z. Keep the three in step, since the tests read axisPart[i] at component i.
            for (int i = 0; i < 3; ++i) {
                axisPart[i] = &object(s, "Part" + std::to_string(i));
                auto& f = object(s, "Follower" + std::to_string(i)).addComponent<RotatePos1A>();
                f.target = axisPart[i];
                f.myRotAxis = static_cast<RotatePos1A::RotAxis>(i);
                // At 60 degrees a second and 60 frames a second, each frame turns the part by one
                // degree, so frame counts in the tests read as degrees until a limit of 30 is met.
                f.speed = 60.0f;
                f.minValue = -30.0f;
                f.maxValue = 30.0f;
                axis[i] = &f;
            }
            arm = &object(s, "Arm");
            // The plate is a child of the arm, so its local angle is measured against the arm.
            // Lifting the arm by 15 degrees while turning the plate by -15 keeps the plate's tilt
            // in the world.
            plate = &object(s, "Plate", "", arm);
            loader = &object(s, "Loader").addComponent<RotatePos1C>();
            loader->arm = arm;
            loader->plate = plate;
            // Half a degree per frame for the arm and one degree per frame for the plate.
            loader->armSpeed = 30.0f;
            loader->plateSpeed = 60.0f;
            loader->minArmAngle = 0.0f;
            loader->maxArmAngle = 40.0f;
            loader->minPlateAngle = -60.0f;
            loader->maxPlateAngle = 60.0f;
            bucketPart = &object(s, "Bucket");
            // The part is posed before its follower is added, so the follower starts from this
            // angle: from 280, ten frames at one degree each give 290.
            bucketPart->transform().setLocalEulerAngles({bucketStartX, 0, 0});
            bucket = &object(s, "BucketFollower").addComponent<RotatePosZ>();
            bucket->target = bucketPart;
            bucket->speed = 60.0f;
            bucket->minValue = bucketMin;
            bucket->maxValue = bucketMax;
            slidePart = &object(s, "Slide");
            slide = &object(s, "SlideFollower").addComponent<MovePosA>();
            slide->target = slidePart;
            // Two units a second between z = 3 and z = -1, with the part starting at 0, so half a
            // second of opening moves it by one unit.
            slide->speed = 2.0f;
            slide->forwardPos = {0, 0, 3};
            slide->rearPos = {0, 0, -1};
        };
        world.engine.boot(0);
    }
    TestWorld world;
    // Component i of the local angles in degrees, as the transform reports it. A negative turn can
    // read as a large positive number, such as 345 for -15, so callers expecting negative values
    // pass the result through intoRange.
    float angle(Object* o, int i) { return o->transform().localEulerAngles()[i]; }
    // Sets the code and runs the frames, but does not clear the code. The movement goes on in
    // later world.frames() calls until another press or stopPostion(), and several tests rely on
    // that.
    void press(void (PointersController::*op)(), int frames) {
        (pc->*op)();
        world.frames(frames);
    }
};

}  // namespace

// Fixes the whole code table, 1 to 14, because the followers know a control only by this number.
// Stopping after each row shows that 0 comes from the stop and not from the next control.
TEST(PointersController, EachControlWritesItsCodeAndStopClearsIt) {
    Rig r;
    const std::pair<void (PointersController::*)(), int> table[] = {
        {&PointersController::frontBucketUpContinue, 1},
        {&PointersController::frontBucketDownContinue, 2},
        {&PointersController::frontBucketUpTiltContinue, 3},
        {&PointersController::frontBucketDownTiltContinue, 4},
        {&PointersController::frontBucketOpen, 5},
        {&PointersController::frontBucketClose, 6},
        {&PointersController::ExcivatorOpen, 7},
        {&PointersController::ExcivatorClose, 8},
        {&PointersController::ExcivatorOpen1, 9},
        {&PointersController::ExcivatorClose1, 10},
        {&PointersController::ExcivatorOpen2, 11},
        {&PointersController::ExcivatorClose2, 12},
        {&PointersController::ExcivatorOpen3, 13},
        {&PointersController::ExcivatorClose3, 14},
    };
    for (auto [op, code] : table) {
        (r.pc->*op)();
        EXPECT_EQ(PointersController::counter, code);
        r.pc->stopPostion();
        EXPECT_EQ(PointersController::counter, 0);
    }
}

// The counter is static, so it would keep its value when the scene holding the controller goes
// away. Scene 1 has a follower but no controller to reset the code, so the leaving scene has to
// clear it.
TEST(PointersController, ACodeLeftRunningDoesNotOutliveItsScene) {
    TestWorld world([](Scene& s) { object(s, "Controls").addComponent<PointersController>(); }, 2);
    world.scene().findAny("Controls")->getComponent<PointersController>()->ExcivatorOpen();
    Object* part = nullptr;
    // Scene 1 gets its builder after the world has started, which is early enough because the
    // scene is built only when loadScene(1) is carried out.
    world.builders[1] = [&](Scene& s) {
        part = &object(s, "Part");
        auto& f = object(s, "Follower").addComponent<RotatePos1A>();
        f.target = part;
        f.myRotAxis = RotatePos1A::XAxis;
        f.speed = 60.0f;
        f.maxValue = 30.0f;
    };
    world.engine.scenes().loadScene(1);
    // Had code 7 survived, these 30 frames at one degree each would have turned the part by 30
    // degrees.
    world.frames(30);
    EXPECT_EQ(PointersController::counter, 0);
    EXPECT_NEAR(part->transform().localEulerAngles().x, 0.0f, 1e-3f) << "no controller here: nothing moves";
}

// Codes 5 and 6 turn z, 7 and 8 turn x, 9 and 10 turn y, the odd code of each pair upwards. After
// 15 frames the driven part is at plus or minus 15 degrees and the other two are still at 0.
TEST(RotatePos1A, TurnsOnlyItsOwnAxisAtSpeedTimesFrameTimeWithinItsLimits) {
    struct Case {
        void (PointersController::*op)();
        int axis;
        float sign;
    };
    const Case table[] = {
        {&PointersController::frontBucketOpen, 2, 1}, {&PointersController::frontBucketClose, 2, -1},
        {&PointersController::ExcivatorOpen, 0, 1},   {&PointersController::ExcivatorClose, 0, -1},
        {&PointersController::ExcivatorOpen1, 1, 1},  {&PointersController::ExcivatorClose1, 1, -1},
    };
    for (const Case& c : table) {
        Rig r;
        r.press(c.op, 15);  // 60 °/s for 0.25 s
        for (int i = 0; i < 3; ++i) {
            const float want = i == c.axis ? c.sign * 15.0f : 0.0f;
            const float got = pointer_angles::intoRange(r.angle(r.axisPart[i], i), -180, 180);
            EXPECT_NEAR(got, want, 1e-3f) << "code " << PointersController::counter << " axis " << i;
        }
        // The code is still set, so 60 more frames would reach 75 degrees. The part must stop at
        // 30.
        r.world.frames(60);  // clamped at the limit
        EXPECT_NEAR(pointer_angles::intoRange(r.angle(r.axisPart[c.axis], c.axis), -180, 180), c.sign * 30.0f, 1e-3f);
    }
}

TEST(RotatePos1A, SwappedLimitsActAsOrderedAndOtherCodesNeverWriteThePart) {
    Rig r;
    // The limits are swapped after the scene has started. The follower puts them in order in its
    // own fields, so minValue reads 10 afterwards, and the first step from 0 to 1 is then clamped
    // up to 10.
    r.axis[0]->minValue = 30.0f;
    r.axis[0]->maxValue = 10.0f;
    r.press(&PointersController::ExcivatorOpen, 1);
    EXPECT_NEAR(r.angle(r.axisPart[0], 0), 10.0f, 1e-3f) << "clamped into 10..30 from 0";
    EXPECT_EQ(r.axis[0]->minValue, 10.0f);
    // The z angle is not this follower's own axis, so the 5 works as a marker for whether the part
    // has been written at all. It survives code 11 and is overwritten by the held 0 under code 5.
    r.axisPart[0]->transform().setLocalEulerAngles({0, 0, 5});
    r.press(&PointersController::ExcivatorOpen2, 5);  // a code of the bucket
    EXPECT_NEAR(r.angle(r.axisPart[0], 2), 5.0f, 1e-3f) << "left alone outside codes 5 to 10";
    r.press(&PointersController::frontBucketOpen, 1);  // the z axis's code: x part writes its held angles
    EXPECT_NEAR(r.angle(r.axisPart[0], 2), 0.0f, 1e-3f);
}

// An angle is shifted by a full turn where that brings it into the limits: 350 - 360 = -10, and
// -20 + 360 = 340 for 300 to 350. When no turn fits, the result stays outside and is the one
// nearer the limits: 200 becomes -160, while 100 stays 100.
TEST(PointerAngles, APartReadAt350IsAtMinus10ForLimitsOfMinus30To30) {
    struct Case {
        float a, lo, hi, want;
    };
    const Case table[] = {
        {350, -30, 30, -10},  {10, -30, 30, 10},   {0, 0, 360, 0},       {280, 0, 360, 280},
        {200, -30, 30, -160}, {100, -30, 30, 100}, {-20, 300, 350, 340},
    };
    for (const Case& c : table) EXPECT_NEAR(pointer_angles::intoRange(c.a, c.lo, c.hi), c.want, 1e-3f) << c.a;
}

// Six frames add 6 degrees to -10, giving -4. If the start were held as 350, the first clamp to
// -30..30 would throw the part to 30 at once.
TEST(RotatePos1A, APartStartingAt350MovesSmoothlyWithinMinus30To30) {
    Rig r;
    r.axisPart[0]->transform().setLocalEulerAngles({350, 0, 0});
    r.axis[0]->awake();                              // read the start pose again (as a freshly activated follower does)
    r.press(&PointersController::ExcivatorOpen, 6);  // +6°
    EXPECT_NEAR(pointer_angles::intoRange(r.angle(r.axisPart[0], 0), -30, 30), -4.0f, 1e-2f);
}

TEST(RotatePos1C, ArmLiftsWithThePlateTurnedBackAndAStepPastALimitIsNotTaken) {
    Rig r;
    r.press(&PointersController::frontBucketUpContinue, 30);  // 30 °/s for 0.5 s
    EXPECT_NEAR(r.angle(r.arm, 2), 15.0f, 1e-3f);
    EXPECT_NEAR(pointer_angles::intoRange(r.angle(r.plate, 2), -180, 180), -15.0f, 1e-3f) << "plate ignores its limits";
    r.press(&PointersController::frontBucketUpTiltContinue, 30);  // plate +30
    EXPECT_NEAR(r.angle(r.plate, 2), 15.0f, 1e-3f);
    // The arm stands at 15 and 60 frames of half a degree would bring it to 45. A step that would
    // pass 40 is refused whole and not cut short, so the arm may rest up to one step, 0.5 degrees,
    // below the limit. The checks allow for exactly that range.
    r.press(&PointersController::frontBucketUpContinue, 60);  // arm would pass 40: stops short
    EXPECT_LE(r.angle(r.arm, 2), 40.0f + 1e-3f);
    EXPECT_GT(r.angle(r.arm, 2), 40.0f - 0.5f - 1e-3f);
    // The resting angles are stored so that the next press can be compared for exact equality:
    // with the arm's step refused, the plate must not be turned back either.
    const float arm = r.angle(r.arm, 2), plate = r.angle(r.plate, 2);
    r.press(&PointersController::frontBucketUpContinue, 5);
    EXPECT_EQ(r.angle(r.arm, 2), arm);
    EXPECT_EQ(r.angle(r.plate, 2), plate) << "neither moves when the arm's step is refused";
    // Held angles are written every frame, whatever the code: a part turned by hand goes back.
    r.pc->stopPostion();
    r.arm->transform().setLocalEulerAngles({0, 0, 0});
    r.world.frames(1);
    EXPECT_NEAR(r.angle(r.arm, 2), arm, 1e-3f);
}

// Follows the bucket's x angle through the loaded limit and back: 280 to 290 loads, the next 120
// frames are held at the maximum of 360, 60 back give 300, and 60 more give 240, which unloads.
// The log is counted to show that it is written when the flag changes and not in each frame.
TEST(RotatePosZ, LoadedPoseIsLoggedOnceOnEachChange) {
    Rig r(280.0f);
    r.press(&PointersController::ExcivatorOpen2, 10);  // 280 → 290
    EXPECT_TRUE(RotatePosZ::ExcivatorBucket);
    r.press(&PointersController::ExcivatorOpen2, 120);  // on past 350: still loaded
    EXPECT_TRUE(RotatePosZ::ExcivatorBucket);
    EXPECT_EQ(r.world.engine.log().count("load"), 1) << "once, not in every frame";
    r.press(&PointersController::ExcivatorClose2, 60);  // 360 → 300: still above 290
    EXPECT_TRUE(RotatePosZ::ExcivatorBucket);
    r.press(&PointersController::ExcivatorClose2, 60);  // below 290
    EXPECT_FALSE(RotatePosZ::ExcivatorBucket);
    EXPECT_EQ(r.world.engine.log().count("Unload"), 1);
    r.press(&PointersController::ExcivatorOpen1, 60);  // not the bucket's code
    EXPECT_FALSE(RotatePosZ::ExcivatorBucket);
}

TEST(RotatePosZ, OtherAxesNeverTouchTheLoadedFlag) {
    Rig r;
    // On the y axis, with limits of 280 to 360, the bucket moves through the same numbers that
    // mean loaded on x. The flag must stay false, so it depends on the axis and not only on the
    // angle.
    r.bucket->myRotAxis = RotatePos1A::YAxis;
    r.bucket->minValue = 280.0f;
    r.press(&PointersController::ExcivatorOpen2, 30);
    EXPECT_FALSE(RotatePosZ::ExcivatorBucket);
    EXPECT_EQ(r.world.engine.log().count("load"), 0);
}

TEST(MovePosA, SlidesToEachEndAtItsSpeedAndStopsThere) {
    Rig r;
    r.press(&PointersController::ExcivatorOpen3, 30);
    EXPECT_NEAR(r.slidePart->transform().localPosition.z, 1.0f, 1e-3f);
    // Two more seconds at 2 units a second would carry the part from 1 to 5. It lands on the end
    // position itself, hence the stricter float comparison.
    r.world.frames(120);
    EXPECT_FLOAT_EQ(r.slidePart->transform().localPosition.z, 3.0f);
    r.press(&PointersController::ExcivatorClose3, 180);
    EXPECT_FLOAT_EQ(r.slidePart->transform().localPosition.z, -1.0f);
    r.pc->stopPostion();
    // With the code cleared the follower leaves its part alone, so a position set by hand stays.
    // RotatePos1C behaves differently and writes its held angles in every frame.
    r.slidePart->transform().localPosition = {0, 0, 0};
    r.world.frames(10);
    EXPECT_FLOAT_EQ(r.slidePart->transform().localPosition.z, 0.0f);
}
