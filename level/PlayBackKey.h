// PlayBackKey: the back key during play: it opens the pause menu, and in the pause menu it resumes (from the
// help pages it goes back to the pause menu). The level controller's own check before the first frame stays.
// Coming back from the background opens the pause menu as the key does, so a level is never lost to a call;
// a full-screen advert over the level takes both first.
#pragma once
#include "level/LevelManager.h"
#include "platform/core/Component.h"
#include "platform/core/Reflect.h"

namespace thwackery {

class PlayBackKey : public platform::Component {
public:
    platform::Ref<LevelManager> levelManager;

    template <class V>
    void Reflect(V& v) {
        v("levelManager", levelManager);
    }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void OnAppBack();
    uint64_t startFrame_ = 0;  // the level controller answers the key itself in this frame
};

}  // namespace thwackery
