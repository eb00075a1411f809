// FrontendTypes: registers the frontend components with the content registry.
#pragma once

namespace thwackery {
void RegisterFrontendTypes();
}
