// Player: plays steps on the real game, headless: the app's frame loop over the headless back end, the bot
// when a step switches it on, and the checks made as it goes (no exception escaping a component, the
// progress file decoding at every results screen, the run still going). Each step is announced on an output stream before
// it runs, so that a run that dies in it has told what it was doing.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <set>
#include <string>

#include "app/Bot.h"
#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/explore/Step.h"
#include "tools/soak/Watch.h"

namespace explore {

class Player {
public:
    // The session has its content open and its first scene loaded.
    Player(thwackery::GameSession& session, uint64_t seed, std::ostream& announce);

    // Runs the step; false once the run is over (the game quit, or a fault was found: see fault()).
    bool Run(const Step& step);
    // Frames until the screen's buttons have stayed the same for a second, at most six seconds.
    bool Settle();

    thwackery::GameSession& session() { return session_; }
    const std::string& fault() const { return fault_; }
    bool quit() const { return loop_.ended(); }
    bool botPlaying() const { return bot_ != nullptr; }
    uint64_t frames() const { return frames_; }
    // The scenes entered so far.
    const std::set<std::string>& scenes() const { return scenes_; }

private:
    bool Frame();
    bool Frames(long n);
    bool FramesUntilSceneChanges(long most);
    void Check();

    thwackery::GameSession& session_;
    platform::HeadlessBackend backend_;
    thwackery::FrameLoop loop_;
    std::unique_ptr<thwackery::Bot> bot_;
    uint64_t seed_;
    std::ostream& announce_;
    soak::WarningWatch warnings_;
    soak::ProgressWatch progress_;
    std::string scene_;
    std::set<std::string> scenes_;
    std::string fault_;
    std::set<std::string> toldWarnings_;
    std::size_t told_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace explore
