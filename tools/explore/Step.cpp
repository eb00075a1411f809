/*
 * Writes a step as one line of text and reads such a line back. Format and Parse must keep the
 * same words, since the steps a run announces through Format are what a replay gives to Parse.
 */
#include "tools/explore/Step.h"

#include <cstdio>
#include <sstream>

namespace explore {
namespace {
constexpr long kMaxFrames = 10000000;

// Takes 0 to kMaxFrames; a missing, negative or larger count makes Parse refuse the step.
bool Number(std::istringstream& in, long& out) { return static_cast<bool>(in >> out) && out >= 0 && out <= kMaxFrames; }
}  // namespace

std::string Format(const Step& s) {
    char xy[64];
    switch (s.kind) {
        case Step::Kind::Tap: return "tap " + s.path;
        case Step::Kind::Touch:
            std::snprintf(xy, sizeof xy, "touch %.1f %.1f", static_cast<double>(s.x), static_cast<double>(s.y));
            return xy;
        case Step::Kind::Back: return "back";
        case Step::Kind::Away: return "away " + std::to_string(s.frames);
        case Step::Kind::Wait: return "wait " + std::to_string(s.frames);
        case Step::Kind::Bot:
            // RandomStep picks skills in tenths, so two decimals are enough to bring them back.
            std::snprintf(xy, sizeof xy, "bot %.2f", static_cast<double>(s.skill));
            return xy;
        case Step::Kind::BotOff: return "bot off";
        case Step::Kind::Play: return "play " + std::to_string(s.frames);
        case Step::Kind::Idle: return "idle " + std::to_string(s.frames);
        case Step::Kind::Settle: return "settle";
    }
    return "?";
}

platform::Result<Step> Parse(const std::string& line) {
    static const struct {
        const char* word;
        Step::Kind kind;
    } kCounted[] = {{"away", Step::Kind::Away}, {"wait", Step::Kind::Wait}, {"play", Step::Kind::Play}, {"idle", Step::Kind::Idle}};
    std::istringstream in(line);
    std::string word;
    in >> word;
    Step step;
    // Stays false for a word that no branch knows, which leads to the failure at the end.
    bool ok = false;
    if (word == "tap") {
        step.kind = Step::Kind::Tap;
        // Takes the rest of the line after the blanks, so a path may contain spaces.
        std::getline(in >> std::ws, step.path);
        ok = !step.path.empty();
    } else if (word == "touch") {
        step.kind = Step::Kind::Touch;
        ok = static_cast<bool>(in >> step.x >> step.y);
    } else if (word == "back" || word == "settle") {
        step.kind = word == "back" ? Step::Kind::Back : Step::Kind::Settle;
        ok = true;
    } else if (word == "bot") {
        // Read as a word first, because it may be "off"; a bare "bot" leaves it empty and is
        // refused.
        std::string skill;
        in >> skill;
        step.kind = skill == "off" ? Step::Kind::BotOff : Step::Kind::Bot;
        std::istringstream s(skill);
        ok = skill == "off" || (static_cast<bool>(s >> step.skill) && step.skill >= 0 && step.skill <= 1);
    } else {
        // A counted step needs its number: "wait" alone is refused and doesn't fall back on the
        // one frame Step starts with.
        for (const auto& c : kCounted)
            if (word == c.word) {
                step.kind = c.kind;
                ok = Number(in, step.frames);
            }
    }
    if (!ok) return platform::Failure("not a step: \"" + line.substr(0, 80) + "\"");
    return step;
}

}  // namespace explore
