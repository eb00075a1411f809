/*
 * Adds three components to the content registry by name, one of them with a method that can be
 * called by name.
 */
#include "services/ServicesTypes.h"

#include "platform/content/Content.h"
#include "platform/content/Registry.h"
#include "services/AdManager.h"
#include "services/BannerAds.h"
#include "services/HidesBanner.h"

namespace thwackery {

void RegisterServicesTypes() {
    platform::Registry& r = platform::Registry::Get();
    // The cast picks the overload without parameters.
    r.Add<AdManager>("AdManager").Method("ShowInterstitialAd", static_cast<void (AdManager::*)()>(&AdManager::ShowInterstitialAd));
    r.Add<BannerAds>("BannerAds");
    r.Add<HidesBanner>("HidesBanner");
}

}  // namespace thwackery
