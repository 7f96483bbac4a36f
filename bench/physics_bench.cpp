// Physics step cost: the Bullet world alone, and the component system with its per-step sync.
#include <benchmark/benchmark.h>

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace {

// A level-sized layout: `zones` static trigger boxes on a grid, a few kinematic machines
// driving across them, a pile of dynamic rocks on the ground.
void BM_WorldStep(benchmark::State& state) {
    const int zones = static_cast<int>(state.range(0));
    physics::PhysicsWorld w;
    physics::ColliderSettings ground;
    ground.shape = physics::Shape::box({500, 0.5f, 500});
    ground.pose.position = {0, -0.5f, 0};
    w.createCollider(ground);
    for (int i = 0; i < zones; ++i) {
        physics::ColliderSettings z;
        z.shape = physics::Shape::box({1, 1, 1});
        z.pose.position = {static_cast<float>(i % 50) * 3.0f, 1, static_cast<float>(i / 50) * 3.0f};
        z.isTrigger = true;
        w.createCollider(z);
    }
    std::vector<physics::BodyId> machines;
    for (int m = 0; m < 4; ++m) {
        physics::BodyId b = w.createBody({1000, true, true, {{0, 1, m * 10.0f}, {1, 0, 0, 0}}});
        physics::ColliderSettings hull;
        hull.shape = physics::Shape::box({1, 1, 2});
        hull.body = b;
        w.createCollider(hull);
        machines.push_back(b);
    }
    for (int r = 0; r < 20; ++r) {
        physics::BodyId b = w.createBody({5, false, true, {{r * 1.5f, 2, -5}, {1, 0, 0, 0}}});
        physics::ColliderSettings rock;
        rock.shape = physics::Shape::sphere(0.4f);
        rock.body = b;
        w.createCollider(rock);
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.1f;
        for (size_t m = 0; m < machines.size(); ++m)
            w.setBodyPose(machines[m], {{x, 1, m * 10.0f}, {1, 0, 0, 0}});
        benchmark::DoNotOptimize(w.step().triggerStay.size());
    }
}
BENCHMARK(BM_WorldStep)->Arg(100)->Arg(1000)->Arg(10000);

// The same through components: what one 0.02 s step costs the game, sync included.
void BM_SystemStep(benchmark::State& state) {
    const int tiles = static_cast<int>(state.range(0));
    Engine engine;
    engine.log().setEcho(false);
    engine.scenes().setBuildList({{"Bench", ""}});
    engine.scenes().setBuilder([tiles](Engine& e, const SceneEntry&, int index, std::string&) {
        auto s = std::make_unique<Scene>(e, "Bench", index);
        Object& level = s->createObject("Level");
        for (int i = 0; i < tiles; ++i) {
            Object& t = s->createObject("Tile", &level);
            t.transform().localPosition = {static_cast<float>(i % 50), 0, static_cast<float>(i / 50)};
            t.addComponent<MeshCollider>().mesh = "plane";
        }
        Object& machine = s->createObject("Machine");
        machine.addComponent<RigidBody>().isKinematic = true;
        machine.addComponent<BoxCollider>().isTrigger = true;
        return s;
    });
    engine.boot(0);
    Scene& scene = *engine.activeScene();
    Object& machine = *scene.find("Machine");
    PhysicsSystem& physics = PhysicsSystem::of(engine);
    float x = 0;
    for (auto _ : state) {
        x += 0.05f;
        machine.transform().localPosition = {x, 0.3f, 10};
        physics.fixedStep(scene, 0.02f);
    }
}
BENCHMARK(BM_SystemStep)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

BENCHMARK_MAIN();
