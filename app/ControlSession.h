// ControlSession: the headless control protocol: commands on an input stream, one a line (read by
// platform::ControlCommand), answered on an output stream. It feeds the headless back end frame by frame:
// reading stops while the frames asked for run, and "frames N" is answered after the last of them.
#pragma once
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "app/Bot.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace thwackery {

class ControlSession {
public:
    ControlSession(platform::World& world, platform::HeadlessBackend& backend, std::istream& in, std::ostream& out, uint64_t botSeed);
    ~ControlSession();
    ControlSession(const ControlSession&) = delete;
    ControlSession& operator=(const ControlSession&) = delete;

    // The back end's feed: reads commands until a frame is due; false at the end of the input.
    bool Feed();
    // The run ended (quit, or a scene the game lacks): answers the frames asked for, if any.
    void Ended();
    // The bot (from --bot, or the bot command); null when it does not play.
    Bot* bot() { return bot_.get(); }
    // Why reading ended early (a command line over the length limit); empty when the input simply ended.
    const std::string& failure() const { return failure_; }
    void SetBot(float skill);

private:
    void Answer(const std::string& line);
    void AnswerFrames();

    platform::World& world_;
    platform::HeadlessBackend& backend_;
    std::istream& in_;
    std::ostream& out_;
    uint64_t botSeed_;
    std::unique_ptr<Bot> bot_;
    uint64_t framesLeft_ = 0;   // of the last frames command
    bool answerDue_ = false;    // a frames command runs and is answered after its last frame
    // The log lines since the last ask, at most kMaxPendingLog of them: a client that never asks does not
    // grow the game without bound; the oldest go first and the next answer says how many went.
    static constexpr std::size_t kMaxPendingLog = 10000;
    std::deque<std::string> pending_;
    std::size_t dropped_ = 0;
    int sink_ = 0;
    uint64_t lines_ = 0;        // command lines read
    std::string failure_;
};

}  // namespace thwackery
