/*
 * Reads a script line by line into a map from frame number to that frame's events, which EventsAt
 * later looks up. Each line loses its comment, then must give a frame number, a verb, the verb's
 * operands and nothing more before Add stores it. Parsing stops at the first bad line, but events
 * from earlier lines stay stored. A second Parse adds to what is there, since nothing is cleared.
 */
#include "platform/headless/InputScript.h"

#include <string_view>

#include "platform/headless/LineReader.h"
#include "platform/headless/LineWords.h"

namespace platform {

Status InputScript::Parse(std::istream& in) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        return Failure("input script line " + std::to_string(number) + ": " + why + ": " + QuoteForMessage(line));
    };
    for (LineRead got; (got = ReadLine(in, line)) != LineRead::End;) {
        ++number;
        // The failed read has been counted already, which is why the message after the loop names
        // number - 1.
        if (got == LineRead::Error) break;
        if (got == LineRead::TooLong) return fail("longer than " + std::to_string(kMaxLineBytes) + " bytes");
        // Without a '#', find gives npos and substr keeps the whole line. The cut comes before the
        // words are split, so a tap path cannot contain '#'.
        LineWords words(std::string_view(line).substr(0, line.find('#')));
        std::string_view first, verb;
        if (!words.Next(first)) continue;
        uint64_t frame = 0;
        // The full 64-bit range is allowed here so that 0 or 10000001 still reads as a number and
        // meets the range check below. A refused word made only of digits and signs, such as one
        // too big for 64 bits, gets the same range message.
        if (!LineWords::Whole(first, 0, UINT64_MAX, frame)) {
            if (first.find_first_not_of("-+0123456789") != std::string_view::npos) return fail("expected a frame number first");
            return fail("frame " + std::string(first) + " is out of range (frames run from 1 to " + std::to_string(kMaxFrame) + ")");
        }
        if (frame < 1 || frame > kMaxFrame)
            return fail("frame " + std::string(first) + " is out of range (frames run from 1 to " + std::to_string(kMaxFrame) + ")");
        if (!words.Next(verb)) return fail("expected an event after the frame number");
        ScriptEvent e;
        e.line = number;
        std::string_view a, b, c;
        if (verb == "touch") {
            e.kind = ScriptEvent::Kind::Touch;
            if (!words.Next(a) || !words.Next(b) || !LineWords::Finite(a, e.x) || !LineWords::Finite(b, e.y))
                return fail("touch needs x y");
        } else if (verb == "down" || verb == "move" || verb == "up") {
            e.kind = verb == "down" ? ScriptEvent::Kind::Down : verb == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Up;
            if (!words.Next(a) || !words.Next(b) || !words.Next(c) || !LineWords::Finger(a, e.finger) || !LineWords::Finite(b, e.x) ||
                !LineWords::Finite(c, e.y))
                return fail(std::string(verb) + " needs finger x y");
        } else if (verb == "tap") {
            e.kind = ScriptEvent::Kind::Tap;
            e.path = words.Rest();  // paths may hold blanks
            if (e.path.empty()) return fail("tap needs an object path");
        } else if (verb == "back") {
            e.kind = ScriptEvent::Kind::Back;
        } else if (verb == "pause") {
            e.kind = ScriptEvent::Kind::Pause;
        } else if (verb == "resume") {
            e.kind = ScriptEvent::Kind::Resume;
        } else if (verb == "quit") {
            e.kind = ScriptEvent::Kind::Quit;
        } else {
            return fail("unknown event \"" + std::string(verb) + "\"");
        }
        std::string_view extra;
        if (words.Next(extra)) return fail("unexpected \"" + std::string(extra) + "\"");
        Add(frame, std::move(e));
    }
    if (in.bad()) return Failure("input script: read error after line " + std::to_string(number - 1));
    return Status::Ok();
}

// Gives nullptr, not an empty list, for a frame without events. The pointer leads into the map, so
// it must not outlive the script.
const std::vector<ScriptEvent>* InputScript::EventsAt(uint64_t frame) const {
    auto it = events_.find(frame);
    return it == events_.end() ? nullptr : &it->second;
}

}  // namespace platform
