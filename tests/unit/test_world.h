// test_world.h — a tiny engine with one scene built in code, stepped frame by frame at 60 fps.
#pragma once
#include <unistd.h>

#include <filesystem>
#include <map>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/scene.h"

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

// A fresh data folder under the system temp dir, removed with the fixture.
struct TempDir {
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("trackworks-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    static int& counter() {
        static int n = 0;
        return n;
    }
    std::filesystem::path path;
};
