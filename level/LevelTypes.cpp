/*
 * Makes the play scene's component classes known to the platform's shared registry under string
 * names, together with the few member functions that can be looked up by name. The names are plain
 * strings, so renaming a class or method in C++ leaves its registered name as it was until the
 * string is changed too.
 */
#include "level/LevelTypes.h"

#include "level/CameraShake.h"
#include "level/ComboHelp.h"
#include "level/Dynamite.h"
#include "level/FirstLevelHints.h"
#include "level/FirstTimeTip.h"
#include "level/GloveAfterimage.h"
#include "level/GoldenGlove.h"
#include "level/Grass.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "level/LootGroup.h"
#include "level/PlayBackKey.h"
#include "level/PowerUpManager.h"
#include "level/ReadyGo.h"
#include "level/UITutorial.h"
#include "platform/content/Registry.h"
#include "level/MoleHitFlash.h"

namespace thwackery {

void RegisterLevelTypes() {
    platform::Registry& r = platform::Registry::Get();
    // Method chains on what Add returns, so each method name belongs to the type added in the same
    // statement, and the semicolon closes that type's list.
    r.Add<LevelManager>("LevelManager")
        .Method("ActivateLevel", &LevelManager::ActivateLevel)
        .Method("OnPause", &LevelManager::OnPause)
        .Method("OnResume", &LevelManager::OnResume)
        .Method("OnGoToUITutorial", &LevelManager::OnGoToUITutorial)
        .Method("OnExitLevel", &LevelManager::OnExitLevel)
        .Method("OnRestart", &LevelManager::OnRestart)
        .Method("DynamiteOnPowerUpAction", &LevelManager::DynamiteOnPowerUpAction)
        .Method("GoldenGloveEnableAction", &LevelManager::GoldenGloveEnableAction)
        .Method("GoldenGloveDisableAction", &LevelManager::GoldenGloveDisableAction);
    r.Add<HoleAndMoleBehavior>("HoleAndMoleBehavior");
    r.Add<LootGroup>("LootGroup");
    r.Add<MoleHitFlash>("MoleHitFlash");
    r.Add<GloveAfterimage>("GloveAfterimage");
    r.Add<FirstLevelHints>("FirstLevelHints");
    r.Add<ReadyGo>("ReadyGo");
    r.Add<FirstTimeTip>("FirstTimeTip");
    r.Add<ComboHelp>("ComboHelp");
    r.Add<PowerUpManager>("PowerUpManager");
    // Both operations are virtual in PowerUps, so a call through these member pointers still runs
    // the override of the object's actual class.
    r.Add<GoldenGlove>("GoldenGlove").Method("EnablePowerUp", &GoldenGlove::EnablePowerUp).Method("DisablePowerUp", &GoldenGlove::DisablePowerUp);
    r.Add<Dynamite>("Dynamite").Method("OnPowerUp", &Dynamite::OnPowerUp);
    r.Add<CameraShake>("CameraShake");
    r.Add<Grass>("Grass");
    r.Add<PlayBackKey>("PlayBackKey");
    r.Add<UITutorial>("UITutorial")
        .Method("Begin", &UITutorial::Begin)
        .Method("OnCloseAndNext", &UITutorial::OnCloseAndNext)
        .Method("OnCloseUITutorial", &UITutorial::OnCloseUITutorial);
}

}  // namespace thwackery
