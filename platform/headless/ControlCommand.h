// ControlCommand: one line of the headless control protocol (--control), read strictly: a bad word or a
// number out of range is an error message, never a wrap or an endless run.
//
//   frames N | advance N   run N frames (N from 0 to InputScript::kMaxFrame; 1 when left out)
//   touch X Y              a touch on the next frame, lifting on the one after
//   tap PATH               a touch at the centre of that UI object
//   back                   the back key on the next frame
//   pause | resume         the app goes to the background / comes back, on the next frame
//   quit                   the user closes the app: the next frame runs and the run ends
//   bot [SKILL | off]      the bot plays from the next frame at SKILL 0..1 (its default when left out), or stops
//   dump                   the scene as one JSON line
//   log                    the log lines since the last ask, then "end"
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

struct ControlCommand {
    enum class Kind { None, Frames, Touch, Tap, Back, Pause, Resume, Quit, Bot, Dump, Log };
    Kind kind = Kind::None;  // None: a blank line, answered with nothing
    uint64_t frames = 1;     // Frames
    float x = 0, y = 0;      // Touch
    std::string path;        // Tap
    bool botOn = true;       // Bot: false for "bot off"
    std::optional<float> skill;  // Bot: none for the bot's default

    // Reads one line; a failure with a message (without the "error " of the answer) when it is malformed.
    static Result<ControlCommand> Parse(std::string_view line);
};

}  // namespace platform
