// BackToLevelGrid: how a screen that cannot go on gives up: it shows a message for a moment, then loads the
// level grid.
#pragma once
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace thwackery {

// How long the message stays before the level grid loads, in seconds of game time.
inline constexpr float kBackToLevelGridSeconds = 2.5f;

// Activates `panel` and puts `message` into its first UI text (a missing panel or text is skipped), then
// loads the level grid kBackToLevelGridSeconds later. Run as a routine of the screen that gives up, so it
// ends with that screen.
platform::Routine ShowMessageThenLevelGrid(platform::Ref<platform::GameObject> panel, std::string message);

}  // namespace thwackery
