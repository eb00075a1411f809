#include "level/PlayBackKey.h"

#include "platform/services/App.h"
#include "platform/core/InputState.h"
#include "platform/core/Time.h"

namespace thwackery {

void PlayBackKey::Start() { startFrame_ = platform::Time::frameCount(); }

void PlayBackKey::Update() {
    if (!platform::App::hasBackKey() || !platform::Input::backKeyDown()) return;
    if (platform::Time::frameCount() == startFrame_) return;
    LevelManager* lm = levelManager.get();
    // Before play (the tutorial balloon) and after the level's end the key does nothing here.
    if (!lm || !lm->InLevel() || lm->LevelEnded()) return;
    if (!lm->IsPaused()) {
        lm->OnPause();
        return;
    }
    if (auto* help = lm->nonDiegeticTutorialPanel.get(); help && help->activeInHierarchy()) {
        help->SetActive(false);
        return;
    }
    lm->OnResume();
}

}  // namespace thwackery
