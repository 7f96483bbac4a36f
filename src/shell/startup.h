// startup.h — what runs once when the game opens: consent before ads, analytics, the quality preset.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/behaviour.h"

// Asks the consent tool for the player's answer 0.25 s (game time) after it starts, then lets
// the advertising service start if ads may be requested. The tool may answer much later (a
// dialog on screen while the menu has already opened), so the answers hold no pointer to this
// component: the service is started through the engine, and the scene load of the failure
// paths happens only while this component still stands in the splash.
class ConsentStartup : public Behaviour {
public:
    static constexpr float kDelay = 0.25f;  // game seconds from start to the consent request

    void start() override;
    void FuncStart();
};

// Starts the analytics service and records "Game_Started" once it is available.
class AnalyticsStartup : public Behaviour {
public:
    void start() override;
};

// Picks the quality preset from the device's memory: index 2 above 2047 MB, else index 0.
class DeviceChecker : public Behaviour {
public:
    static constexpr int32_t kHighQualityAboveMB = 2047;

    int32_t Ram = 0;  // system memory in megabytes, read when the component starts

    void start() override;
};
