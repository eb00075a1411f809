// ScriptedAdverts: an advert service a test drives by hand: which placements are ready, whether an
// advert is showing, and when the outcome is delivered; it records every call it gets.
#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/Adverts.h"

namespace thwackery::servicestest {

class ScriptedAdverts : public platform::AdvertService {
public:
    // Readiness by placement ("" stands for the default placement).
    std::map<std::string, bool> ready;
    bool showing = false;
    bool bannerLoaded = false;
    // Every call, in order: "Initialize:<id>:<test>", "IsReady:<placement>", "Show:<placement>",
    // "SetBannerPosition", "ShowBanner:<placement>", "HideBanner:<destroy>".
    std::vector<std::string> calls;
    std::vector<platform::AdShowOptions> pending;  // the shows whose outcome is still to come

    void Initialize(const std::string& gameId, bool testMode) override {
        calls.push_back("Initialize:" + gameId + ":" + (testMode ? "test" : "live"));
    }
    bool IsReady(const platform::AdPlacement& placement) override {
        const std::string key = placement.value_or("");
        calls.push_back("IsReady:" + (placement ? key : std::string("<default>")));
        auto it = ready.find(key);
        return it != ready.end() && it->second;
    }
    void Show(const platform::AdPlacement& placement, platform::AdShowOptions options) override {
        calls.push_back("Show:" + (placement ? *placement : std::string("<default>")));
        showing = true;
        pending.push_back(std::move(options));
    }
    bool IsShowing() const override { return showing; }
    void SetBannerPosition(platform::BannerPosition position) override {
        calls.push_back(position == platform::BannerPosition::BottomCenter ? "SetBannerPosition:bottom" : "SetBannerPosition:top");
    }
    bool IsBannerLoaded() const override { return bannerLoaded; }
    void ShowBanner(const std::string& placement) override { calls.push_back("ShowBanner:" + placement); }
    void HideBanner(bool destroy) override { calls.push_back(std::string("HideBanner:") + (destroy ? "destroy" : "keep")); }

    // Ends the advert on screen and delivers its outcome.
    void Deliver(platform::AdResult result) {
        showing = false;
        auto options = std::move(pending.front());
        pending.erase(pending.begin());
        if (options.resultCallback) options.resultCallback(result);
    }
    // The calls that start with a prefix.
    std::vector<std::string> CallsStarting(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& c : calls)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
};

}  // namespace thwackery::servicestest
