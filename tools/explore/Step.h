// Step: one thing the explorer does to the game, as a line a run prints before doing it and --replay reads:
//   tap PATH        a touch at the centre of a UI object (a button the screen shows)
//   touch X Y       a touch anywhere (screen pixels, origin bottom left)
//   back            the system back key
//   away N          the app goes to the background for N frames, then comes back
//   wait N          N frames with no input
//   bot SKILL       the bot starts playing at that skill (0..1); "bot off" stops it
//   play N          the bot at full skill until the scene changes, at most N frames, then it stops
//   idle N          no input until the scene changes, at most N frames
//   settle          frames until the screen's buttons have stayed the same for a second (at most six)
#pragma once
#include <string>

#include "platform/core/Result.h"

namespace explore {

struct Step {
    enum class Kind { Tap, Touch, Back, Away, Wait, Bot, BotOff, Play, Idle, Settle };
    Kind kind = Kind::Wait;
    std::string path;       // Tap
    float x = 0, y = 0;     // Touch
    long frames = 1;        // Away, Wait, Play, Idle
    float skill = 0.8f;     // Bot

    static Step Just(Kind kind) {
        Step s;
        s.kind = kind;
        return s;
    }
    static Step Tap(std::string path) {
        Step s = Just(Kind::Tap);
        s.path = std::move(path);
        return s;
    }
    static Step Touch(float x, float y) {
        Step s = Just(Kind::Touch);
        s.x = x;
        s.y = y;
        return s;
    }
    static Step Of(Kind kind, long frames) {
        Step s = Just(kind);
        s.frames = frames;
        return s;
    }
    static Step Bot(float skill) {
        Step s = Just(Kind::Bot);
        s.skill = skill;
        return s;
    }
};

std::string Format(const Step& step);
// A failure saying what is wrong for a line that is not a step.
platform::Result<Step> Parse(const std::string& line);

}  // namespace explore
