// HeadlessRun: a run on the headless back end: an input script, or the control protocol on standard input
// (see ControlSession), with the bot when asked; the scene dump at the end.
#pragma once
#include "app/GameSession.h"
#include "app/Options.h"

namespace thwackery {
int RunHeadless(GameSession& session, const Options& options);
}
