// EndManager: the closing scene after the last level: a "coming soon" notice and the way back to the grid.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace thwackery {

class EndManager : public platform::Component {
public:
    platform::Ref<platform::GameObject> comingSoon;    // configured: the notice, hidden at start
    platform::Ref<platform::GameObject> closingPanel;  // configured: the scene's panel; the notice takes its place

    template <class V>
    void Reflect(V& v) {
        v("comingSoon", comingSoon);
        v("closingPanel", closingPanel);
    }

    void ShowComingSoon();
    void GoToLevelSelection();

protected:
    void Start() override;
    // The back key closes the notice first, then leaves for the level grid, like the scene's button.
    void Update() override;
};

}  // namespace thwackery
