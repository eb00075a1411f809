// ServicesTypes: registers the services components with the content registry.
#pragma once

namespace thwackery {
void RegisterServicesTypes();
}
