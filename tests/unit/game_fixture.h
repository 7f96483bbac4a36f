// game_fixture.h — the real game on its real content, with a fresh data folder, stepped at 60 fps.
#pragma once
#include <fstream>

#include "app/game_setup.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "test_world.h"

struct GameFixture {
    TempDir data;
    Engine engine;

    GameFixture() { engine.log().setEcho(false); }

    // Opens the game at build index `scene` (0 splash, 1 menu, 2 gameplay).
    bool boot(int scene) {
        configureGame(engine, {TRACKWORKS_TEST_CONTENT_DIR, data.path});
        // Opening past the splash: its consent step would have started the ad service.
        if (scene != 0) engine.services().ads->initialize();
        return engine.boot(scene);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.frame(1.0f / 60.0f);
    }
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

    Scene& scene() { return *engine.activeScene(); }
    bool active(const std::string& name) {
        bool any = false;
        scene().forEachObject([&](Object& o) { any = any || (o.name == name && o.activeInHierarchy()); });
        return any;
    }
    Object& object(const std::string& name) {
        Object* o = scene().findAny(name);
        if (!o) throw std::runtime_error("no object " + name);
        return *o;
    }
    // Presses the first active button named `name` (as a player would).
    bool click(const std::string& name) {
        Button* hit = nullptr;
        scene().forEachObject([&](Object& o) {
            if (hit || o.name != name || !o.activeInHierarchy()) return;
            if (auto* b = o.getComponent<Button>(); b && b->interactable) hit = b;
        });
        return hit && hit->click();
    }
    int pref(const std::string& key) { return engine.prefs().getInt(key); }
};
