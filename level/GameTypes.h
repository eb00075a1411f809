// GameTypes: registers every game component type (level play here, the other subsystems through their own
// registration functions) and their content-callable operations.
#pragma once

namespace thwackery {
void RegisterGameTypes();
}
