// Runner: the app's flags and modes (desktop, headless, control, bot, content check, progress report).
#pragma once

namespace thwackery {
int RunApp(int argc, char** argv);
}
