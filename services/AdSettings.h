// AdSettings: the settings assets of the advert placements: the advert-service game identifiers and the
// timings and failure rate of the local house adverts.
#pragma once
#include <string>

#include "platform/services/HouseAdverts.h"

namespace thwackery {

// The game's registration with the advert service, one identifier per store for the manager and the banner.
struct AdGameIds {
    std::string adManagerGooglePlayStoreId;
    std::string adManagerAppleAppStoreId;
    std::string bannerGooglePlayStoreId;
    std::string bannerAppleAppStoreId;
    template <class V>
    void Reflect(V& v) {
        v("adManagerGooglePlayStoreId", adManagerGooglePlayStoreId);
        v("adManagerAppleAppStoreId", adManagerAppleAppStoreId);
        v("bannerGooglePlayStoreId", bannerGooglePlayStoreId);
        v("bannerAppleAppStoreId", bannerAppleAppStoreId);
    }
};

// The house adverts' timings as a settings asset.
struct HouseAdvertSettings : platform::HouseAdvertTimings {
    template <class V>
    void Reflect(V& v) {
        v("loadSeconds", loadSeconds);
        v("videoSeconds", videoSeconds);
        v("rewardedSeconds", rewardedSeconds);
        v("closableAfterSeconds", closableAfterSeconds);
        v("failureRate", failureRate);
    }
};

}  // namespace thwackery
