// PlayBackKey: the back key during play: it opens the pause menu, and in the pause menu it resumes (from the
// help pages it goes back to the pause menu). The level controller's own check before the first frame stays.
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
    void Start() override;
    void Update() override;

private:
    uint64_t startFrame_ = 0;  // the level controller answers the key itself in this frame
};

}  // namespace thwackery
