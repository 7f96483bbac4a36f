/*
 * Sets game time to normal speed before starting the wait, which runs in game time, and loads the
 * main menu when it ends.
 */
#include "shell/splash_script.h"

#include "platform/content/registry.h"
#include "platform/core/engine.h"

namespace {
constexpr float kSplashSeconds = 2.0f;
constexpr int kMainMenuScene = 1;
}  // namespace

void Splash_script::start() {
    engine().time().timeScale = 1.0f;
    startSequence(Load());
}

Sequence Splash_script::Load() {
    co_await wait(kSplashSeconds);
    engine().scenes().loadScene(kMainMenuScene);
}

REGISTER_COMPONENT(Splash_script) {}
