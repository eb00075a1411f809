// GameTypes: registers the game's component types and their content-callable operations.
#pragma once

namespace thwackery {
void RegisterGameTypes();
}
