// Advertisement panels: what each asks for when shown and hidden, the wait countdown, and a
// service that ignores what comes before it has started.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/ui/text.h"
#include "shell/ad_panels.h"
#include "test_world.h"

namespace {

const char* const kRequests[] = {"banner-top-left-show", "banner-top-left-hide", "banner-top-right-show",
                                 "banner-top-right-hide", "interstitial"};
using Counts = std::map<std::string, int>;

// One hidden panel carrying component T, on a started ad service.
template <class T>
struct AdPanel {
    // The builder runs while world is being constructed, so panel can be used as soon as the
    // constructor returns. The service is started first because it drops earlier requests, and
    // hiding the panel before T is added leaves the first showing to the test.
    AdPanel()
        : world([this](Scene& s) {
              s.engine().services().ads->initialize();
              panel = &s.createObject("Panel");
              panel->setActive(false);
              panel->addComponent<T>();
          }) {}
    // Zero counts are left out, so an expected map names just the requests that were made, and an
    // extra or missing request makes the maps differ.
    Counts counts() const {
        Counts out;
        for (const char* r : kRequests)
            if (int n = world.engine.services().ads->count(r)) out[r] = n;
        return out;
    }
    // Declared before world: members are initialised in this order, and a later nullptr
    // initialiser would wipe the pointer the builder has stored.
    Object* panel = nullptr;
    mutable TestWorld world;
};

// Shows the panel for framesShown frames, then hides it. Counts add up from the start of the
// service, so hidden must include what shown already lists. No frame runs after the hide, so its
// requests have to be made within setActive(false).
template <class T>
void expectRequests(const char* who, const Counts& shown, const Counts& hidden, int framesShown = 1) {
    SCOPED_TRACE(who);
    AdPanel<T> p;
    p.panel->setActive(true);
    p.world.frames(framesShown);
    EXPECT_EQ(p.counts(), shown);
    p.panel->setActive(false);
    EXPECT_EQ(p.counts(), hidden);
}

}  // namespace

TEST(AdPanels, EachPanelAsksForItsBannersAndInterstitialsWhenShownAndHidden) {
    const Counts both{{"banner-top-left-show", 1}, {"banner-top-right-show", 1}, {"interstitial", 1}};
    Counts bothThenHidden = both;
    bothThenHidden["banner-top-left-hide"] = 1;
    bothThenHidden["banner-top-right-hide"] = 1;
    expectRequests<Panel_Ads>("Panel_Ads", both, bothThenHidden);
    expectRequests<LoadingAds>("LoadingAds", both, bothThenHidden);
    // Loading_One_Ads asks for no hides, so its counts stay the same after it goes.
    expectRequests<Loading_One_Ads>("Loading_One_Ads", both, both);
    const Counts applied{{"banner-top-left-hide", 1}, {"banner-top-right-hide", 1}};
    expectRequests<ADs_Apply>("ADs_Apply, hidden at once", applied, applied);
    Counts appliedLater = applied;
    appliedLater["interstitial"] = 1;
    // Thirty frames of 1/60 s reach the half second, so the interstitial joins the two hides; the
    // single frame above stops well short of it.
    expectRequests<ADs_Apply>("ADs_Apply, shown 0.5 s", appliedLater, appliedLater, 30);
}

TEST(AdPanels, TheWaitPanelsInterstitialComesHalfASecondAfterItShowsUnlessItHidesFirst) {
    AdPanel<ADs_Apply> p;
    p.panel->setActive(true);
    // 29 frames are about 0.483 s, one frame short of the interstitial.
    p.world.frames(29);
    EXPECT_EQ(p.world.engine.services().ads->count("interstitial"), 0);
    p.panel->setActive(false);  // hidden just before the half second
    p.world.seconds(2.0f);
    EXPECT_EQ(p.world.engine.services().ads->count("interstitial"), 0);
    p.panel->setActive(true);
    p.world.seconds(0.5f);
    EXPECT_EQ(p.world.engine.services().ads->count("interstitial"), 1);
}

TEST(CountDown, CountsThreeToZeroInGameSecondsAndStartsAgainEachShowing) {
    Text* label = nullptr;
    Object* panel = nullptr;
    TestWorld w([&](Scene& s) {
        panel = &s.createObject("Loading_Ads_Wait");
        panel->setActive(false);
        label = &s.createObject("Counting", panel).addComponent<Text>();
        panel->addComponent<CountDown>().Counting = label;
    });
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        panel->setActive(true);
        EXPECT_EQ(label->text, "Loading AD 3 sec");
        // 59 frames are just under a second, so the text holds; the 60th frame takes it to 2.
        w.frames(59);
        EXPECT_EQ(label->text, "Loading AD 3 sec");
        w.frames(1);
        EXPECT_EQ(label->text, "Loading AD 2 sec");
        w.engine.time().timeScale = 0.0f;  // a frozen game holds the count
        w.seconds(3.0f);
        EXPECT_EQ(label->text, "Loading AD 2 sec");
        w.engine.time().timeScale = 1.0f;
        w.seconds(2.0f);
        EXPECT_EQ(label->text, "Loading AD 0 sec");
        w.seconds(3.0f);
        EXPECT_EQ(label->text, "Loading AD 0 sec") << "the last text stays";
        // Hiding here lets the second turn check that the text starts again from 3 instead of
        // staying at 0.
        panel->setActive(false);
    }
}

TEST(AdService, IgnoresRequestsUntilItHasStartedAndQueuesNothing) {
    AdService ads;
    ads.showBannerTopLeft();
    ads.showBannerTopRight();
    ads.showInterstitial();
    EXPECT_FALSE(ads.topLeftShown());
    EXPECT_FALSE(ads.topRightShown());
    EXPECT_EQ(ads.interstitialsAsked(), 0);
    EXPECT_EQ(ads.count("banner-top-left-show"), 0);
    // The three early calls are counted under "ignored" and not under their own names.
    EXPECT_EQ(ads.count("ignored"), 3);

    ads.initialize();
    EXPECT_FALSE(ads.topLeftShown()) << "nothing asked before the start is shown after it";
    EXPECT_EQ(ads.interstitialsAsked(), 0);
    ads.showBannerTopLeft();
    ads.showInterstitial();
    EXPECT_TRUE(ads.topLeftShown());
    EXPECT_EQ(ads.interstitialsAsked(), 1);
    EXPECT_EQ(ads.count("banner-top-left-show"), 1);
}
