#include "shell/startup.h"

#include <memory>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"

namespace {

constexpr int kSplashScene = 0;
const std::string kMainMenu = "MainMenu";

// What an answer of the consent tool may still act on when it arrives.
struct ConsentAnswer {
    Engine* engine;
    Ref<ConsentStartup> asker;  // empty once the splash has gone

    // The failure paths move on to the menu, as the splash would; from any other scene the
    // game is already past the splash and stays where it is.
    void moveOn() const {
        ConsentStartup* c = asker.get();
        if (!c || c->scene().buildIndex() != kSplashScene) return;
        engine->scenes().loadScene(kMainMenu);
    }
};

}  // namespace

void ConsentStartup::start() { invokeLater("FuncStart", kDelay); }

void ConsentStartup::FuncStart() {
    const ConsentAnswer answer{&engine(), Ref<ConsentStartup>(this)};
    engine().services().consent->requestUpdate(false, [answer](std::optional<std::string> error) {
        Engine& e = *answer.engine;
        if (error) {
            answer.moveOn();
            e.log().error("ConsentStartup: consent update failed: " + *error);
            return;
        }
        e.services().consent->loadAndShowFormIfRequired([answer](std::optional<std::string> formError) {
            Engine& e2 = *answer.engine;
            if (formError) {
                e2.log().error("ConsentStartup: consent form failed: " + *formError);
                answer.moveOn();
                return;
            }
            if (e2.services().consent->canRequestAds() && e2.services().ads) e2.services().ads->initialize();
        });
    });
}

void AnalyticsStartup::start() {
    Engine* e = &engine();
    engine().services().analytics->checkDependencies([e](bool available) {
        if (!available) {
            e->log().error("AnalyticsStartup: could not resolve the analytics dependencies: unavailable");
            return;
        }
        e->log().line("Dependicies Found");
        e->services().analytics->logEvent("Game_Started");
    });
}

void DeviceChecker::start() {
    Application& app = engine().services().app;
    Ram = app.systemMemoryMB();
    app.qualityLevel = Ram > kHighQualityAboveMB ? 2 : 0;
}

REGISTER_COMPONENT(ConsentStartup) { c.op("FuncStart", &ConsentStartup::FuncStart); }
REGISTER_COMPONENT(AnalyticsStartup) {}
REGISTER_COMPONENT(DeviceChecker) { c.field("Ram", &DeviceChecker::Ram); }
