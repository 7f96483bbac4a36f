/*
 * Keeps the player's ad-consent answer in a small text file, appends analytics events to a log
 * that is rolled over by size, and hands web and mail addresses to an external opener program.
 * Each override calls its base class first, so the base still gets requests that end early or are
 * refused here. Consent runs in two halves: a request parks its callback and raises the form flag,
 * and answer() later stores the choice, lowers the flag and runs the callback.
 */
#include "desktop_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/services/atomic_file.h"
#include "platform/services/log.h"

extern char** environ;

DesktopConsentTool::DesktopConsentTool(std::filesystem::path dataDir, Log* log)
    : file_(std::move(dataDir) / "consent.txt"), log_(log) {
    // An absent file, an empty one or any word other than the two below leaves answer_ empty,
    // which counts as not asked yet.
    std::ifstream in(file_);
    std::string word;
    if (in >> word) {
        if (word == "allow") answer_ = true;
        if (word == "deny") answer_ = false;
    }
}

void DesktopConsentTool::loadAndShowFormIfRequired(Done done) {
    ConsentTool::loadAndShowFormIfRequired([](std::optional<std::string>) {});  // keeps the base's bookkeeping
    // Tests whether there is an answer, not which one: a stored "deny" also finishes at once,
    // without a form.
    if (answer_) {
        done(std::nullopt);
        return;
    }
    pending_ = std::move(done);
    formVisible_ = true;
}

// Shows the form even when an answer is stored; that answer stays in force until answer() replaces
// it.
void DesktopConsentTool::showPrivacyOptions(Done done) {
    ConsentTool::showPrivacyOptions([](std::optional<std::string>) {});  // keeps the base's bookkeeping
    if (auto earlier = std::move(pending_)) earlier(std::nullopt);       // an open form is answered once
    pending_ = std::move(done);
    formVisible_ = true;
}

// Raises the form with no callback of its own, so answer() may find pending_ empty.
void DesktopConsentTool::askIfUnanswered() {
    if (!answer_) formVisible_ = true;
}

void DesktopConsentTool::answer(bool allowAds) {
    answer_ = allowAds;
    formVisible_ = false;
    std::string why;
    if (!writeFileAtomically(file_, allowAds ? "allow\n" : "deny\n", why) && log_)
        log_->error("consent: could not save the answer: " + why);
    // answer_ is already updated when the callback runs, so canRequestAds() gives it the new
    // choice. pending_ is cleared before the call, so a callback that asks for the form again
    // keeps its new request.
    if (auto done = std::move(pending_)) {
        pending_ = nullptr;
        done(std::nullopt);
    }
}

void DesktopAnalytics::logEvent(const std::string& name) {
    Analytics::logEvent(name);
    std::error_code ec;
    // On failure, such as no log yet, file_size returns the largest uintmax_t, which passes the
    // size test; !ec stops that from causing a rename. A log of exactly 1048576 bytes stays, one
    // byte more rolls it over.
    if (std::filesystem::file_size(file_, ec) > kMaxFileBytes && !ec) {
        auto old = file_;
        old += ".1";
        // Replaces an earlier ".1", so one old log is kept. A failed rename is ignored and the
        // event goes to the current log.
        std::filesystem::rename(file_, old, ec);
    }
    std::ofstream out(file_, std::ios::app);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    out << seconds << '\t' << name << '\n';
}

bool isOpenableAddress(const std::string& address) {
    return address.rfind("https://", 0) == 0 || address.rfind("http://", 0) == 0 || address.rfind("mailto:", 0) == 0;
}

void DesktopUrlOpener::open(const std::string& address) {
    UrlOpener::open(address);
    if (!isOpenableAddress(address)) {
        if (log_) log_->error("url: not opening " + address);
        return;
    }
    const char* program = std::getenv("TRACKWORKS_URL_OPENER");
    // An empty variable counts as unset.
    std::string opener = program && *program ? program : "xdg-open";
    if (opener == kRecordOnly) {
        // Tests and scripts: the request is kept and logged, no browser starts.
        if (log_) log_->line("url: recorded " + address);
        return;
    }
    // argv takes mutable char pointers, so the const address is copied; both strings must live
    // until posix_spawnp returns.
    std::string arg = address;
    char* argv[] = {opener.data(), arg.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number directly, 0 for success, and looks the opener up on PATH.
    if (posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ) != 0) {
        if (log_) log_->error("url: could not start " + opener);
        return;
    }
    // Reaped in the background so no zombie is left behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
}
