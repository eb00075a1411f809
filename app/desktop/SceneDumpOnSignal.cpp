#include "app/desktop/SceneDumpOnSignal.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "platform/content/SceneDump.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
namespace {

volatile std::sig_atomic_t asked = 0;  // set by the handler, taken by AfterFrame
struct sigaction previous {};

extern "C" void OnDumpSignal(int) { asked = 1; }

}  // namespace

SceneDumpOnSignal::SceneDumpOnSignal() {
    const char* value = std::getenv("THWACKERY_DUMP_ON_SIGNAL");
    if (value == nullptr || std::strcmp(value, "1") != 0) return;  // exactly 1: nothing else turns it on
    struct sigaction action {};
    action.sa_handler = OnDumpSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;  // a wait in the GL driver or SDL goes on after the handler
    installed_ = sigaction(SIGUSR1, &action, &previous) == 0;
    // Until this line a SIGUSR1 ends the program (its default), so a driver waits for it before signalling.
    if (installed_) std::cerr << "thwackery: SIGUSR1 prints the scene dump" << std::endl;
}

SceneDumpOnSignal::~SceneDumpOnSignal() {
    if (installed_) sigaction(SIGUSR1, &previous, nullptr);
}

void SceneDumpOnSignal::AfterFrame(const platform::World& world) {
    if (!installed_ || asked == 0) return;
    asked = 0;
    // The whole line in one write; the dump ends with its newline.
    std::string line = kPrefix;
    line += platform::SceneDump::Write(world, -1, SceneManagerWithParameters::GetSceneParameters());
    std::cerr << line << std::flush;
}

}  // namespace thwackery
