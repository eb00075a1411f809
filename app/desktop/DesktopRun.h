// DesktopRun: a run in a window: the SDL2 + GL ES 2 back end, its audio device and the desktop's system
// services (clipboard, the system's opener), with the bot when asked. Linked only into the game itself.
#pragma once
#include <functional>

#include "app/GameSession.h"
#include "app/Options.h"

namespace thwackery {
int RunDesktop(GameSession& session, const Options& options, const std::function<int()>& openContent);
}
