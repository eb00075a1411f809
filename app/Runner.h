// Runner: the app's flags and modes (window, headless, control, bot, content check, progress report).
#pragma once
#include <functional>

#include "app/GameSession.h"
#include "app/Options.h"

namespace thwackery {

// A run in a window on the back end the program was built with. `openContent` reads and checks the content and
// the scene asked for: 0 when the session is ready, else the exit code, its error printed. The back end calls it
// once before it uses the session, from any one thread (the desktop, while its window opens).
using WindowedRun =
    std::function<int(GameSession& session, const Options& options, const std::function<int()>& openContent)>;

// Every error that reaches it prints one line and gives exit code 2.
int RunApp(int argc, char** argv, const WindowedRun& windowed);

}  // namespace thwackery
