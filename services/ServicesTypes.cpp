#include "services/ServicesTypes.h"

#include "platform/Registry.h"

namespace thwackery {

void RegisterServicesTypes() {
    // The services components register here as they are added.
}

}  // namespace thwackery
