// LevelManager: leaving and restarting the level from the pause menu, each after a yes in the are-you-sure dialog.
#include "config/RewardTypes.h"
#include "frontend/ConfirmDialog.h"
#include "level/LevelManager.h"
#include "platform/services/App.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/Time.h"
#include "progression/SceneManagerWithParameters.h"
#include "services/AnalyticsCatalogue.h"

namespace thwackery {
using Scenes = SceneManagerWithParameters;

ConfirmDialog& LevelManager::AreYouSureDialog() {
    // Taken from the dialog's object on first use.
    if (!areYouSureDialog) {
        if (auto* o = areYouSure.get()) areYouSureDialog = platform::RefTo(o->GetComponent<ConfirmDialog>());
        if (!areYouSureDialog) throw platform::ConfigError("the level controller's areYouSure has no ConfirmDialog");
    }
    return *areYouSureDialog;
}

void LevelManager::AskAreYouSure(void (LevelManager::*onYes)()) {
    ConfirmDialog& dialog = AreYouSureDialog();
    dialog.ClearEventHandlers();
    dialog.onYesComplete.AddListener(lifeWatch(), [this, onYes] { (this->*onYes)(); });
    dialog.onNoComplete.AddListener(lifeWatch(), [this] { OnResume(); });
    ShowHidePausePanel(false);
    ShowHideHelpButton(false);
    ShowHideAreYouSurePanel(true);
}

void LevelManager::OnExitLevel() { AskAreYouSure(&LevelManager::ExitLevel); }

void LevelManager::OnRestart() { AskAreYouSure(&LevelManager::RestartLevel); }

void LevelManager::ExitLevel() {
    if (currentLevel) AnalyticsCatalogue::LevelQuit(currentLevel->level, GetAnalyticsLevelDetails());
    ShowHideAreYouSurePanel(false);
    platform::Time::SetTimeScale(1);
    Scenes::Load(Scenes::LevelSelectionScene);
}

void LevelManager::RestartLevel() {
    if (currentLevel) AnalyticsCatalogue::LevelRestartInLevel(GetAnalyticsLevelDetails());
    ShowHideAreYouSurePanel(false);
    Scenes::SetParam(std::string(RewardTypes::RewardKey), std::string(RewardTypes::NoReward));
    Scenes::SetParam(Scenes::LevelKey, std::to_string(currentLevel ? currentLevel->level : userSelectedLevel));
    // The time scale stays at 0; the new level controller sets it back to 1 when it is created.
    Scenes::Load(Scenes::MainScreen);
}

}  // namespace thwackery
