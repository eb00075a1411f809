/*
 * Drives the closing scene by swapping two panels: ShowComingSoon puts the notice in place of the
 * closing panel, and the back key swaps them back or, with no notice open, loads the level grid.
 */
#include "progression/EndManager.h"

#include "platform/services/App.h"
#include "platform/core/InputState.h"
#include "services/BackKey.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {

void EndManager::Start() {
    if (auto* notice = comingSoon.get()) notice->SetActive(false);
}

void EndManager::Update() {
    if (!BackKeyWentDown()) return;
    // An open notice uses up the key press, so one press cannot both close it and leave the scene.
    if (auto* notice = comingSoon.get(); notice && notice->activeSelf()) {
        notice->SetActive(false);
        if (auto* panel = closingPanel.get()) panel->SetActive(true);
        return;
    }
    GoToLevelSelection();
}

void EndManager::ShowComingSoon() {
    // One dialog at a time: the notice replaces the closing panel rather than sitting over it.
    if (auto* panel = closingPanel.get()) panel->SetActive(false);
    if (auto* notice = comingSoon.get()) notice->SetActive(true);
}

void EndManager::GoToLevelSelection() { SceneManagerWithParameters::Load(SceneManagerWithParameters::LevelSelectionScene); }

}  // namespace thwackery
