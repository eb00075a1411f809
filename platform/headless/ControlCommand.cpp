/*
 * Turns one line of control text into a ControlCommand or a failure with a message. The first word
 * picks the kind, its branch reads the operands that kind takes, and one shared check at the end
 * refuses leftover words. Optional operands that are left out keep the struct's defaults.
 */
#include "platform/headless/ControlCommand.h"

#include "platform/headless/InputScript.h"
#include "platform/headless/LineWords.h"

namespace platform {

Result<ControlCommand> ControlCommand::Parse(std::string_view line) {
    auto fail = [](const std::string& why) { return Failure(why); };
    ControlCommand out;
    LineWords words(line);
    std::string_view verb, a, b;
    if (!words.Next(verb)) return out;
    if (verb == "frames" || verb == "advance") {
        out.kind = Kind::Frames;
        // No word leaves frames at 1, and 0 is accepted; only a word that is present and refused
        // by Whole is an error.
        if (words.Next(a) && !LineWords::Whole(a, 0, InputScript::kMaxFrame, out.frames))
            return fail(std::string(verb) + " takes a whole number from 0 to " + std::to_string(InputScript::kMaxFrame) + ", got " +
                        std::string(a));
    } else if (verb == "touch") {
        out.kind = Kind::Touch;
        if (!words.Next(a) || !words.Next(b) || !LineWords::Finite(a, out.x) || !LineWords::Finite(b, out.y))
            return fail("touch needs x y");
    } else if (verb == "tap") {
        out.kind = Kind::Tap;
        out.path = words.Rest();  // paths may hold blanks
        if (out.path.empty()) return fail("tap needs an object path");
    } else if (verb == "back") {
        out.kind = Kind::Back;
    } else if (verb == "pause") {
        out.kind = Kind::Pause;
    } else if (verb == "resume") {
        out.kind = Kind::Resume;
    } else if (verb == "quit") {
        out.kind = Kind::Quit;
    } else if (verb == "bot") {
        out.kind = Kind::Bot;
        if (words.Next(a)) {
            if (a == "off") out.botOn = false;
            else if (float skill = 0; LineWords::Finite(a, skill) && skill >= 0 && skill <= 1)
                out.skill = skill;
            else
                return fail("bot takes a skill from 0 to 1 or off, got " + std::string(a));
        }
    } else if (verb == "dump") {
        out.kind = Kind::Dump;
    } else if (verb == "log") {
        out.kind = Kind::Log;
    } else {
        return fail("unknown command " + std::string(verb));
    }
    // Every recognised verb comes through here, so "pause now" fails instead of running as
    // "pause".
    if (words.Next(a)) return fail(std::string(verb) + ": unexpected \"" + std::string(a) + "\"");
    return out;
}

}  // namespace platform
