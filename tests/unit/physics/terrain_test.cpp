#include <gtest/gtest.h>

#include "platform/physics/terrain.h"
#include "report_recorder.h"

using namespace physics::test;

namespace {

TerrainShape shape(const char* kind, glm::vec2 from, glm::vec2 to, float radius, float height, float blend = 6.0f) {
    TerrainShape s;
    s.kind = kind;
    s.from = from;
    s.to = to;
    s.radius = radius;
    s.height = height;
    s.blend = blend;
    return s;
}

}  // namespace

// The working ground must stay at exactly 0 wherever a flat is laid, whatever the land
// around it does, or machines and zones would sit on a bump that play never expected.
TEST(Terrain, FlatsHoldTheWorkingLevelAndTheLandRisesAroundThem) {
    Terrain t;
    t.size = {200, 200};
    t.cell = 2;
    t.shapes = {shape("noise", {}, {}, 20, 3), shape("rim", {}, {}, 40, 20),
                shape("ridge", {-40, -80}, {-40, 80}, 15, 10), shape("flat", {0, -60}, {0, 60}, 10, 0),
                shape("flat", {60, 60}, {60, 60}, 8, -3, 4)};
    t.build();
    ASSERT_EQ(t.samplesX(), 101);
    ASSERT_EQ(t.heights().size(), 101u * 101u);
    struct Probe {
        glm::vec2 at;
        float low, high;
    };
    const Probe probes[] = {
        {{0, 0}, 0, 0},
        {{9.5f, 30}, 0, 0},
        {{-9, -59}, 0, 0},           // on the route
        {{-40, 0}, 8, 16},           // on the ridge
        {{95, 0}, 12, 26},           // up at the rim
        {{60, 60}, -3.01f, -2.99f},  // the sunken bed
        {{30, -30}, 0, 6},           // never below the working level
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.at.x << ", " << p.at.y);
        const float h = t.heightAt(p.at);
        EXPECT_GE(h, p.low);
        EXPECT_LE(h, p.high);
    }
    const std::uint64_t before = t.version();
    t.build();
    EXPECT_NE(t.version(), before);
    EXPECT_EQ(t.heightAt({500, 0}), 0.0f) << "outside the terrain";
}

TEST(Terrain, BadShapesInSceneFilesAreRefused) {
    struct Case {
        const char* json;
        bool ok;
    };
    const Case cases[] = {
        {R"({"kind": "ridge", "from": [0, 0], "to": [10, 0], "radius": 5, "height": 3})", true},
        {R"({"kind": "mountain", "radius": 5})", false},
        {R"({"kind": "hill", "radius": 0})", false},
        {R"({"kind": "flat", "radius": 4, "blend": -1})", false},
        {R"({"kind": "hill", "from": [1]})", false},
    };
    struct NoRefs : RefResolver {
        Object* resolve(const std::string&, std::string& e) const override {
            e = "none";
            return nullptr;
        }
    } refs;
    for (const Case& c : cases) {
        TerrainShape s;
        const std::string error = FieldCodec<TerrainShape>::read(nlohmann::json::parse(c.json), s, refs);
        EXPECT_EQ(error.empty(), c.ok) << c.json << ": " << error;
    }
}

// Dynamic bodies land on the hills; zones never hear the land, so shaping a level's
// surroundings cannot change what its triggers report.
TEST(Terrain, CarriesFallingBodiesAndStaysOutOfReports) {
    std::vector<std::string> log;
    Object* rock = nullptr;
    TestWorld world([&](Scene& s) {
        Object& land = s.createObject("Land");
        Terrain& t = land.addComponent<Terrain>();
        t.size = {60, 60};
        t.cell = 1;
        t.solidDrop = 0;
        t.shapes = {shape("hill", {0, 0}, {0, 0}, 20, 6)};
        Object& zone = s.createObject("Zone");
        zone.transform().localPosition = {10, 3, 0};
        addCollider(zone, true, {6, 6, 6});
        zone.addComponent<ReportRecorder>(log);
        rock = &s.createObject("Rock");
        rock->transform().localPosition = {0, 12, 0};
        rock->addComponent<RigidBody>();
        addCollider<SphereCollider>(*rock, false);
        rock->addComponent<ReportRecorder>(log);
    });
    world.seconds(3);
    // Resting on the hill's top (6 m) rather than falling through to 0.
    EXPECT_NEAR(rock->transform().position().y, 6.5f, 0.3f);
    EXPECT_TRUE(log.empty()) << log.front();
}

// Lands are kept for the run, so a level started again is not shaped again: a land whose
// shapes, size or cell changed must still get heights of its own, never a kept one's.
TEST(Terrain, AKeptLandIsOnlyReusedForTheSameShapes) {
    const auto heightsOf = [](std::vector<TerrainShape> shapes, glm::vec2 size, float cell) {
        Terrain t;
        t.size = size;
        t.cell = cell;
        t.shapes = std::move(shapes);
        t.build();
        return t.heights();
    };
    const std::vector<TerrainShape> hill{shape("hill", {0, 0}, {0, 0}, 20, 5)};
    const std::vector<float> first = heightsOf(hill, {60, 60}, 2);
    EXPECT_EQ(heightsOf(hill, {60, 60}, 2), first) << "the same land again";
    struct Case {
        const char* what;
        std::vector<TerrainShape> shapes;
        glm::vec2 size;
        float cell;
    };
    const Case changed[] = {
        {"higher", {shape("hill", {0, 0}, {0, 0}, 20, 6)}, {60, 60}, 2},
        {"moved", {shape("hill", {4, 0}, {0, 0}, 20, 5)}, {60, 60}, 2},
        {"another kind", {shape("ridge", {0, 0}, {20, 0}, 20, 5)}, {60, 60}, 2},
        {"one more shape",
         {shape("hill", {0, 0}, {0, 0}, 20, 5), shape("hill", {20, 20}, {20, 20}, 5, 2)},
         {60, 60},
         2},
        {"finer", hill, {60, 60}, 1},
    };
    for (const Case& c : changed) {
        SCOPED_TRACE(c.what);
        Terrain fresh;
        fresh.size = c.size;
        fresh.cell = c.cell;
        fresh.shapes = c.shapes;
        fresh.build();
        const std::vector<float> kept = fresh.heights();
        EXPECT_NE(kept, first);
        EXPECT_EQ(heightsOf(c.shapes, c.size, c.cell), kept);
    }
}
