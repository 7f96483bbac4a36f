// services.h — the platform services one run of the game uses; recording ones unless the front end swaps them.
#pragma once
#include <memory>

#include "platform/services/ad_service.h"
#include "platform/services/analytics.h"
#include "platform/services/application.h"
#include "platform/services/consent_tool.h"
#include "platform/services/log.h"
#include "platform/services/prefs.h"
#include "platform/services/url_opener.h"

struct AudioSettings {
    bool paused = false;       // the global audio pause: every source falls silent
    float soundVolume = 1.0f;  // 0..1, every source that is not music
    float musicVolume = 1.0f;  // 0..1, sources marked as music
};

// How the scene shown now wants its on-screen controls placed on a real screen (the player's
// settings; a level scene sets it while it is loaded). Headless runs never lay out the screen.
struct ControlPlacement {
    float scale = 1.0f;     // control sets grow or shrink about the edge or corner they keep to
    bool mirrored = false;  // left-handed: the control sets swap sides
};

struct Services {
    Log log;
    Prefs prefs{log};
    AudioSettings audio;
    ControlPlacement controls;
    Application app;
    std::unique_ptr<AdService> ads = std::make_unique<AdService>();
    std::unique_ptr<ConsentTool> consent = std::make_unique<ConsentTool>();
    std::unique_ptr<Analytics> analytics = std::make_unique<Analytics>();
    std::unique_ptr<UrlOpener> urls = std::make_unique<UrlOpener>();
};
