// SceneDumpOnSignal: with THWACKERY_DUMP_ON_SIGNAL=1 in the environment, SIGUSR1 makes the window print the
// scene as one line of SceneDump JSON on stderr after the frame it arrived in, so a program driving the window
// from outside (tests/window/walk.py) can see where the game is and where its buttons are, as the browser test
// reads the page's scene dump. Without the variable no handler is installed and nothing changes.
#pragma once

namespace platform {
class World;
}

namespace thwackery {

class SceneDumpOnSignal {
public:
    static constexpr const char* kPrefix = "thwackery: scene dump: ";  // starts the printed line

    // Reads the environment; when asked, installs the SIGUSR1 handler and then says so on stderr.
    SceneDumpOnSignal();
    ~SceneDumpOnSignal();  // restores the signal's previous handling
    SceneDumpOnSignal(const SceneDumpOnSignal&) = delete;
    SceneDumpOnSignal& operator=(const SceneDumpOnSignal&) = delete;

    // Between frames: prints the dump when a signal came since the last call (several signals, one dump).
    void AfterFrame(const platform::World& world);

private:
    bool installed_ = false;
};

}  // namespace thwackery
