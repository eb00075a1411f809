// BannerAds: shows the banner advert on every scene that is not excluded, and hides it on the others.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "services/AdSettings.h"

namespace thwackery {

class BannerAds : public platform::Component {
public:
    // Configured.
    const AdGameIds* gameIds = nullptr;
    bool isTesting = true;
    std::vector<std::string> excludedScenes;

    // Copied from gameIds when the component wakes.
    std::string GooglePlayStore_ID;
    std::string AppleAppStore_ID;  // not read by this build
    const std::string placementId = "banner";

    template <class V>
    void Reflect(V& v) {
        v("gameIds", gameIds);
        v("isTesting", isTesting);
        v("excludedScenes", excludedScenes);
    }

    // Whether the scene's name matches an entry of excludedScenes, ignoring letter case.
    bool IsExcluded(const std::string& sceneName) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine ShowBannerWhenReady();
    void OnActiveSceneChanged(const std::string& sceneName);
    void ApplyBannerRule(const std::string& sceneName);
    int sceneToken_ = 0;
};

}  // namespace thwackery
