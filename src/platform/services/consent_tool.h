// consent_tool.h — asks the player whether advertisements may be requested, and remembers the answer.
#pragma once
#include <functional>
#include <optional>
#include <string>

class ConsentTool {
public:
    using Done = std::function<void(std::optional<std::string> error)>;
    virtual ~ConsentTool() = default;

    // Brings the consent information up to date; answers later (or at once) through `done`.
    virtual void requestUpdate(bool underAgeOfConsent, Done done) {
        (void)underAgeOfConsent;
        ++updates_;
        done(std::nullopt);
    }
    // Shows the consent form if one is required; `done` runs when it is dismissed.
    virtual void loadAndShowFormIfRequired(Done done) { done(std::nullopt); }
    virtual bool canRequestAds() const { return true; }
    // Shows the form again, whatever was answered before, so the player can change the answer
    // (the settings' privacy button); `done` runs when it is dismissed.
    virtual void showPrivacyOptions(Done done) {
        ++reasks_;
        done(std::nullopt);
    }
    int updates() const { return updates_; }
    int reasks() const { return reasks_; }

private:
    int updates_ = 0;
    int reasks_ = 0;
};
