// EngineTypes: registers the engine's own component types with the content registry.
#pragma once

namespace platform {
void RegisterEngineTypes();
}
