#include "services/AdManager.h"

#include "platform/core/Context.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/services/HouseAdverts.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace thwackery {
using platform::Adverts;
using platform::Time;

namespace {
// The live instance, held by a handle that reads as null once its object is gone.
struct LiveInstance {
    platform::Ref<AdManager> manager;
};
platform::Ref<AdManager>& live() { return platform::Context::Current().Get<LiveInstance>().manager; }
}  // namespace

AdManager* AdManager::instance() { return live().get(); }

void AdManager::Awake() {
    if (instance() && instance() != this) {
        duplicate_ = true;
        world().Destroy(&gameObject());
        return;
    }
    live() = platform::Ref<AdManager>(this, lifeWatch());
    world().DontDestroyOnLoad(&gameObject());
    world().scenes().activeChanged.AddListener(lifeWatch(), [](const std::string&) { HoldFreezeOverNewScene(); });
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
    if (instance() == this) live() = nullptr;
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

void AdManager::HoldFreezeOverNewScene() {
    // A scene loaded behind the advert (the next level after an interstitial) sets the time scale back to 1
    // while it is built; frozen again before its first frame, none of its frames runs behind the advert.
    if (!Adverts::Service().IsShowing()) return;
    Time::SetTimeScale(0);
    platform::AudioSource::SetGlobalPause(true);
}

platform::Routine AdManager::WaitForAdEditor() {
    // Real frames, not game time: the time scale is 0 for as long as this waits.
    const float timeScale = Time::timeScale();
    Time::SetTimeScale(0);
    platform::AudioSource::SetGlobalPause(true);
    co_await platform::NextFrame();
    // Held every frame as well, whatever else changes the time scale meanwhile.
    while (Adverts::Service().IsShowing()) {
        Time::SetTimeScale(0);
        platform::AudioSource::SetGlobalPause(true);
        co_await platform::NextFrame();
    }
    platform::AudioSource::SetGlobalPause(false);
    Time::SetTimeScale(timeScale > 0 ? timeScale : 1);
}

}  // namespace thwackery
