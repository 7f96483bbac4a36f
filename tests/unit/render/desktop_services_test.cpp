/*
 * Exercises the desktop consent, analytics and link opening against real files, an environment
 * variable and a log. Consent and analytics each write to a temporary folder, which the tests then
 * read back. The opener tests set TRACKWORKS_URL_OPENER before they construct the opener, and the
 * value stays set for the rest of the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "desktop_services.h"
#include "platform/services/log.h"
#include "test_world.h"

TEST(DesktopConsent, AsksOnceThenRemembersTheAnswerInTheDataFolder) {
    TempDir dir;
    {
        // Lives in a block of its own, so the second tool below can know the answer only from the
        // folder.
        DesktopConsentTool consent(dir.path);
        EXPECT_FALSE(consent.canRequestAds());
        int done = 0;
        consent.loadAndShowFormIfRequired([&](std::optional<std::string> error) {
            EXPECT_FALSE(error);
            ++done;
        });
        EXPECT_TRUE(consent.formVisible());
        EXPECT_EQ(done, 0) << "waits for the player";
        // Answering runs the callback given above, which counts into a local by reference, so that
        // local has to outlive the form.
        consent.answer(true);
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(consent.formVisible());
    }
    DesktopConsentTool again(dir.path);
    EXPECT_EQ(again.storedAnswer(), std::optional<bool>(true));
    again.askIfUnanswered();
    EXPECT_FALSE(again.formVisible());
    int done = 0;
    // With an answer stored, the callback runs within this call.
    again.loadAndShowFormIfRequired([&](std::optional<std::string>) { ++done; });
    EXPECT_EQ(done, 1) << "answered before: no form";
}

TEST(DesktopAnalytics, AppendsEventsToAFileAndKeepsTheRecordedLog) {
    TempDir dir;
    DesktopAnalytics analytics(dir.path);
    analytics.logEvent("level_11_start");
    analytics.logEvent("level_11_win");
    EXPECT_EQ(analytics.events().size(), 2u);
    std::ifstream in(analytics.file());
    // Keeps what follows the first tab of each line. A line without a tab is kept whole, because
    // npos + 1 wraps to 0.
    std::string line, all;
    while (std::getline(in, line)) all += line.substr(line.find('\t') + 1) + ";";
    EXPECT_EQ(all, "level_11_start;level_11_win;");
}

TEST(DesktopUrlOpener, OpensOnlyWebAddressesAndRecordsEveryRequest) {
    setenv("TRACKWORKS_URL_OPENER", "true", 1);  // a program that opens nothing
    Log log;
    log.setEcho(false);
    DesktopUrlOpener opener(&log);
    opener.open("https://trackworks.example/games");
    opener.open("file:///etc/passwd");
    opener.open("--help");
    // Refused addresses are recorded too, so this counts requests and not launches.
    EXPECT_EQ(opener.opened().size(), 3u);
    EXPECT_EQ(log.count("url: not opening file:///etc/passwd"), 1);
    EXPECT_EQ(log.count("url: not opening --help"), 1);
    EXPECT_EQ(log.count("url: could not start true"), 0);
}

TEST(DesktopUrlOpener, TheRecorderOpensNothingAndLogsTheAddress) {
    // The last argument, 1, replaces a value that another test in this process has already set.
    setenv("TRACKWORKS_URL_OPENER", "record", 1);
    Log log;
    log.setEcho(false);
    DesktopUrlOpener opener(&log);
    opener.open("https://trackworks.example/privacy");
    EXPECT_EQ(opener.opened(), std::vector<std::string>{"https://trackworks.example/privacy"});
    EXPECT_EQ(log.count("url: recorded https://trackworks.example/privacy"), 1);
    EXPECT_EQ(log.count("url: could not start record"), 0);
}
