#include "services/AdManager.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/services/HouseAdverts.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace thwackery {
using platform::Adverts;
using platform::Time;

AdManager* AdManager::Live() {
    if (instance && instanceLife_.expired()) instance = nullptr;
    return instance;
}

void AdManager::Awake() {
    if (Live() && instance != this) {
        duplicate_ = true;
        world().Destroy(&gameObject());
        return;
    }
    instance = this;
    instanceLife_ = lifeWatch();
    world().DontDestroyOnLoad(&gameObject());
    if (gameIds) {
        GooglePlayStore_ID = gameIds->adManagerGooglePlayStoreId;
        AppleAppStore_ID = gameIds->adManagerAppleAppStoreId;
    }
    if (houseAdverts)
        if (auto* house = dynamic_cast<platform::HouseAdverts*>(&Adverts::Service())) house->Configure(*houseAdverts);
}

void AdManager::Start() {
    if (duplicate_) return;
    Adverts::Service().Initialize(GooglePlayStore_ID, isTesting);
}

void AdManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void AdManager::ShowInterstitialAd() { ShowVideoAd(DefaultAdCallBackHandler, Video); }

void AdManager::ShowInterstitialAd(AdHandler handler) { ShowVideoAd(std::move(handler), Video); }

void AdManager::ShowRewardedVideoAd(AdHandler handler) { ShowVideoAd(std::move(handler), RewardedVideo); }

bool AdManager::IsAdWithZoneIdReady(const std::string& zoneId) {
    return Adverts::Service().IsReady(zoneId.empty() ? platform::AdPlacement{} : platform::AdPlacement{zoneId});
}

void AdManager::ShowVideoAd(AdHandler handler, const std::string& zone) {
    // The freeze runs whether or not an advert shows; without one it lasts a single frame.
    StartCoroutine(WaitForAdEditor());
    const platform::AdPlacement placement = zone.empty() ? platform::AdPlacement{} : platform::AdPlacement{zone};
    platform::AdShowOptions options{std::move(handler)};
    platform::AdvertService& service = Adverts::Service();
    if (!service.IsReady(placement)) {
        platform::Debug::LogWarning(std::string(kNotReady) + zone);
        return;
    }
    platform::Debug::Log(std::string(kShowing) + zone);
    service.Show(placement, std::move(options));
}

void AdManager::DefaultAdCallBackHandler(AdResult result) {
    switch (result) {
        case AdResult::Failed:
        case AdResult::Skipped:
        case AdResult::Finished: Time::SetTimeScale(1); break;
    }
}

platform::Routine AdManager::WaitForAdEditor() {
    // Real frames, not game time: the time scale is 0 for as long as this waits.
    const float timeScale = Time::timeScale();
    Time::SetTimeScale(0);
    platform::AudioSource::SetGlobalPause(true);
    co_await platform::NextFrame();
    // Held every frame: a scene loaded behind the advert (the next level after an interstitial) sets the
    // time scale back to 1 when its level controller is created, and must not run behind the advert.
    while (Adverts::Service().IsShowing()) {
        Time::SetTimeScale(0);
        platform::AudioSource::SetGlobalPause(true);
        co_await platform::NextFrame();
    }
    platform::AudioSource::SetGlobalPause(false);
    Time::SetTimeScale(timeScale > 0 ? timeScale : 1);
}

}  // namespace thwackery
