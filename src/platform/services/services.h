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
    bool paused = false;  // the global audio pause: every source falls silent
};

struct Services {
    Log log;
    Prefs prefs{log};
    AudioSettings audio;
    Application app;
    std::unique_ptr<AdService> ads = std::make_unique<AdService>();
    std::unique_ptr<ConsentTool> consent = std::make_unique<ConsentTool>();
    std::unique_ptr<Analytics> analytics = std::make_unique<Analytics>();
    std::unique_ptr<UrlOpener> urls = std::make_unique<UrlOpener>();
};
