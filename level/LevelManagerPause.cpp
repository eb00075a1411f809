// LevelManager: pause, resume, the back key and the tutorial balloons.
#include "services/BackKey.h"
#include "level/LevelManager.h"
#include "platform/services/App.h"
#include "platform/core/ConfigError.h"
#include "platform/core/InputState.h"
#include "platform/core/Time.h"
#include "services/AnalyticsCatalogue.h"

namespace thwackery {
using platform::Time;

namespace {
// An object that is not assigned is skipped, so the ShowHide methods can be called on a scene that
// lacks some of the panels.
void Show(const platform::Ref<platform::GameObject>& o, bool show) {
    if (auto* p = o.get()) p->SetActive(show);
}
}  // namespace

void LevelManager::HandleBackButton() {
    // The check runs once, before the level's first frame.
    if (BackKeyWentDown()) isPaused ? OnResume() : OnPause();
}

void LevelManager::SetupAreYouSurePanel() { ShowHideAreYouSurePanel(false); }

void LevelManager::SetupTutorialPanel() {
    Show(nonDiegeticTutorialPanel, false);
    ShowHideTutorialPanel(false);
}

void LevelManager::OnPause() {
    AnalyticsCatalogue::OnGamePause(GetAnalyticsLevelDetails());
    // The flag makes HandleTouches, AddTime and AddPunches do nothing, which the time scale alone
    // would not do.
    isPaused = true;
    ShowHidePausePanel(true);
    ShowHidePauseButton(false);
    Time::SetTimeScale(0);
}

// Serves the no answer of the are-you-sure dialog as well as a plain resume, so it hides every
// panel that either path may have left open.
void LevelManager::OnResume() {
    ShowHideAreYouSurePanel(false);
    ShowHidePausePanel(false);
    ShowHideHelpButton(false);
    ShowHidePauseButton(false);
    isPaused = false;
    // HandleTouches compares this with the current frame, and skips the frame in which play
    // resumes.
    resumedFrame_ = Time::frameCount();
    Time::SetTimeScale(1);
}

void LevelManager::OnGoToUITutorial() { Show(nonDiegeticTutorialPanel, true); }

bool LevelManager::HasToShowTutorial(int32_t level) const { return tutorials && tutorials->Find(level) != nullptr; }

// Null when there is no tutorial for the level, so StartLevel asks HasToShowTutorial before it
// dereferences the result.
const Tutorial* LevelManager::GetTutorial(int32_t level) const { return tutorials ? tutorials->Find(level) : nullptr; }

void LevelManager::ShowTutorial(const Tutorial& tutorial) {
    ShowHideTutorialPanel(true);
    platform::GameObject* panel = tutorialPanel.get();
    if (!panel) throw platform::ConfigError("the level controller has no tutorial panel");
    // The balloon goes into the third UI image, index 2. A panel with fewer than three images
    // raises a ConfigError.
    NthUiImage(*panel, 2)->sprite = tutorial.balloon;
}

void LevelManager::ShowHidePauseButton(bool show) { Show(pauseButton, show); }
void LevelManager::ShowHidePausePanel(bool show) { Show(pauseMenuPanel, show); }
void LevelManager::ShowHideHelpButton(bool show) { Show(help, show); }
void LevelManager::ShowHideAreYouSurePanel(bool show) { Show(areYouSure, show); }
void LevelManager::ShowHideTutorialPanel(bool show) { Show(tutorialPanel, show); }

}  // namespace thwackery
