// AdManager: the single advert manager: starts the advert service, shows the interstitial and rewarded
// videos on request and freezes game time and audio while one is on screen.
#pragma once
#include <functional>
#include <string>

#include "platform/services/Adverts.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "services/AdSettings.h"

namespace thwackery {

using platform::AdResult;
using AdHandler = std::function<void(AdResult)>;

class AdManager : public platform::Component {
public:
    // The one live instance; null when none exists.
    static inline AdManager* instance = nullptr;
    // The instance if its object is still alive (a world freed without its hooks leaves instance stale).
    static AdManager* Live();

    // Configured.
    const AdGameIds* gameIds = nullptr;                 // the advert-service game identifiers
    const HouseAdvertSettings* houseAdverts = nullptr;  // timings of the local advert service; may be null
    bool isTesting = true;
    std::string Video = "video";
    std::string RewardedVideo = "rewardedVideo";

    // Copied from gameIds when the manager wakes.
    std::string GooglePlayStore_ID;
    std::string AppleAppStore_ID;  // held for the Apple store; not read by this build

    template <class V>
    void Reflect(V& v) {
        v("gameIds", gameIds);
        v("houseAdverts", houseAdverts);
        v("isTesting", isTesting);
        v("Video", Video);
        v("RewardedVideo", RewardedVideo);
    }

    // The interstitial with the default handler (it sets the time scale to 1 for every outcome).
    void ShowInterstitialAd();
    void ShowInterstitialAd(AdHandler handler);
    void ShowRewardedVideoAd(AdHandler handler);
    bool IsAdWithZoneIdReady(const std::string& zoneId);

    static constexpr const char* kNotReady = "Ad was not ready. Zone: ";
    static constexpr const char* kShowing = "Showing ad for zone: ";

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void ShowVideoAd(AdHandler handler, const std::string& zone);
    static void DefaultAdCallBackHandler(AdResult result);
    platform::Routine WaitForAdEditor();
    bool duplicate_ = false;
    static inline platform::LifeWatch instanceLife_;
};

}  // namespace thwackery
