#include "platform/headless/InputScript.h"

#include <sstream>

namespace platform {

bool InputScript::Parse(std::istream& in, std::string* error) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        if (error) *error = "input script line " + std::to_string(number) + ": " + why + ": \"" + line + "\"";
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        std::string text = line.substr(0, line.find('#'));
        std::istringstream words(text);
        uint64_t frame = 0;
        std::string verb;
        if (!(words >> frame)) {
            if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
            return fail("expected a frame number first");
        }
        if (!(words >> verb)) return fail("expected an event after the frame number");
        ScriptEvent e;
        e.line = number;
        if (verb == "touch") {
            e.kind = ScriptEvent::Kind::Touch;
            if (!(words >> e.x >> e.y)) return fail("touch needs x y");
        } else if (verb == "down" || verb == "move" || verb == "up") {
            e.kind = verb == "down" ? ScriptEvent::Kind::Down : verb == "move" ? ScriptEvent::Kind::Move : ScriptEvent::Kind::Up;
            if (!(words >> e.finger >> e.x >> e.y)) return fail(verb + " needs finger x y");
        } else if (verb == "tap") {
            e.kind = ScriptEvent::Kind::Tap;
            if (!(words >> e.path)) return fail("tap needs an object path");
            std::string rest;
            if (std::getline(words, rest) && rest.find_first_not_of(" \t\r") != std::string::npos)
                e.path += rest.substr(0, rest.find_last_not_of(" \t\r") + 1);  // paths may hold blanks
        } else if (verb == "back") {
            e.kind = ScriptEvent::Kind::Back;
        } else {
            return fail("unknown event \"" + verb + "\"");
        }
        std::string extra;
        if (e.kind != ScriptEvent::Kind::Tap && (words >> extra)) return fail("unexpected \"" + extra + "\"");
        Add(frame, std::move(e));
    }
    return true;
}

const std::vector<ScriptEvent>* InputScript::EventsAt(uint64_t frame) const {
    auto it = events_.find(frame);
    return it == events_.end() ? nullptr : &it->second;
}

}  // namespace platform
