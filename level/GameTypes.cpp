/*
 * Fills the platform registry with the component types of the game and the methods that can be
 * called on them by name. Engine types go in first, then the level types, then those of the other
 * subsystems through their own functions.
 */
#include "level/GameTypes.h"

#include "audio/AudioTypes.h"
#include "frontend/FrontendTypes.h"
#include "level/CameraShake.h"
#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "level/Grass.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "level/LootGroup.h"
#include "level/PowerUpManager.h"
#include "platform/content/EngineTypes.h"
#include "platform/content/Registry.h"
#include "progression/ProgressionTypes.h"
#include "services/ServicesTypes.h"

namespace thwackery {

void RegisterGameTypes() {
    // Later calls return at once, so several entry points may call this without registering a type
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    platform::RegisterEngineTypes();
    platform::Registry& r = platform::Registry::Get();
    // The strings are the names used for lookup, separate from the C++ identifiers. Content that
    // refers to a type or method breaks if its string changes, even though the code still
    // compiles.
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
    r.Add<PowerUpManager>("PowerUpManager");
    r.Add<GoldenGlove>("GoldenGlove").Method("EnablePowerUp", &GoldenGlove::EnablePowerUp).Method("DisablePowerUp", &GoldenGlove::DisablePowerUp);
    // OnPowerUp is inherited from PowerUps; the class itself overrides only OnPowerUpMethod.
    r.Add<Dynamite>("Dynamite").Method("OnPowerUp", &Dynamite::OnPowerUp);
    r.Add<CameraShake>("CameraShake");
    r.Add<Grass>("Grass");
    RegisterFrontendTypes();
    RegisterProgressionTypes();
    RegisterAudioTypes();
    RegisterServicesTypes();
}

}  // namespace thwackery
