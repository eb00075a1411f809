/*
 * Tells the content registry which front-end component types exist and which of their methods can
 * be reached by name. RegisterFrontendTypes adds each type under a string and chains a Method call
 * for each action it exposes, pairing a string with a member function pointer. Some of the types
 * come from the audio, level and progression folders and are registered here with the rest.
 */
#include "frontend/FrontendTypes.h"

#include "audio/SettingsPanel.h"
#include "frontend/ConfirmDialog.h"
#include "frontend/DontDestroyAndKeepSingleInstance.h"
#include "frontend/IntroManager.h"
#include "frontend/MainCanvas.h"
#include "frontend/PanelAnimator.h"
#include "frontend/PanelSwitch.h"
#include "frontend/Parallaxer.h"
#include "level/PlayBackKey.h"
#include "frontend/QuitAppHandler.h"
#include "progression/RateUsDialog.h"
#include "frontend/SafeArea.h"
#include "frontend/StartGameController.h"
#include "frontend/TestSceneManager.h"
#include "level/UITutorial.h"
#include "platform/content/Registry.h"

namespace thwackery {

// The strings are separate from the C++ names: renaming a class or method in code leaves its
// registered name as it was, while editing a string changes the name the registry knows.
void RegisterFrontendTypes() {
    platform::Registry& r = platform::Registry::Get();
    r.Add<PanelAnimator>("PanelAnimator").Method("StartAnimIn", &PanelAnimator::StartAnimIn).Method("StartAnimOut", &PanelAnimator::StartAnimOut);
    r.Add<ConfirmDialog>("ConfirmDialog").Method("ClearEventHandlers", &ConfirmDialog::ClearEventHandlers);
    r.Add<RateUsDialog>("RateUsDialog").Method("ClearEventHandlers", &RateUsDialog::ClearEventHandlers);
    // Types added without Method are registered too, but expose no action by name here.
    r.Add<QuitAppHandler>("QuitAppHandler");
    r.Add<SafeArea>("SafeArea");
    r.Add<MainCanvas>("MainCanvas");
    r.Add<DontDestroyAndKeepSingleInstance>("DontDestroyAndKeepSingleInstance");
    r.Add<TestSceneManager>("TestSceneManager");
    r.Add<Parallaxer>("Parallaxer");
    r.Add<StartGameController>("StartGameController")
        .Method("OnStartGame", &StartGameController::OnStartGame)
        .Method("OnShare", &StartGameController::OnShare);
    // Both actions cut a running step short: NextStep goes on to the following one, SkipTutorial
    // straight to the title.
    r.Add<IntroManager>("IntroManager").Method("NextStep", &IntroManager::NextStep).Method("SkipTutorial", &IntroManager::SkipTutorial);
    r.Add<PlayBackKey>("PlayBackKey");
    r.Add<PanelSwitch>("PanelSwitch").Method("Show", &PanelSwitch::Show).Method("Hide", &PanelSwitch::Hide);
    // The settings panel (audio) and the pause menu's help pages (level) are front-end screens too.
    r.Add<SettingsPanel>("SettingsPanel")
        .Method("OnToggleSfx", &SettingsPanel::OnToggleSfx)
        .Method("OnToggleMusic", &SettingsPanel::OnToggleMusic)
        .Method("OnResume", &SettingsPanel::OnResume)
        .Method("OnRestart", &SettingsPanel::OnRestart)
        .Method("OnExitLevel", &SettingsPanel::OnExitLevel)
        .Method("OnGoToUITutorial", &SettingsPanel::OnGoToUITutorial);
    r.Add<UITutorial>("UITutorial")
        .Method("Begin", &UITutorial::Begin)
        .Method("OnCloseAndNext", &UITutorial::OnCloseAndNext)
        .Method("OnCloseUITutorial", &UITutorial::OnCloseUITutorial);
}

}  // namespace thwackery
