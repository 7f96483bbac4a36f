// Mixers: a work zone stops the truck and shows its task button; the button starts the work.
#include <gtest/gtest.h>

#include <string>

#include "controls/mixers.h"
#include "tasks/task_scene.h"
#include "world/props.h"

using namespace tasktest;

namespace {

// A mode Two scene at level 17 with four guide markers and the six task buttons and icons. The
// mixer is added afterwards by mixer<T>(), so one yard serves all three mixer classes.
struct Yard {
    // These three members must stay declared above world. The world's initializer already runs the
    // builder that fills them, and members are initialized in declaration order, so default
    // initializers placed after it would set them back to null or empty.
    Game_control* gc = nullptr;
    std::vector<Object*> markers;
    Scene* scene = nullptr;
    TestWorld world{[this](Scene& s) {
        scene = &s;
        gc = &modeTwo(s, 17);
        markers = guide(s, 17, 4);
        // Each pair joins a field of the game control to the name its object gets. All of them
        // start inactive, so a button found active later was switched on by the code under test,
        // and on() can look it up by the same name.
        for (auto [field, name] : {std::pair{&gc->Mixer_Btn, "Mixer_Btn"},
                                   {&gc->Mixer_Btn_Icon, "Mixer_Btn_Icon"},
                                   {&gc->Look_spray_btn, "Look_spray_btn"},
                                   {&gc->Look_spray_btn_icon, "Look_spray_btn_icon"},
                                   {&gc->Road_spray_btn, "Road_spray_btn"},
                                   {&gc->Road_spray_btn_icon, "Road_spray_btn_icon"}})
            *field = &object(s, name, "", nullptr, false);
    }};
    // Adds one mixer of class T to the running scene. The body gets no gravity, so the truck does
    // not fall while frames run, and kinematic() on it tells whether the truck has been stopped.
    // Mat and Cam start inactive and MainCam active, the state before any work zone.
    template <class T>
    T& mixer() {
        Object& o = object(*scene, "Mixer");
        o.addComponent<RigidBody>().useGravity = false;
        auto& m = o.addComponent<T>();
        m.Mat = &object(*scene, "Mat", "", nullptr, false);
        m.MainCam = &object(*scene, "MainCam");
        m.Cam = &object(*scene, "Cam", "", nullptr, false);
        return m;
    }
    bool on(const char* name) const { return active(scene->find(name)); }
};

}  // namespace

// Runs the same sequence for each mixer class: enter the zone, wait for the hint to go, then enter
// a Cam_Off volume. Only the zone tag, the button and icon pair, and the hint's time differ from
// row to row.
TEST(Mixers, EachZoneStopsTheTruckShowsItsButtonAndHidesTheHintOnTime) {
    struct Case {
        const char* tag;
        // Returns the common base so the loop can treat the three classes alike. The lambda takes
        // the yard as an argument because each row makes a new one.
        std::function<MixerWork&(Yard&)> make;
        const char* button;
        const char* icon;
        int iconFrames;  // frames until the hint icon goes
    };
    const Case table[] = {
        {"Eng", [](Yard& y) -> MixerWork& { return y.mixer<Mixer_Scp>(); }, "Mixer_Btn", "Mixer_Btn_Icon", 60},
        {"Public", [](Yard& y) -> MixerWork& { return y.mixer<Mixer_Scp1>(); }, "Look_spray_btn", "Look_spray_btn_icon",
         60},
        {"buildTrack2", [](Yard& y) -> MixerWork& { return y.mixer<Mixer_Scp2>(); }, "Road_spray_btn",
         "Road_spray_btn_icon", 120},
    };
    for (const Case& c : table) {
        Yard y;
        MixerWork& m = c.make(y);
        Collider& zone = touch(*y.scene, "Zone", c.tag);
        m.onTriggerEnter(zone);
        EXPECT_TRUE(kinematic(m.object())) << c.tag;
        EXPECT_FALSE(zone.object().activeSelf()) << c.tag;
        // Marker 0 is the active one at the start, so an active marker 1 means the zone has moved
        // the guide one step on.
        EXPECT_TRUE(y.markers[1]->activeSelf()) << c.tag;
        EXPECT_TRUE(y.on("Cam") && !y.on("MainCam")) << c.tag;
        EXPECT_TRUE(y.on(c.button) && y.on(c.icon)) << c.tag;
        // The two checks bracket the hint's end: for 60 frames the icon is still there after 59
        // and gone after 61, for 120 after 119 and 121.
        y.world.frames(c.iconFrames - 1);
        EXPECT_TRUE(y.on(c.icon)) << c.tag;
        y.world.frames(2);
        EXPECT_FALSE(y.on(c.icon)) << c.tag << ": the hint is its own icon";
        EXPECT_TRUE(y.on(c.button)) << c.tag << ": the button waits for the press";
        // Leaving by Cam_Off gives the view back to the main camera even though the button was
        // never pressed.
        Collider& camOff = touch(*y.scene, "CamOff", "Cam_Off");
        m.onTriggerEnter(camOff);
        EXPECT_TRUE(!y.on("Cam") && y.on("MainCam")) << c.tag;
    }
}

