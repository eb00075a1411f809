/*
 * Shows or hides one banner placement as scenes change and modal dialogs open and close. Awake
 * hooks the scene change and copies the identifiers, then Start runs a coroutine that initialises
 * the advert service, waits for the banner to load and applies the banner rule. Scene changes and
 * the closing of the last dialog lead to that same rule, which also reads the count of open
 * dialogs.
 */
#include "services/BannerAds.h"

#include <algorithm>
#include <cctype>

#include "platform/services/Adverts.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace thwackery {
using platform::Adverts;

namespace {
std::string Lower(std::string s) {
    // Takes unsigned char because std::tolower is undefined for negative values other than EOF,
    // which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

void BannerAds::Awake() {
    // Owned by this component: a duplicate removed on its scene's load is never called back.
    sceneToken_ = world().scenes().activeChanged.AddListener(lifeWatch(), [this](const std::string& name) { OnActiveSceneChanged(name); });
    world().DontDestroyOnLoad(&gameObject());
    if (gameIds) {
        GooglePlayStore_ID = gameIds->bannerGooglePlayStoreId;
        AppleAppStore_ID = gameIds->bannerAppleAppStoreId;
    }
}

void BannerAds::Start() {
    if (gameObject().destroying()) return;
    StartCoroutine(ShowBannerWhenReady());
}

void BannerAds::OnDestroy() {
    world().scenes().activeChanged.RemoveListener(sceneToken_);
    platform::Debug::Log("Destroyed");
}

bool BannerAds::IsExcluded(const std::string& sceneName) const {
    const std::string scene = Lower(sceneName);
    return std::any_of(excludedScenes.begin(), excludedScenes.end(), [&](const std::string& s) { return Lower(s) == scene; });
}

platform::Routine BannerAds::ShowBannerWhenReady() {
    platform::AdvertService& service = Adverts::Service();
    service.Initialize(GooglePlayStore_ID, isTesting);
    while (!service.IsReady(placementId)) co_await platform::NextFrame();
    service.SetBannerPosition(platform::BannerPosition::BottomCenter);
    while (!service.IsBannerLoaded()) co_await platform::NextFrame();
    // The scene name is read after the waits, since the active scene may have changed during them.
    ApplyBannerRule(world().scenes().activeName());
}

void BannerAds::OnActiveSceneChanged(const std::string& sceneName) {
    if (gameObject().destroying()) return;
    // Hiding needs no readiness: the service reloads its placements after every video, and a banner shown
    // before the video must not stay over an excluded scene loaded meanwhile (the lawn after a rewarded advert).
    if (IsExcluded(sceneName))
        Adverts::Service().HideBanner(false);
    else if (Adverts::Service().IsReady(placementId))
        ApplyBannerRule(sceneName);
}

void BannerAds::DialogShown() {
    if (++dialogsOpen_ == 1) Adverts::Service().HideBanner(false);
}

void BannerAds::DialogHidden(bool reapply) {
    // With two dialogs open, the first close leaves 1 and changes nothing; the second reaches 0
    // and may reapply the rule. An unmatched close cannot push the count below zero.
    if (dialogsOpen_ > 0) --dialogsOpen_;
    if (dialogsOpen_ == 0 && reapply && ruleApplied_ && !gameObject().destroying() &&
        Adverts::Service().IsReady(placementId))
        ApplyBannerRule(world().scenes().activeName());
}

void BannerAds::ApplyBannerRule(const std::string& sceneName) {
    // Set even when the rule hides the banner; DialogHidden reapplies the rule only after it has
    // run once.
    ruleApplied_ = true;
    // An open dialog outranks the scene, so a scene change beneath it keeps the banner hidden.
    if (IsExcluded(sceneName) || dialogsOpen_ > 0)
        Adverts::Service().HideBanner(false);
    else
        Adverts::Service().ShowBanner(placementId);
}

}  // namespace thwackery
