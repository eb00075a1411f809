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

    // A modal dialog opened or closed (HidesBanner): the banner hides while any is open. On the last one's
    // close the banner rule applies again when reapply is set and the banner was up before.
    void DialogShown();
    void DialogHidden(bool reapply);
    int dialogsOpen() const { return dialogsOpen_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    platform::Routine ShowBannerWhenReady();
    void OnActiveSceneChanged(const std::string& sceneName);
    void ApplyBannerRule(const std::string& sceneName);
    int sceneToken_ = 0;
    int dialogsOpen_ = 0;      // modal dialogs showing now
    bool ruleApplied_ = false;  // the banner rule has run once the banner was ready
};

}  // namespace thwackery