// The press undoes the stop made by the zone, so every case enters its zone first. The drum mixer
// keeps its button after the press, while the two spraying mixers hide theirs.
TEST(Mixers, TheButtonsReleaseTheTruckAndStartTheWork) {
    {
        Yard y;
        auto& m = y.mixer<Mixer_Scp>();
        m.Mix_Back = &object(*y.scene, "Drum");
        auto& spin = m.Mix_Back->addComponent<Rotate>();
        // Starts the spin switched off, so that finding it enabled after Rotation() proves the
        // press started it.
        spin.setEnabled(false);
        m.onTriggerEnter(touch(*y.scene, "Zone", "Eng"));
        m.Rotation();
        EXPECT_TRUE(spin.enabled()) << "the drum turns";
        EXPECT_FALSE(kinematic(m.object()));
        EXPECT_TRUE(y.on("Mat"));
        EXPECT_TRUE(y.on("Mixer_Btn")) << "the drum button stays";
    }
    // Kind 1 is Mixer_Scp1 and kind 2 is Mixer_Scp2. Both have a Look_particle and a
    // Rotation_Look(), but these are reached through the concrete class, hence the casts from the
    // shared MixerWork pointer.
    for (int kind : {1, 2}) {
        Yard y;
        MixerWork* m = kind == 1 ? static_cast<MixerWork*>(&y.mixer<Mixer_Scp1>()) : &y.mixer<Mixer_Scp2>();
        Object& spray = object(*y.scene, "Spray", "", nullptr, false);
        if (kind == 1) static_cast<Mixer_Scp1*>(m)->Look_particle = &spray;
        else static_cast<Mixer_Scp2*>(m)->Look_particle = &spray;
        m->onTriggerEnter(touch(*y.scene, "Zone", kind == 1 ? "Public" : "buildTrack2"));
        if (kind == 1) static_cast<Mixer_Scp1*>(m)->Rotation_Look();
        else static_cast<Mixer_Scp2*>(m)->Rotation_Look();
        const char* button = kind == 1 ? "Look_spray_btn" : "Road_spray_btn";
        EXPECT_FALSE(y.on(button)) << button;
        EXPECT_FALSE(kinematic(m->object())) << button;
        EXPECT_TRUE(y.on("Mat") && y.on("Spray")) << button;
    }
}

// The tag alone must not make a work zone. This collider carries the tag Mixer_Scp1 works on, but
// it has its own RigidBody and is created with a different last argument than the zones. Entering
// it must change nothing: the truck stays free, the walker stays active, the guide stays on marker
// 0 and the camera does not switch.
TEST(Mixers, APedestrianTaggedPublicIsNoWorkZone) {
    Yard y;
    auto& m = y.mixer<Mixer_Scp1>();
    Collider& walker = touch(*y.scene, "Pedestrian", "Public", false);
    walker.object().addComponent<RigidBody>();
    m.onTriggerEnter(walker);
    EXPECT_FALSE(kinematic(m.object()));
    EXPECT_TRUE(walker.object().activeSelf());
    EXPECT_TRUE(y.markers[0]->activeSelf());
    EXPECT_FALSE(y.on("Look_spray_btn"));
    EXPECT_TRUE(y.on("MainCam"));
}
