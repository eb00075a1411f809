// GameTypes: registers the engine's component types and every subsystem's, once per process.
#pragma once

namespace thwackery {
void RegisterGameTypes();
}
