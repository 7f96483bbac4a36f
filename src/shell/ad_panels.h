// ad_panels.h — the advertisement requests a panel makes when it is shown or hidden, and the wait countdown.
#pragma once
#include <cstdint>

#include "platform/core/behaviour.h"

class Text;

// Each of these sits on a panel object; the requests follow the panel's active state, so the
// scene decides where ads appear by where it puts them. Waits run in game time.

// The advertisement wait panel: both banners go, an interstitial 0.5 s later. A panel hidden
// within 0.5 s ends the wait with it, and no interstitial is asked for.
class ADs_Apply : public Behaviour {
public:
    static constexpr float kInterstitialDelay = 0.5f;  // game seconds after the panel shows
    void onEnable() override;
    Sequence ADsLoad();
};

// Both banners and an interstitial while shown; both banners go when hidden.
class Panel_Ads : public Behaviour {
public:
    void onEnable() override;
    void onDisable() override;
};

// The same requests as Panel_Ads, on the menu's loading panel.
class LoadingAds : public Behaviour {
public:
    void onEnable() override;
    void onDisable() override;
};

// Both banners and an interstitial when shown; hiding asks nothing.
class Loading_One_Ads : public Behaviour {
public:
    void onEnable() override;
};

// Counts "Loading AD 3 sec" down to 0 in one-second steps each time its panel is shown.
class CountDown : public Behaviour {
public:
    static constexpr int32_t kFrom = 3;  // seconds shown first

    int32_t countDownTimer = kFrom;  // seconds left to show
    Ref<Text> Counting;              // the countdown label

    void onEnable() override;
    Sequence CountDown_Act();
};
