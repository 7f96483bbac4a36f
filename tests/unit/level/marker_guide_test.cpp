// The marker guide: the ring, beam and aim point follow the checkpoint guide's current marker,
// stand on the ground under it and go round its zone; with no marker shown they are hidden.
#include <gtest/gtest.h>

#include "level/marker_guide.h"
#include "level/my_path_manager.h"
#include "platform/media/edge_arrow.h"
#include "platform/media/mesh_renderer.h"
#include "platform/physics/collider.h"
#include "test_world.h"

namespace {

struct GuidedRoute {
    Object *zone = nullptr, *pole = nullptr, *ring = nullptr, *beam = nullptr, *aim = nullptr, *guideObject = nullptr;
    MyPathManager* path = nullptr;
    TestWorld world{[this](Scene& s) {
        s.engine().prefs().setInt("Level_No", 1);
        Object& ground = s.createObject("Ground");
        ground.transform().localPosition = {0.0f, -0.5f, 0.0f};
        ground.addComponent<BoxCollider>().size = {200.0f, 1.0f, 200.0f};
        Object& step = s.createObject("Step");  // a raised block the second marker stands over
        step.transform().localPosition = {-10.0f, 1.0f, 0.0f};
        step.addComponent<BoxCollider>().size = {4.0f, 2.0f, 4.0f};

        Object& markers = s.createObject("CheckPoints");
        zone = &s.createObject("Zone", &markers);  // a trigger box 6 m wide, 2 m deep, its middle 1.5 m up
        zone->transform().localPosition = {5.0f, 1.5f, 20.0f};
        auto& box = zone->addComponent<BoxCollider>();
        box.isTrigger = true;
        box.size = {6.0f, 3.0f, 2.0f};
        zone->addComponent<MeshRenderer>().color = {0.2f, 0.8f, 1.0f, 0.4f};
        pole = &s.createObject("Pole", &markers);  // drawn only, thin, in the air over the step
        pole->transform().localPosition = {-10.0f, 6.0f, 0.0f};
        pole->addComponent<MeshRenderer>().size = {0.4f, 2.0f, 0.4f};

        path = &s.createObject("MyPathManager").addComponent<MyPathManager>();
        path->CheckPointManage.emplace_back(&markers);
        guideObject = &s.createObject("Marker_Guide");
        auto& g = guideObject->addComponent<MarkerGuide>();
        ring = &s.createObject("Ring", guideObject);
        s.createObject("Dash", ring).addComponent<MeshRenderer>();
        beam = &s.createObject("Beam", guideObject);
        beam->addComponent<MeshRenderer>();
        aim = &s.createObject("Aim", guideObject);
        aim->addComponent<EdgeArrow>();
        g.Ring.reset(ring);
        g.Beam.reset(beam);
        g.Aim.reset(aim);
    }};
    bool shown() const { return ring->activeSelf() && beam->activeSelf() && aim->activeSelf(); }
};

}  // namespace

TEST(MarkerGuide, StandsOnTheGroundUnderEachMarkerInTurnAndHidesWithoutOne) {
    GuidedRoute r;
    r.world.frames(2);
    ASSERT_TRUE(r.shown());
    struct Expect {
        const char* marker;
        glm::vec3 ground;  // where the guide stands
        float radius;      // the ring: round the zone's wider half and a little, or the smallest ring
        float aim;         // the aim point's height above that ground: the marker's middle
        glm::vec3 colour;
    };
    const Expect expects[] = {
        {"zone", {5.0f, 0.0f, 20.0f}, 3.3f, 1.5f, {0.2f, 0.8f, 1.0f}},
        {"pole over the step", {-10.0f, 2.0f, 0.0f}, 1.0f, 4.0f, {0.8f, 0.8f, 0.8f}},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.marker);
        const glm::vec3 at = r.guideObject->transform().position();
        EXPECT_NEAR(at.x, e.ground.x, 1e-3f);
        EXPECT_NEAR(at.y, e.ground.y, 0.02f);
        EXPECT_NEAR(at.z, e.ground.z, 1e-3f);
        EXPECT_NEAR(r.ring->transform().localScale.x, e.radius, 1e-3f);
        EXPECT_NEAR(r.aim->transform().localPosition.y, e.aim, 0.02f);
        const glm::vec4 arrow = r.aim->getComponent<EdgeArrow>()->color;
        const glm::vec4 dash = r.ring->children()[0]->getComponent<MeshRenderer>()->color;
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(arrow[i], e.colour[i], 1e-3f);
            EXPECT_NEAR(dash[i], e.colour[i], 1e-3f);
        }
        r.path->GoToNextCheckPoint();
        r.world.frames(1);
    }
    r.pole->setActive(false);  // a task hides the marker it finished with
    r.world.frames(1);
    EXPECT_FALSE(r.shown());
    r.pole->setActive(true);
    r.pole->transform().localPosition = {30.0f, 1.0f, 0.0f};  // moved: the guide follows
    r.world.frames(1);
    EXPECT_TRUE(r.shown());
    EXPECT_NEAR(r.guideObject->transform().position().x, 30.0f, 1e-3f);
    EXPECT_NEAR(r.guideObject->transform().position().y, 0.0f, 0.02f);
    Object* markers = r.pole->parent();
    markers->setActive(false);  // hidden with the part of the level that holds it
    r.world.frames(1);
    EXPECT_FALSE(r.shown());
    markers->setActive(true);
    r.world.frames(1);
    EXPECT_TRUE(r.shown());
}
