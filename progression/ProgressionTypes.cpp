#include "progression/ProgressionTypes.h"

#include "platform/Registry.h"

namespace thwackery {

void RegisterProgressionTypes() {
    // The progression components register here as they are added.
}

}  // namespace thwackery
