// LevelTypes: registers the play scene's component types and their content-callable operations.
#pragma once

namespace thwackery {
void RegisterLevelTypes();
}
