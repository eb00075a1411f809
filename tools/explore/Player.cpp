/*
 * Plays steps by running the game's frame loop over a headless back end. Run announces a step,
 * turns it into back end input or a change of bot, and then runs frames. They all go through
 * Frame, which counts them and has Check look for new scenes, warnings and faults. Once fault_ is
 * set or the loop has ended, Frame refuses to go on, and its false travels up to Run's caller.
 */
#include "tools/explore/Player.h"

#include <ostream>

#include "platform/core/World.h"
#include "tools/explore/Screen.h"

namespace explore {
namespace {
constexpr long kSettleStill = 60, kSettleMost = 360;  // frames: a second still, six seconds at most
// The calls the world's error boundary names in its warning when an exception escapes them.
constexpr const char* kGuardedCalls[] = {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy", "onClick", "routine", "routine condition"};
}

// The input callback keeps this pointer, so a Player must stay where it was built. The scene
// already loaded is announced here because Check tells only of changes.
Player::Player(thwackery::GameSession& session, uint64_t seed, std::ostream& announce)
    : session_(session), loop_(session.world, backend_), seed_(seed), announce_(announce) {
    loop_.addInput = [this](platform::RawInput& raw, double dt) {
        if (bot_) bot_->AddTo(raw, session_.world, dt);
    };
    scene_ = session.world.scenes().activeName();
    scenes_.insert(scene_);
    announce_ << "scene " << scene_ << std::endl;
}

bool Player::Run(const Step& step) {
    // std::endl flushes, so the line is out of the process before the step can crash it.
    announce_ << "step " << Format(step) << std::endl;
    switch (step.kind) {
        case Step::Kind::Tap:
            if (const platform::Status tapped = backend_.Tap(session_.world, step.path); !tapped) {
                fault_ = tapped.error() + " in " + session_.world.scenes().activeName();
                return false;
            }
            return Frame();
        case Step::Kind::Touch: backend_.Touch(step.x, step.y); return Frame();
        case Step::Kind::Back: backend_.Back(); return Frame();
        case Step::Kind::Away:
            backend_.Pause();
            // "away 120" runs 121 frames paused and one more after the return.
            if (!Frames(step.frames + 1)) return false;
            backend_.Resume();
            return Frame();
        case Step::Kind::Wait: return Frames(step.frames);
        case Step::Kind::Bot: bot_ = std::make_unique<thwackery::Bot>(step.skill, seed_); return Frame();
        case Step::Kind::BotOff: bot_.reset(); return Frame();
        case Step::Kind::Play: {
            // Replaces a bot that was already playing, and none is left on afterwards, even when
            // the run ended meanwhile.
            bot_ = std::make_unique<thwackery::Bot>(1.0f, seed_);
            const bool going = FramesUntilSceneChanges(step.frames);
            bot_.reset();
            return going;
        }
        case Step::Kind::Idle: return FramesUntilSceneChanges(step.frames);
        case Step::Kind::Settle: return Settle();
    }
    return true;
}

// Each change of the key starts the count again: if the buttons last change in frame 10, this
// returns after frame 70. Reaching the limit on a screen that keeps changing is no failure, so
// true means only that the run goes on.
bool Player::Settle() {
    std::string key = ScreenKey(session_.world);
    long still = 0;
    for (long i = 0; i < kSettleMost && still < kSettleStill; ++i) {
        if (!Frame()) return false;
        std::string now = ScreenKey(session_.world);
        still = now == key ? still + 1 : 0;
        key = std::move(now);
    }
    return true;
}

bool Player::Frames(long n) {
    for (long i = 0; i < n; ++i)
        if (!Frame()) return false;
    return true;
}

bool Player::FramesUntilSceneChanges(long most) {
    // A copy, to compare with the active name as it changes during the frames.
    const std::string scene = session_.world.scenes().activeName();
    for (long i = 0; i < most && session_.world.scenes().activeName() == scene; ++i)
        if (!Frame()) return false;
    return true;
}

bool Player::Frame() {
    if (!fault_.empty() || loop_.ended()) return false;
    // Told before the frame runs, so that a warning raised in it can be dated by firstFrame.
    warnings_.SetFrame(session_.world.time().frameCount);
    const bool going = loop_.Frame();
    ++frames_;
    // Done even when the loop says it ended, so a fault in the last frame still counts.
    Check();
    return going && fault_.empty();
}

// An exception that escaped a component is a fault; the game's other warnings are its own handling of a
// problem, told once each. The progress file decodes, and keeps what it had, at every results screen.
void Player::Check() {
    const std::string& scene = session_.world.scenes().activeName();
    if (scene != scene_) {
        scene_ = scene;
        scenes_.insert(scene);
        announce_ << "scene " << scene << std::endl;
        if (scene == "LevelEndsScene")
            if (std::string p = progress_.Check(); !p.empty()) fault_ = p;
    }
    // While the number of warnings equals that of the last look, the list is not walked again.
    if (warnings_.warnings().size() == told_) return;
    for (const auto& [line, seen] : warnings_.warnings()) {
        // The walk covers old warnings too; insert fails for those already announced.
        if (!toldWarnings_.insert(line).second) continue;
        announce_ << "warning " << line << std::endl;
        // A warning holding " (Update): " or another guarded name in that form ends the run.
        // Others are only announced, and the first fault found is the one kept.
        for (const char* call : kGuardedCalls)
            if (fault_.empty() && line.find(std::string(" (") + call + "): ") != std::string::npos)
                fault_ = "an exception escaped a component at frame " + std::to_string(seen.firstFrame) + ": " + line;
    }
    told_ = warnings_.warnings().size();
}

}  // namespace explore
