// Clip events: bound operations run at their times from the moment the clip's object is enabled.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/content/registry.h"
#include "platform/media/clip_events.h"
#include "test_world.h"

namespace {

// Counts its calls, so the test sees when each event ran.
struct ClipCounter : Behaviour {
    int a = 0, b = 0;
    void A() { ++a; }
    void B() { ++b; }
};

}  // namespace

// Bindings name the component and the operation as text, so the names registered here must match
// the strings the test puts in each Binding.
REGISTER_COMPONENT(ClipCounter) { c.op("A", &ClipCounter::A).op("B", &ClipCounter::B); }

TEST(ClipEvents, EventsRunOnceAtTheirTimesInTimeOrderAndRestartWithTheObject) {
    ClipCounter* counter = nullptr;
    Object* clip = nullptr;
    TestWorld world([&](Scene& s) {
        counter = &s.createObject("Target").addComponent<ClipCounter>();
        clip = &s.createObject("Clip");
        // Off before ClipEvents is added, so the clip's time cannot start until the test switches
        // the object on.
        clip->setActive(false);
        auto& ev = clip->addComponent<ClipEvents>();
        auto call = [&](const char* op) {
            Binding b;
            b.target = &counter->object();
            b.component = "ClipCounter";
            b.operation = op;
            return b;
        };
        // Listed late event first, so running them in list order would fail the check that A has
        // run while B has not.
        ev.events = {{1.0f, call("B")}, {0.5f, call("A")}};
    });
    world.seconds(2.0f);
    EXPECT_EQ(counter->a + counter->b, 0) << "nothing before the clip plays";
    clip->setActive(true);
    // A frame is 1/60 s: 29 frames make 0.483 s, just short of A at 0.5; two more make 0.517 s,
    // past it.
    world.frames(29);
    EXPECT_EQ(counter->a, 0);
    world.frames(2);
    EXPECT_EQ(counter->a, 1);
    EXPECT_EQ(counter->b, 0);
    world.seconds(0.5f);
    EXPECT_EQ(counter->b, 1);
    world.seconds(3.0f);
    EXPECT_EQ(counter->a, 1) << "each event once";
    // Switched off before its events: they never run; switched on again, the clip starts over.
    clip->setActive(false);
    clip->setActive(true);
    world.frames(10);
    // Ten frames are 0.167 s, short of A's 0.5, so the 2 s spent switched off must add nothing.
    clip->setActive(false);
    world.seconds(2.0f);
    EXPECT_EQ(counter->a, 1);
    clip->setActive(true);
    world.seconds(1.1f);
    EXPECT_EQ(counter->a, 2);
    EXPECT_EQ(counter->b, 2);
}

TEST(ClipEvents, ASceneEventNeedsACallAndATimeNotBelowZero) {
    ClipEvent e;
    struct : RefResolver {
        Object* resolve(const std::string&, std::string& error) const override {
            error = "no objects here";
            return nullptr;
        }
    } none;
    // A non-empty text from read means the event was refused. The first event lacks its call; the
    // second has one, but a time of -1.
    EXPECT_NE(FieldCodec<ClipEvent>::read(nlohmann::json{{"time", 1.0}}, e, none), "");
    EXPECT_NE(FieldCodec<ClipEvent>::read(nlohmann::json{{"time", -1.0}, {"call", nlohmann::json::object()}}, e, none),
              "");
}
