// HeadlessRun: the headless back end's frame loop: scripted input, the control protocol and the bot.
#pragma once
#include "app/GameSession.h"
#include "app/Options.h"

namespace thwackery {
int RunHeadless(GameSession& session, const Options& options);
}
