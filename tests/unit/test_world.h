// test_world.h — a tiny engine with one scene built in code, stepped frame by frame at 60 fps.
#pragma once
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

// Runs one of the engine's own scene passes by hand, as the engine would (tests only).
struct SceneDriver {
    static void setUp(Scene& s) { s.setUp(); }
    static void applyDestroys(Scene& s) { s.applyDestroys(); }
    static void syncActivation(Scene& s, Object& root) { s.syncActivation(root); }
};

struct TestWorld {
    using Build = std::function<void(Scene&)>;

    // `build` fills the scene before its set-up and start run (as a scene file would).
    explicit TestWorld(Build build = {}, int sceneCount = 1) {
        engine.log().setEcho(false);
        std::vector<SceneEntry> list;
        for (int i = 0; i < sceneCount; ++i) list.push_back({"Scene" + std::to_string(i), ""});
        engine.scenes().setBuildList(list);
        engine.scenes().setBuilder([this](Engine& e, const SceneEntry& entry, int index, std::string&) {
            auto s = std::make_unique<Scene>(e, entry.name, index);
            if (builders.count(index)) builders[index](*s);
            return s;
        });
        if (build) builders[0] = std::move(build);
        engine.boot(0);
    }

    Scene& scene() { return *engine.activeScene(); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    Engine engine;
    std::map<int, Build> builders;
};

// A fresh data folder under the system temp dir, removed with the fixture. mkdtemp makes a
// name no other test process holds (a process id alone is not: under node every one is 42).
struct TempDir {
    TempDir() {
        std::string name = (std::filesystem::temp_directory_path() / "trackworks-test-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("mkdtemp failed for " + name);
        path = name;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};
