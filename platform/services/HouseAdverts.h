// HouseAdverts: the game's own advert service: full-screen house adverts with a countdown and a close
// button for the video placements, and a banner strip at the bottom centre, built as UI objects in the world.
#pragma once
#include <optional>
#include <string>

#include "platform/services/Adverts.h"
#include "platform/core/Ref.h"

namespace platform {

class GameObject;
class HouseAdvertView;
class Image;
class Text;
class World;

struct HouseAdvertTimings {
    float loadSeconds = 1.0f;            // real seconds after Initialize (and after each show) until ready
    float videoSeconds = 5.0f;           // length of an interstitial ("video")
    float rewardedSeconds = 8.0f;        // length of a rewarded advert ("rewardedVideo")
    float closableAfterSeconds = 0.0f;   // the close button appears after this long
    float failureRate = 0.0f;            // share of shows, 0..1, that fail instead of showing
};

class HouseAdverts : public AdvertService {
public:
    HouseAdverts() = default;
    ~HouseAdverts() override;
    void Configure(const HouseAdvertTimings& timings) { timings_ = timings; }
    const HouseAdvertTimings& timings() const { return timings_; }

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady(const AdPlacement& placement) override;
    void Show(const AdPlacement& placement, AdShowOptions options) override;
    bool IsShowing() const override;
    void SetBannerPosition(BannerPosition position) override;
    bool IsBannerLoaded() const override;
    void ShowBanner(const std::string& placement) override;
    void HideBanner(bool destroy) override;

    // The placements it knows; any other is never ready. None means the interstitial.
    static constexpr const char* kVideo = "video";
    static constexpr const char* kRewardedVideo = "rewardedVideo";
    static constexpr const char* kBanner = "banner";

    // Closes the advert on screen as the close button does: skipped before its end.
    void Close();
    // The real seconds of the advert on screen still to run, or 0.
    float remaining() const;
    // Whether the banner strip is up.
    bool bannerVisible() const;
    // Advances the advert on screen; its view object calls it once a frame.
    void Tick();

private:
    void Finish(AdResult result);
    void DropVanished();
    void BuildAdvert(const std::string& placement);
    static float Now();

    HouseAdvertTimings timings_;
    bool initialized_ = false;
    float readyAt_ = 0;
    std::string gameId_;
    bool testMode_ = true;
    // The advert on screen.
    bool showing_ = false;
    float startedAt_ = 0;
    float length_ = 0;
    AdShowOptions options_;
    Ref<GameObject> advert_;
    Ref<HouseAdvertView> view_;
    Ref<Text> countdown_;
    Ref<GameObject> close_;
    // The banner.
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    Ref<GameObject> banner_;
};

}  // namespace platform
