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

    virtual void initialize() { record("initialize"); initialized_ = true; }
    virtual void showBannerTopLeft() { record("banner-top-left-show"); topLeft_ = true; }
    virtual void hideBannerTopLeft() { record("banner-top-left-hide"); topLeft_ = false; }
    virtual void showBannerTopRight() { record("banner-top-right-show"); topRight_ = true; }
    virtual void hideBannerTopRight() { record("banner-top-right-hide"); topRight_ = false; }
    virtual void showInterstitial() { record("interstitial"); ++interstitialsAsked_; }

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
