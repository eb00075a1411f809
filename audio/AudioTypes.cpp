#include "audio/AudioTypes.h"

#include "platform/Registry.h"

namespace thwackery {

void RegisterAudioTypes() {
    // The audio components register here as they are added.
}

}  // namespace thwackery
