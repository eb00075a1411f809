/*
 * Hides the notice when the scene starts and shows it again on ShowComingSoon. Update polls the
 * back key, where the platform has one, and leaves through the same GoToLevelSelection.
 */
#include "progression/EndManager.h"

#include "platform/services/App.h"
#include "platform/core/InputState.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {

void EndManager::Start() {
    if (auto* notice = comingSoon.get()) notice->SetActive(false);
}

void EndManager::Update() {
    if (platform::App::hasBackKey() && platform::Input::backKeyDown()) GoToLevelSelection();
}

void EndManager::ShowComingSoon() {
    if (auto* notice = comingSoon.get()) notice->SetActive(true);
}

void EndManager::GoToLevelSelection() { SceneManagerWithParameters::Load(SceneManagerWithParameters::LevelSelectionScene); }

}  // namespace thwackery
