// desktop_services.h — the desktop versions of the platform services; each keeps the recorded log too.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/services/analytics.h"
#include "platform/services/consent_tool.h"
#include "platform/services/url_opener.h"

class Log;

// Asks with a local dialog (drawn by the front end) and remembers the answer in the data folder.
class DesktopConsentTool : public ConsentTool {
public:
    explicit DesktopConsentTool(std::filesystem::path dataDir, Log* log = nullptr);

    void loadAndShowFormIfRequired(Done done) override;
    void showPrivacyOptions(Done done) override;
    bool canRequestAds() const override { return answer_.value_or(false); }

    // The front end's side: whether to show the dialog, and the player's choice.
    bool formVisible() const { return formVisible_; }
    void askIfUnanswered();
    void answer(bool allowAds);
    std::optional<bool> storedAnswer() const { return answer_; }

private:
    std::filesystem::path file_;
    Log* log_;
    std::optional<bool> answer_;  // from the file; empty until the player has answered
    bool formVisible_ = false;
    Done pending_;
};

// Appends each event as a line to analytics.log in the data folder (kept under a size cap).
class DesktopAnalytics : public Analytics {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 1 << 20;  // then the file is rolled over once

    explicit DesktopAnalytics(std::filesystem::path dataDir) : file_(std::move(dataDir) / "analytics.log") {}
    void logEvent(const std::string& name) override;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

// Only web and mail addresses are handed on: anything else could make an opener run a local file.
bool isOpenableAddress(const std::string& address);

// Opens web addresses with the desktop's opener, the address passed as an argument (no shell).
// TRACKWORKS_URL_OPENER names another program, or "record": then nothing is opened and each
// address is only logged ("url: recorded ADDRESS"); every test and test script sets that.
class DesktopUrlOpener : public UrlOpener {
public:
    static constexpr const char* kRecordOnly = "record";

    explicit DesktopUrlOpener(Log* log = nullptr) : log_(log) {}
    void open(const std::string& address) override;

private:
    Log* log_;
};
