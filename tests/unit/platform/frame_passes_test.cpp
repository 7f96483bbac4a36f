#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "test_world.h"

namespace {

using Calls = std::vector<std::string>;

// Each overrides only some of the per-frame callbacks; the passes leave a class out of what
// it does not define, and must never leave out what it does.
struct UpdateOnly : Behaviour {
    explicit UpdateOnly(Calls& l) : calls(l) {}
    void update() override { calls.push_back(object().name + ".update"); }
    Calls& calls;
};
struct LateOnly : Behaviour {
    explicit LateOnly(Calls& l) : calls(l) {}
    void lateUpdate() override { calls.push_back(object().name + ".late"); }
    Calls& calls;
};
struct Both : UpdateOnly {
    using UpdateOnly::UpdateOnly;
    void lateUpdate() override { calls.push_back(object().name + ".late"); }
};
struct Neither : Behaviour {
    explicit Neither(Calls& l) : calls(l) {}
    void start() override { calls.push_back(object().name + ".start"); }
    Calls& calls;
};
// Does what it is given in its update (other objects switched on and off mid-pass).
struct Acts : Behaviour {
    std::function<void()> act;
    void update() override {
        if (act) act();
    }
};

}  // namespace

TEST(FramePasses, EachClassGetsExactlyTheCallbacksItDefinesFrameAfterFrame) {
    Calls calls;
    TestWorld w([&](Scene& s) {
        s.createObject("U").addComponent<UpdateOnly>(calls);
        s.createObject("L").addComponent<LateOnly>(calls);
        s.createObject("B").addComponent<Both>(calls);
        s.createObject("N").addComponent<Neither>(calls);
    });
    Scene& s = w.scene();
    const Calls oneFrame{"U.update", "B.update", "L.late", "B.late"};
    auto frame = [&] {
        calls.clear();
        w.frames(1);
        return calls;
    };
    frame();
    EXPECT_EQ(frame(), oneFrame);
    EXPECT_EQ(frame(), oneFrame) << "a later frame, once the empty defaults have run";

    // The hierarchy changes (the live list is made again): nothing is lost or gained.
    s.createObject("N2").addComponent<Neither>(calls);
    EXPECT_EQ(frame(), (Calls{"N2.start", "U.update", "B.update", "L.late", "B.late"}));
    s.findAny("B")->setActive(false);
    EXPECT_EQ(frame(), (Calls{"U.update", "L.late"}));
    s.findAny("B")->setActive(true);
    EXPECT_EQ(frame(), oneFrame);

    // Switched off and on again between frames: its callbacks come back, its start does not.
    s.findAny("U")->getComponent<UpdateOnly>()->setEnabled(false);
    EXPECT_EQ(frame(), (Calls{"B.update", "L.late", "B.late"}));
    s.findAny("U")->getComponent<UpdateOnly>()->setEnabled(true);
    EXPECT_EQ(frame(), oneFrame);

    // A started component that runs in neither pass (a renderer) going off and on leaves the
    // lists as they are; one that has never run, woken in the same frame, still gets in.
    Object& later = s.createObject("Later");
    later.setActive(false);
    later.addComponent<UpdateOnly>(calls);
    EXPECT_EQ(frame(), oneFrame);
    Object& n = *s.findAny("N");
    n.setActive(false);
    n.setActive(true);
    later.setActive(true);
    EXPECT_EQ(frame(), (Calls{"U.update", "B.update", "Later.update", "L.late", "B.late"}));
    n.setActive(false);
    s.findAny("B")->setActive(false);
    EXPECT_EQ(frame(), (Calls{"U.update", "Later.update", "L.late"}));
}

TEST(FramePasses, APassCallsWhatWasLiveAsItBeganWhateverIsSwitchedOnAndOffOnTheWay) {
    Calls calls;
    Acts* first = nullptr;
    TestWorld w([&](Scene& s) {
        first = &s.createObject("A").addComponent<Acts>();
        s.createObject("B").addComponent<Both>(calls);
        s.createObject("C").addComponent<UpdateOnly>(calls);
    });
    Scene& s = w.scene();
    Object& b = *s.findAny("B");
    const Calls all{"B.update", "C.update", "B.late"};
    struct Case {
        const char* what;
        std::function<void()> before;  // between frames
        std::function<void()> during;  // in A's update, ahead of B's and C's
        Calls want;
    };
    const Case cases[] = {
        {"nothing switched", nullptr, nullptr, all},
        {"B off before the frame", [&] { b.setActive(false); }, nullptr, {"C.update"}},
        {"B on during the update pass: its update waits, its late update does not", nullptr,
         [&] { b.setActive(true); }, {"C.update", "B.late"}},
        {"B off and on again before its turn: still called", nullptr,
         [&] {
             b.setActive(false);
             b.setActive(true);
         },
         all},
        {"B off during the pass, ahead of its turn", nullptr, [&] { b.setActive(false); }, {"C.update"}},
        {"B on between frames", [&] { b.setActive(true); }, nullptr, all},
        // Shown late and hidden early every frame (a sound switched by a trigger and a timer).
        {"B on between frames, off again mid-pass", [&] { b.setActive(true); }, [&] { b.setActive(false); }, {"C.update"}},
        {"B back on", [&] { b.setActive(true); }, nullptr, all},
        // The lists made again while B is off (an object added): B comes back in its place.
        {"B off", [&] { b.setActive(false); }, nullptr, {"C.update"}},
        {"an object added", [&] { s.createObject("D").addComponent<UpdateOnly>(calls); }, nullptr,
         {"C.update", "D.update"}},
        {"B on in its place", [&] { b.setActive(true); }, nullptr, {"B.update", "C.update", "D.update", "B.late"}},
    };
    w.frames(1);
    for (const Case& c : cases) {
        if (c.before) c.before();
        first->act = c.during;
        calls.clear();
        w.frames(1);
        EXPECT_EQ(calls, c.want) << c.what;
    }
}
