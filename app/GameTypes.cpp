#include "app/GameTypes.h"

#include "audio/AudioTypes.h"
#include "frontend/FrontendTypes.h"
#include "level/LevelTypes.h"
#include "platform/content/EngineTypes.h"
#include "progression/ProgressionTypes.h"
#include "services/ServicesTypes.h"

namespace thwackery {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    platform::RegisterEngineTypes();
    RegisterLevelTypes();
    RegisterFrontendTypes();
    RegisterProgressionTypes();
    RegisterAudioTypes();
    RegisterServicesTypes();
}

}  // namespace thwackery
