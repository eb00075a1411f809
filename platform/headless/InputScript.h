// InputScript: the headless back end's scripted input, one event a line, keyed by frame number (from 1).
//
//   120 touch 960 540        a touch that begins there and ends on the next frame
//   130 down 1 300 200       finger 1 goes down   (screen pixels, origin bottom-left)
//   135 move 1 310 205
//   140 up 1 310 205
//   200 tap Canvas/PauseButton   a touch at the centre of that UI object, ending on the next frame
//   300 back                 the back key
//   400 pause                the app goes to the background
//   460 resume               and comes back
//   900 quit                 the user closes the app: the run ends after this frame
//   # a comment; blank lines are ignored
#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Result.h"

namespace platform {

struct ScriptEvent {
    enum class Kind { Touch, Down, Move, Up, Tap, Back, Pause, Resume, Quit };
    Kind kind = Kind::Touch;
    long finger = 0;
    float x = 0, y = 0;
    std::string path;  // Tap
    int line = 0;
};

class InputScript {
public:
    // The last frame a script line or a control command may name or ask for.
    static constexpr uint64_t kMaxFrame = 10'000'000;

    // Parses a script; a failure with a message naming the line on a malformed one.
    Status Parse(std::istream& in);
    void Add(uint64_t frame, ScriptEvent e) { events_[frame].push_back(std::move(e)); }
    const std::vector<ScriptEvent>* EventsAt(uint64_t frame) const;
    uint64_t lastFrame() const { return events_.empty() ? 0 : events_.rbegin()->first; }

private:
    std::map<uint64_t, std::vector<ScriptEvent>> events_;
};

}  // namespace platform
