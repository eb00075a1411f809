// DesktopRun: the desktop back end's frame loop: a window, the GL renderer, the audio device.
#pragma once
#include "app/GameSession.h"
#include "app/Options.h"

namespace thwackery {
int RunDesktop(GameSession& session, const Options& options);
}
