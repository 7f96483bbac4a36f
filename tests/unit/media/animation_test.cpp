// Animation: a clip of keyed poses that plays from its start whenever the component is enabled, and ends.
#include <gtest/gtest.h>

#include "platform/content/scene_loader.h"
#include "platform/core/transform.h"
#include "platform/media/animation.h"
#include "test_world.h"

namespace {

// A truck that drives 12 m in 2 s and then turns 90 degrees in 1 s; its tank rises from
// flat to full height over the whole 3 s clip.
struct Truck {
    // The clip needs both its object active and itself enabled. Each test leaves out one of the
    // two to choose what will start it. Both flags are declared before world because its builder
    // reads them.
    explicit Truck(bool objectActive, bool componentEnabled) : active_(objectActive), enabled_(componentEnabled) {}
    bool active_, enabled_;
    Object* truck = nullptr;
    Object* tank = nullptr;
    Animation* clip = nullptr;
    TestWorld world{[this](Scene& s) {
        truck = &s.createObject("Truck");
        tank = &s.createObject("Tank", truck);
        clip = &truck->addComponent<Animation>();
        // The last three flags say whether the key holds position, rotation and scale. A value
        // whose flag is false is ignored: turned has an empty position, yet the truck stays at 12
        // m.
        AnimationKey start{0.0f, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, true, true, false};
        AnimationKey arrive{2.0f, {0, 0, 12}, {0, 0, 0}, {1, 1, 1}, true, true, false};
        AnimationKey turned{3.0f, {}, {0, 90, 0}, {1, 1, 1}, false, true, false};
        AnimationKey flat{0.0f, {}, {}, {1, 0, 1}, false, false, true};
        AnimationKey full{3.0f, {}, {}, {1, 1, 1}, false, false, true};
        // Paths are relative to the object carrying the clip: "." is the truck itself and "Tank"
        // its child. Each track is keyed on its own, so the tank rises steadily across the truck's
        // key at 2 s.
        clip->tracks = {{".", {start, arrive, turned}}, {"Tank", {flat, full}}};
        clip->setEnabled(enabled_);
        truck->setActive(active_);
        truck->transform().localPosition = {5, 0, 5};  // the rest pose is not the clip's
    }};
    float z() const { return truck->transform().localPosition.z; }
    float yaw() const { return truck->transform().localEulerAngles().y; }
    float tankHeight() const { return tank->transform().localScale.y; }
};

}  // namespace

TEST(Animation, EnablingPlaysTheClipFromItsFirstPoseToItsEndAndHoldsTheLastPose) {
    Truck t(true, false);
    // The truck still at its rest z of 5 proves that no pose was applied, since the clip's first
    // pose would put it at 0.
    t.world.frames(30);
    EXPECT_FLOAT_EQ(t.z(), 5.0f) << "a disabled clip waits for its cue";
    EXPECT_FALSE(t.clip->isPlaying());

    t.clip->setEnabled(true);
    // No frame runs between the enable and this check: the first pose is applied inside
    // setEnabled.
    EXPECT_FLOAT_EQ(t.z(), 0.0f) << "the first pose comes at once";
    EXPECT_TRUE(t.clip->isPlaying());
    EXPECT_FLOAT_EQ(t.clip->length(), 3.0f);
    // Values follow from linear blending between neighbouring keys. Frame 150 is 2.5 s: the turn
    // is halfway from 2 s to 3 s, giving 45 degrees, the tank is at 2.5 / 3 = 5/6, and z keeps its
    // last key's 12.
    struct Step {
        int frame;
        float z;
        float yaw;
        float tank;
        bool playing;
    };
    // Cumulative frames at 60 fps after the enable.
    const Step table[] = {{60, 6.0f, 0.0f, 1.0f / 3.0f, true},
                          {120, 12.0f, 0.0f, 2.0f / 3.0f, true},
                          {150, 12.0f, 45.0f, 5.0f / 6.0f, true},
                          {180, 12.0f, 90.0f, 1.0f, false},
                          {600, 12.0f, 90.0f, 1.0f, false}};
    int done = 0;
    for (const Step& s : table) {
        t.world.frames(s.frame - done);
        done = s.frame;
        EXPECT_NEAR(t.z(), s.z, 1e-3f) << "frame " << s.frame;
        EXPECT_NEAR(t.yaw(), s.yaw, 0.05f) << "frame " << s.frame;
        EXPECT_NEAR(t.tankHeight(), s.tank, 1e-3f) << "frame " << s.frame;
        // Playing is already false at frame 180, the very frame that reaches the 3 s end, while
        // the pose stays on the last key.
        EXPECT_EQ(t.clip->isPlaying(), s.playing) << "frame " << s.frame;
    }
    EXPECT_TRUE(t.clip->ended());
    // Holding the last pose for 7 s more is not another play.
    EXPECT_EQ(t.clip->plays(), 1);
}

