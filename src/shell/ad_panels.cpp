/*
 * Ties ad calls to components being enabled and disabled. Panel_Ads and LoadingAds show both
 * banners and ask for an interstitial on enable, then hide the banners on disable. ADs_Apply hides
 * the banners and asks for its interstitial after a delay, while CountDown only updates a label.
 */
#include "shell/ad_panels.h"

#include <string>

#include "platform/content/registry.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"

namespace {

AdService& ads(Behaviour& b) { return *b.engine().services().ads; }

void showBanners(AdService& a) {
    a.showBannerTopLeft();
    a.showBannerTopRight();
}

void hideBanners(AdService& a) {
    a.hideBannerTopLeft();
    a.hideBannerTopRight();
}

}  // namespace

void ADs_Apply::onEnable() {
    startSequence(ADsLoad());
    hideBanners(ads(*this));
}

Sequence ADs_Apply::ADsLoad() {
    co_await wait(kInterstitialDelay);
    ads(*this).showInterstitial();
}

void Panel_Ads::onEnable() {
    showBanners(ads(*this));
    ads(*this).showInterstitial();
}

void Panel_Ads::onDisable() { hideBanners(ads(*this)); }

void LoadingAds::onEnable() {
    showBanners(ads(*this));
    ads(*this).showInterstitial();
}

void LoadingAds::onDisable() { hideBanners(ads(*this)); }

void Loading_One_Ads::onEnable() {
    showBanners(ads(*this));
    ads(*this).showInterstitial();
}

void CountDown::onEnable() {
    // The last run leaves the timer below zero, so without this reset a second enable would show
    // no count.
    countDownTimer = kFrom;
    startSequence(CountDown_Act());
}

Sequence CountDown::CountDown_Act() {
    // Zero is shown too: from 3 the label reads 3, 2, 1, 0, a second each. Without a label the
    // count still runs.
    while (countDownTimer >= 0) {
        if (Counting) Counting->text = "Loading AD " + std::to_string(countDownTimer) + " sec";
        co_await wait(1.0f);
        countDownTimer -= 1;
    }
    co_await wait(0.5f);
}

REGISTER_COMPONENT(ADs_Apply) {}
REGISTER_COMPONENT(Panel_Ads) {}
REGISTER_COMPONENT(LoadingAds) {}
REGISTER_COMPONENT(Loading_One_Ads) {}
REGISTER_COMPONENT(CountDown) {
    c.field("countDownTimer", &CountDown::countDownTimer).field("Counting", &CountDown::Counting);
}
