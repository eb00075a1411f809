// ProgressionTypes: registers the progression components with the content registry.
#pragma once

namespace thwackery {
void RegisterProgressionTypes();
}
