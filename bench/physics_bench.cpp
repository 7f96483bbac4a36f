// Physics step cost on one layout, twice: the Bullet world alone, and through the components
// with their per-step sync. The layout is `n` static pieces on a grid — trigger zones or
// ground tiles (mesh colliders) — with a kinematic machine driving across them and a few
// dynamic rocks; the two paths build exactly the same Bullet world. BM_SystemSync is the
// components' side of a step alone (only what moved is checked: the machine, the rocks);
// BM_SystemSyncAllMoved the same with every piece's parent written each step.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/hull_points.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

enum Pieces : int64_t { kZones = 0, kTiles = 1 };

glm::vec3 gridAt(int i) { return {static_cast<float>(i % 100) * 3.0f, 0.0f, static_cast<float>(i / 100) * 3.0f}; }
glm::vec3 rockAt(int r) { return {static_cast<float>(r) * 1.5f, 2.0f, -5.0f}; }
glm::vec3 machineAt(float x) { return {x, 0.6f, 9.0f}; }

void label(benchmark::State& state) { state.SetLabel(state.range(0) == kZones ? "trigger zones" : "mesh tiles"); }

void BM_WorldStep(benchmark::State& state) {
    const bool zones = state.range(0) == kZones;
    const int n = static_cast<int>(state.range(1));
    physics::PhysicsWorld w;
    for (int i = 0; i < n; ++i) {
        physics::ColliderSettings s;
        s.pose.position = gridAt(i) + glm::vec3(0, zones ? 1.0f : 0.0f, 0);
        s.shape = zones ? physics::Shape::box({1, 1, 1})
                        : physics::Shape::convexHull(physics::primitiveHullPoints(PrimitiveKind::Plane));
        s.isTrigger = zones;
        w.createCollider(s);
    }
    const physics::BodyId machine = w.createBody({1000, true, true, {machineAt(0), {1, 0, 0, 0}}});
    physics::ColliderSettings hull;
    hull.shape = physics::Shape::box({0.5f, 0.5f, 0.5f});
    hull.body = machine;
    hull.isTrigger = true;
    w.createCollider(hull);
    for (int r = 0; r < 20; ++r) {
        physics::BodyId b = w.createBody({5, false, true, {rockAt(r), {1, 0, 0, 0}}});
        physics::ColliderSettings rock;
        rock.shape = physics::Shape::sphere(0.4f);
        rock.body = b;
        w.createCollider(rock);
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.05f;
        w.setBodyPose(machine, {machineAt(x), {1, 0, 0, 0}});
        benchmark::DoNotOptimize(w.step().triggerStay.size());
    }
    label(state);
}

// The same layout as components in a scene, booted and stepped once (every collider in the world).
struct ComponentLayout {
    Engine engine;
    Scene* scene = nullptr;
    Object* machine = nullptr;
    PhysicsSystem* physics = nullptr;
    ComponentLayout(int n, bool zones) {
        engine.log().setEcho(false);
        engine.scenes().setBuildList({{"Bench", ""}});
        engine.scenes().setBuilder([n, zones](Engine& e, const SceneEntry&, int index, std::string&) {
            auto s = std::make_unique<Scene>(e, "Bench", index);
            Object& level = s->createObject("Level");
            for (int i = 0; i < n; ++i) {
                Object& t = s->createObject(zones ? "Zone" : "Tile", &level);
                t.transform().localPosition = gridAt(i) + glm::vec3(0, zones ? 1.0f : 0.0f, 0);
                if (zones) {
                    auto& box = t.addComponent<BoxCollider>();
                    box.size = {2, 2, 2};
                    box.isTrigger = true;
                } else {
                    t.addComponent<MeshCollider>().mesh = "plane";
                }
            }
            Object& m = s->createObject("Machine");
            m.transform().localPosition = machineAt(0);
            m.addComponent<RigidBody>().isKinematic = true;
            m.addComponent<BoxCollider>().isTrigger = true;
            for (int r = 0; r < 20; ++r) {
                Object& rock = s->createObject("Rock");
                rock.transform().localPosition = rockAt(r);
                rock.addComponent<RigidBody>().mass = 5;
                rock.addComponent<SphereCollider>().radius = 0.4f;
            }
            return s;
        });
        engine.boot(0);
        scene = engine.activeScene();
        machine = scene->find("Machine");
        physics = &PhysicsSystem::of(engine);
        physics->fixedStep(*scene, 0.02f);
    }
};

void BM_SystemStep(benchmark::State& state) {
    ComponentLayout layout(static_cast<int>(state.range(1)), state.range(0) == kZones);
    PhysicsSystem& physics = *layout.physics;
    physics.setProfiling(true);
    float x = 0;
    for (auto _ : state) {
        x += 0.05f;
        layout.machine->transform().localPosition = machineAt(x);
        physics.fixedStep(*layout.scene, 0.02f);
    }
    // Bullet's own step inside these steps: the rest is the components' side (sync, write-back, reports).
    state.counters["bullet_us"] = benchmark::Counter(physics.bulletSeconds() * 1e6 / static_cast<double>(state.iterations()));
    label(state);
}

// The components' check alone, without Bullet's step between: what reading every collider's
// inputs once costs.
void BM_SystemSync(benchmark::State& state) {
    ComponentLayout layout(static_cast<int>(state.range(1)), state.range(0) == kZones);
    float x = 0;
    for (auto _ : state) {
        x += 0.05f;
        layout.machine->transform().localPosition = machineAt(x);
        layout.physics->sync();
    }
    label(state);
}

// The same with the pieces' parent marked as moved every step (a write of the value it holds
// is no move, so it is marked): every piece is checked, as when a whole site moves.
void BM_SystemSyncAllMoved(benchmark::State& state) {
    ComponentLayout layout(static_cast<int>(state.range(1)), state.range(0) == kZones);
    Transform& level = layout.scene->find("Level")->transform();
    float x = 0;
    for (auto _ : state) {
        x += 0.05f;
        layout.machine->transform().localPosition = machineAt(x);
        level.markMoved();
        layout.physics->sync();
    }
    label(state);
}

void layouts(benchmark::internal::Benchmark* b) {
    for (int64_t kind : {kZones, kTiles})
        for (int64_t n : {1000, 10000}) b->Args({kind, n});
    b->ArgNames({"kind", "n"})->Unit(benchmark::kMicrosecond);
}
BENCHMARK(BM_WorldStep)->Apply(layouts);
BENCHMARK(BM_SystemStep)->Apply(layouts);
BENCHMARK(BM_SystemSync)->Apply(layouts);
BENCHMARK(BM_SystemSyncAllMoved)->Apply(layouts);

}  // namespace

BENCHMARK_MAIN();
