// Runner: the app's flags and modes (window, headless, control, bot, content check, progress report).
#pragma once
#include <functional>

#include "app/GameSession.h"
#include "app/Options.h"

namespace thwackery {

// A run in a window on the back end the program was built with.
using WindowedRun = std::function<int(GameSession& session, const Options& options)>;

// Every error that reaches it prints one line and gives exit code 2.
int RunApp(int argc, char** argv, const WindowedRun& windowed);

}  // namespace thwackery
