// EndManager: the closing scene after the last level: a "coming soon" notice and the way back to the grid.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace thwackery {

class EndManager : public platform::Component {
public:
    platform::Ref<platform::GameObject> comingSoon;  // configured: the notice, hidden at start

    template <class V>
    void Reflect(V& v) {
        v("comingSoon", comingSoon);
    }

    void ShowComingSoon();
    void GoToLevelSelection();

protected:
    void Start() override;
    // The back key leaves for the level grid, like the scene's button.
    void Update() override;
};

}  // namespace thwackery
