/*
 * Drives a headless run from text commands: the back end calls Feed, which carries out commands
 * until one calls for a frame and writes the answers to the output stream. A frames command leaves
 * a countdown and a pending answer, settled by later Feed calls, or by Ended when the run stops
 * early. Log lines gather meanwhile in a bounded queue until a log command prints them.
 */
#include "app/ControlSession.h"

#include <iostream>

#include "platform/core/Debug.h"
#include "platform/content/SceneDump.h"
#include "platform/headless/ControlCommand.h"
#include "platform/headless/LineReader.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
using platform::ControlCommand;
using platform::LineRead;
using platform::ReadLine;

ControlSession::ControlSession(platform::World& world, platform::HeadlessBackend& backend, std::istream& in, std::ostream& out,
                               uint64_t botSeed)
    : world_(world), backend_(backend), in_(in), out_(out), botSeed_(botSeed) {
    // The sink holds this, so it must not outlive the object: the destructor removes it. The new
    // line goes in before the oldest is cut, so with 10,000 lines kept, the next one pushes out
    // the first and dropped_ becomes 1.
    sink_ = platform::Debug::AddSink([this](platform::LogLevel, const std::string& line) {
        pending_.push_back(line);
        if (pending_.size() > kMaxPendingLog) {
            pending_.pop_front();
            ++dropped_;
        }
    });
}

ControlSession::~ControlSession() { platform::Debug::RemoveSink(sink_); }

// Replaces a playing bot outright; the new one starts again from the same seed.
void ControlSession::SetBot(float skill) { bot_ = std::make_unique<Bot>(skill, botSeed_); }

// std::endl flushes, so a client that waits for the answer before its next command is not left
// hanging.
void ControlSession::Answer(const std::string& line) { out_ << line << std::endl; }

void ControlSession::AnswerFrames() {
    answerDue_ = false;
    Answer("ok frame " + std::to_string(world_.time().frameCount));
}

bool ControlSession::Feed() {
    // With "frames 3" the command sets framesLeft_ to 2 and lets the first frame run; the next two
    // calls count down to 0 and let the others run; the call after those answers and reads on.
    if (framesLeft_ > 0) {
        --framesLeft_;
        return true;
    }
    if (answerDue_) AnswerFrames();  // the last frame asked for has run
    if (!out_) return false;          // the client closed its end
    std::string line;
    for (LineRead got; (got = ReadLine(in_, line)) == LineRead::Line || got == LineRead::TooLong;) {
        ++lines_;
        if (got == LineRead::TooLong) {
            // The rest of such a line could be endless (a device): the session ends here.
            failure_ = "control command line " + std::to_string(lines_) + " is longer than " + std::to_string(platform::kMaxLineBytes) +
                       " bytes: " + platform::QuoteForMessage(line);
            Answer("error " + failure_ + "; no more commands are read");
            return false;
        }
        const platform::Result<ControlCommand> parsed = ControlCommand::Parse(line);
        if (!parsed) {
            // A line that does not parse costs only an error answer; the session goes on with the
            // next line.
            Answer("error " + parsed.error());
            continue;
        }
        const ControlCommand& c = *parsed;
        switch (c.kind) {
            case ControlCommand::Kind::None: break;
            case ControlCommand::Kind::Frames:
                if (c.frames == 0) {
                    // A count of 0 is answered at once: the unsigned framesLeft_ below would wrap
                    // round to a huge number from 0 - 1.
                    AnswerFrames();
                    break;
                }
                framesLeft_ = c.frames - 1;
                answerDue_ = true;
                return true;
            case ControlCommand::Kind::Touch:
                backend_.Touch(c.x, c.y);
                Answer("ok");
                break;
            case ControlCommand::Kind::Tap:
                if (const platform::Status tapped = backend_.Tap(world_, c.path); tapped) Answer("ok");
                else Answer("error " + tapped.error());
                break;
            case ControlCommand::Kind::Back:
                backend_.Back();
                Answer("ok");
                break;
            case ControlCommand::Kind::Pause:
                backend_.Pause();
                Answer("ok");
                break;
            case ControlCommand::Kind::Resume:
                backend_.Resume();
                Answer("ok");
                break;
            case ControlCommand::Kind::Bot:
                if (c.botOn) SetBot(c.skill.value_or(Bot::kDefaultSkill));
                else bot_.reset();
                Answer("ok");
                break;
            case ControlCommand::Kind::Quit:
                backend_.Quit();  // the frame that sees it ends the run
                return true;
            case ControlCommand::Kind::Dump:
                out_ << platform::SceneDump::Write(world_, -1, SceneManagerWithParameters::GetSceneParameters()) << std::flush;
                break;
            case ControlCommand::Kind::Log:
                // Goes ahead of the kept lines, as the dropped ones were older; "end" then marks
                // where the list stops.
                if (dropped_ > 0)
                    out_ << "(" << dropped_ << " earlier log lines dropped: at most " << kMaxPendingLog
                         << " are kept between asks)\n";
                for (auto& l : pending_) out_ << l << "\n";
                pending_.clear();
                dropped_ = 0;
                Answer("end");
                break;
        }
        // A client that closed its end reads no more answers: the session ends as at the end of its input.
        if (!out_) return false;
    }
    return false;
}

void ControlSession::Ended() {
    // The number given is the world's own frame count, so a run cut short reports the frame it
    // reached.
    if (answerDue_) AnswerFrames();
}

}  // namespace thwackery
