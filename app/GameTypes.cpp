/*
 * Fills the current registry with the engine's types and then each game subsystem's, taking the
 * presence of LevelManager as the sign that the whole set is already there, so repeated calls do
 * nothing.
 */
#include "app/GameTypes.h"

#include "audio/AudioTypes.h"
#include "frontend/FrontendTypes.h"
#include "level/LevelTypes.h"
#include "platform/content/EngineTypes.h"
#include "platform/content/Registry.h"
#include "progression/ProgressionTypes.h"
#include "services/ServicesTypes.h"

namespace thwackery {

void RegisterGameTypes() {
    if (platform::Registry::Get().Find("LevelManager")) return;  // this context's registry has them already
    platform::RegisterEngineTypes();
    RegisterLevelTypes();
    RegisterFrontendTypes();
    RegisterProgressionTypes();
    RegisterAudioTypes();
    RegisterServicesTypes();
}

}  // namespace thwackery
