// ad_service.h — the advertising service: banners top-left/top-right and interstitials, with a request log.
#pragma once
#include <deque>
#include <map>
#include <string>

// The recording service keeps every request in order; headless runs and tests use it as is.
// The desktop front end reads the same state to draw house ads.
class AdService {
public:
    virtual ~AdService() = default;

    // The service starts once the player's consent allows ads (the start-up's consent step).
    // Requests made before that are ignored: nothing is shown, nothing is queued for later;
    // they are counted only under "ignored".
    virtual void initialize() {
        record("initialize");
        initialized_ = true;
    }
    // The player withdrew consent: the banners go and later requests are ignored until the
    // service is started again.
    virtual void stop() {
        record("stop");
        initialized_ = false;
        topLeft_ = topRight_ = false;
    }
    virtual void showBannerTopLeft() {
        if (accept("banner-top-left-show")) topLeft_ = true;
    }
    virtual void hideBannerTopLeft() {
        if (accept("banner-top-left-hide")) topLeft_ = false;
    }
    virtual void showBannerTopRight() {
        if (accept("banner-top-right-show")) topRight_ = true;
    }
    virtual void hideBannerTopRight() {
        if (accept("banner-top-right-hide")) topRight_ = false;
    }
    virtual void showInterstitial() {
        if (accept("interstitial")) ++interstitialsAsked_;
    }

    bool initialized() const { return initialized_; }
    bool topLeftShown() const { return topLeft_; }
    bool topRightShown() const { return topRight_; }
    int interstitialsAsked() const { return interstitialsAsked_; }

    // Total requests of one kind since the run began.
    int count(const std::string& request) const {
        auto it = counts_.find(request);
        return it == counts_.end() ? 0 : it->second;
    }
    const std::deque<std::string>& recent() const { return recent_; }

protected:
    // Records a request the started service acts on; one made before the start is ignored.
    bool accept(const std::string& request) {
        if (!initialized_) {
            record("ignored");
            return false;
        }
        record(request);
        return true;
    }
    void record(const std::string& request) {
        ++counts_[request];
        recent_.push_back(request);
        if (recent_.size() > 200) recent_.pop_front();
    }

private:
    std::map<std::string, int> counts_;
    std::deque<std::string> recent_;
    bool initialized_ = false;
    bool topLeft_ = false;
    bool topRight_ = false;
    int interstitialsAsked_ = 0;
};