TEST(Animation, ActivatingItsObjectStartsItAndEachEnableStartsItAgain) {
    Truck t(false, true);
    t.world.frames(30);
    // An enabled component under an inactive object has not begun, so the 30 frames before this
    // used up none of the clip.
    EXPECT_EQ(t.clip->plays(), 0);
    t.truck->setActive(true);
    t.world.frames(60);
    // One second after activation the truck is halfway along its 2 s drive, so the clip started
    // from 0 at the activation.
    EXPECT_NEAR(t.z(), 6.0f, 1e-3f);

    t.world.engine.time().timeScale = 0.0f;  // a frozen game holds the clip
    t.world.frames(60);
    EXPECT_NEAR(t.z(), 6.0f, 1e-3f);
    t.world.engine.time().timeScale = 1.0f;

    t.clip->setEnabled(false);  // stops where it is
    t.world.frames(60);
    // Game time runs again here, so only the disable holds the truck. It stays at 6, neither
    // moving on nor returning to its rest pose.
    EXPECT_NEAR(t.z(), 6.0f, 1e-3f);
    EXPECT_FALSE(t.clip->isPlaying());
    t.clip->setEnabled(true);  // and starts over
    EXPECT_FLOAT_EQ(t.z(), 0.0f);
    // The two plays are the activation and this enable; freezing and resuming game time added
    // none.
    EXPECT_EQ(t.clip->plays(), 2);
}

TEST(Animation, ALoopingClipStartsOverAtItsEnd) {
    Truck t(true, true);
    t.clip->loop = true;
    // 240 frames are 4 s, one whole 3 s pass and 1 s of the next, so time() reads 1 and the truck
    // is at 6 m again.
    t.world.frames(180 + 60);
    EXPECT_TRUE(t.clip->isPlaying());
    EXPECT_NEAR(t.clip->time(), 1.0f, 1e-3f);
    EXPECT_NEAR(t.z(), 6.0f, 1e-3f);
}

TEST(Animation, SceneFilesGiveTheTracksAndRejectKeysOutOfOrderOrMissingParts) {
    struct Case {
        const char* tracks;
        bool loads;
        const char* error;
    };
    // The rejected rows are well-formed JSON, so it is the scene loader that refuses them: a key
    // earlier than the one before it, a key without a time, and a negative time.
    const Case table[] = {
        {R"([{"path": "Tank", "keys": [{"time": 0, "scale": [1, 0, 1]}, {"time": 4, "scale": [1, 1, 1]}]}])", true, ""},
        {R"([{"path": "Tank", "keys": [{"time": 4, "scale": [1, 1, 1]}, {"time": 1}]}])", false, "time order"},
        {R"([{"path": "Tank", "keys": [{"scale": [1, 1, 1]}]}])", false, "expected a key"},
        {R"([{"path": "Tank", "keys": [{"time": -1}]}])", false, "0 or more"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.tracks);
        // A new engine for each row keeps one row's fatal error from reaching the next.
        Engine engine;
        engine.log().setEcho(false);
        engine.scenes().setBuildList({{"Test", ""}});
        const std::string doc = std::string(R"({"objects": [{"name": "Water", "children": [{"name": "Tank"}],
            "components": [{"type": "Animation", "enabled": false, "tracks": )") +
                                c.tracks + "}]}]}";
        engine.scenes().setBuilder([&](Engine& e, const SceneEntry&, int index, std::string& err) {
            return SceneLoader(".").loadJson(e, "Test", index, nlohmann::json::parse(doc), "test.json", err);
        });
        // A loader failure makes boot return false, with the loader's message readable through
        // fatalError.
        ASSERT_EQ(engine.boot(0), c.loads) << engine.fatalError();
        if (!c.loads) {
            // Only a telling part of the message is compared, so the wording around it may change.
            EXPECT_NE(engine.fatalError().find(c.error), std::string::npos) << engine.fatalError();
            continue;
        }
        Object* water = engine.activeScene()->find("Water");
        auto* clip = water->getComponent<Animation>();
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->enabled());
        EXPECT_FLOAT_EQ(clip->length(), 4.0f);
        clip->setEnabled(true);
        // Two of the clip's four seconds bring the tank from 0 to half height, which also shows
        // that the path from the file found the child.
        for (int i = 0; i < 120; ++i) engine.frame(1.0f / 60.0f);
        EXPECT_NEAR(water->findChild("Tank")->transform().localScale.y, 0.5f, 1e-3f);
    }
}
