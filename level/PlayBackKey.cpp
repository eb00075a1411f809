#include "level/PlayBackKey.h"

#include "platform/services/Adverts.h"
#include "platform/services/App.h"
#include "platform/core/InputState.h"
#include "services/BackKey.h"
#include "platform/core/Time.h"

namespace thwackery {

void PlayBackKey::Awake() {
    platform::App::pauseChanged().AddListener(lifeWatch(), [this](bool paused) {
        if (!paused) OnAppBack();
    });
}

void PlayBackKey::Start() { startFrame_ = platform::Time::frameCount(); }

void PlayBackKey::OnAppBack() {
    // A full-screen advert (the interstitial before this level) is still on top and holds the level frozen;
    // the level plays on once it closes, as after a back key the advert took.
    if (platform::Adverts::Service().IsShowing()) return;
    LevelManager* lm = levelManager.get();
    if (lm && lm->InLevel() && !lm->LevelEnded() && !lm->IsPaused()) lm->OnPause();
}

void PlayBackKey::Update() {
    if (!BackKeyWentDown()) return;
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
