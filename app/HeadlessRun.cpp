/*
 * Plays the game without a window, either from a script over a set number of frames or from
 * commands read on standard input. Both paths fill a RawInput, pass it through ScriptedInput::Lift
 * and hand it to Step, which runs the world and moves the silent mixer on. Lift must run exactly
 * once a frame, after that frame's script events, because it carries finger lifts from one frame
 * to the next. The script path ends with the optional scene dump.
 */
#include "app/HeadlessRun.h"

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/Bot.h"
#include "platform/core/Debug.h"
#include "platform/content/SceneDump.h"
#include "platform/ui/Ui.h"
#include "platform/headless/InputScript.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
using platform::PointerEvent;
using platform::RawInput;

namespace {
constexpr int kScreenW = 1920, kScreenH = 1080;  // the headless back end's fixed screen

// Turns script events into the frame's raw input; touches and taps lift on the next frame.
class ScriptedInput {
public:
    // Returns false with a message when a tap names no object.
    bool Apply(const platform::ScriptEvent& e, platform::World& world, RawInput& raw, std::string* error) {
        switch (e.kind) {
            case platform::ScriptEvent::Kind::Touch: Tap(e.x, e.y, raw); break;
            case platform::ScriptEvent::Kind::Down: raw.pointers.push_back({PointerEvent::Kind::Down, e.finger, e.x, e.y}); break;
            case platform::ScriptEvent::Kind::Move: raw.pointers.push_back({PointerEvent::Kind::Move, e.finger, e.x, e.y}); break;
            case platform::ScriptEvent::Kind::Up: raw.pointers.push_back({PointerEvent::Kind::Up, e.finger, e.x, e.y}); break;
            case platform::ScriptEvent::Kind::Back: raw.backPressed = true; break;
            case platform::ScriptEvent::Kind::Tap: {
                // Looked up when the event is applied, before the frame runs, so an object that
                // this same frame would create or activate cannot be tapped yet.
                platform::GameObject* o = world.Find(e.path);
                if (!o || !o->activeInHierarchy()) {
                    *error = "tap: no active object " + e.path;
                    return false;
                }
                platform::Rect r = platform::Ui::ScreenRect(*o);
                Tap(r.x + r.w * 0.5f, r.y + r.h * 0.5f, raw);
                break;
            }
        }
        return true;
    }
    // Called once a frame after the frame's events were applied: the taps of the previous frame lift
    // now, and this frame's taps lift on the next one.
    void Lift(RawInput& raw) {
        // A tap made for frame 1 puts its Down in raw and its Up in upcoming_. Frame 1's Lift
        // moves that Up to due_, and frame 2's Lift puts it in front of the new events, so old
        // fingers leave before new ones land.
        raw.pointers.insert(raw.pointers.begin(), due_.begin(), due_.end());
        due_ = std::move(upcoming_);
        // A moved-from vector has no promised contents, so it is emptied explicitly before reuse.
        upcoming_.clear();
    }

private:
    void Tap(float x, float y, RawInput& raw) {
        // A new id for each tap keeps two taps in the same frame apart as two fingers.
        long id = nextFinger_++;
        raw.pointers.push_back({PointerEvent::Kind::Down, id, x, y});
        upcoming_.push_back({PointerEvent::Kind::Up, id, x, y});
    }
    std::vector<PointerEvent> due_;       // lifts of the frame being made
    std::vector<PointerEvent> upcoming_;  // lifts of the frame after it
    long nextFinger_ = 9000;
};

void WriteFile(const std::string& file, const std::string& text) {
    // Binary mode writes line ends as they are on every platform; a file already there is
    // replaced.
    std::ofstream out(file, std::ios::binary);
    out << text;
}

std::string ParametersLine() {
    std::string line = "scene parameters:";
    if (auto* table = SceneManagerWithParameters::GetSceneParameters())
        for (auto& [k, v] : *table) line += " " + k + "=" + v;
    return line;
}

// One frame of the headless loop; false when the run must end (quit, or a scene the game lacks).
bool Step(GameSession& s, RawInput& raw, double dt) {
    // Set for each frame because callers pass a freshly made RawInput.
    raw.screenW = kScreenW;
    raw.screenH = kScreenH;
    try {
        s.world.Frame(raw, dt);
    } catch (const SceneNotBuilt& e) {
        std::cout << "thwackery: " << e.what() << "\n" << ParametersLine() << "\n";
        return false;
    }
    // Moves the sound by the same dt as the world, so the two clocks stay together though nothing
    // is played.
    s.MixSilently(dt);
    return !s.world.quitRequested;
}

int RunControl(GameSession& s, const Options& o) {
    ScriptedInput scripted;
    std::vector<std::string> pending;  // log lines since the last ask
    // The sink writes to a local vector, so it is removed before this function returns.
    int sink = platform::Debug::AddSink([&](platform::LogLevel, const std::string& line) { pending.push_back(line); });
    // Input from touch, tap and back gathers here until frames are asked for; the first of those
    // frames takes it all and the rest get only lifts.
    RawInput next;
    std::string line;
    bool running = true;
    while (running && std::getline(std::cin, line)) {
        std::istringstream words(line);
        std::string cmd;
        words >> cmd;
        if (cmd == "frames" || cmd == "advance") {
            // Stays 1 when the command has no count. A count of zero or less runs nothing, and the
            // reply gives the current frame number.
            long n = 1;
            words >> n;
            for (long i = 0; i < n && running; ++i) {
                RawInput raw = std::move(next);
                next = RawInput{};
                // After a tap, "frames 1" only presses; the lift comes with the frame after that,
                // so "frames 2" makes the whole tap.
                scripted.Lift(raw);
                running = Step(s, raw, o.dt);
            }
            std::cout << "ok frame " << s.world.time().frameCount << std::endl;
        } else if (cmd == "touch") {
            platform::ScriptEvent e;
            if (!(words >> e.x >> e.y)) {
                std::cout << "error touch needs x y" << std::endl;
                continue;
            }
            std::string err;
            scripted.Apply(e, s.world, next, &err);
            std::cout << "ok" << std::endl;
        } else if (cmd == "tap") {
            platform::ScriptEvent e;
            e.kind = platform::ScriptEvent::Kind::Tap;
            // Takes the rest of the line, so object paths may contain spaces; the whitespace
            // before the path is skipped.
            std::getline(words >> std::ws, e.path);
            std::string err;
            if (scripted.Apply(e, s.world, next, &err)) std::cout << "ok" << std::endl;
            else std::cout << "error " << err << std::endl;
        } else if (cmd == "back") {
            next.backPressed = true;
            std::cout << "ok" << std::endl;
        } else if (cmd == "dump") {
            std::cout << platform::SceneDump::Write(s.world, -1, SceneManagerWithParameters::GetSceneParameters()) << std::flush;
        } else if (cmd == "log") {
            for (auto& l : pending) std::cout << l << "\n";
            pending.clear();
            std::cout << "end" << std::endl;
        } else if (cmd == "quit") {
            // Leaves without a reply, and the function still returns 0.
            break;
        } else if (!cmd.empty()) {
            std::cout << "error unknown command " << cmd << std::endl;
        }
    }
    platform::Debug::RemoveSink(sink);
    return 0;
}
}  // namespace

int RunHeadless(GameSession& s, const Options& o) {
    // Done before the mode is chosen, so the first scene is already up when the first command or
    // script event is handled.
    s.LoadFirstScene(o.scene);
    if (o.control) return RunControl(s, o);

    platform::InputScript script;
    if (!o.inputFile.empty()) {
        std::ifstream in(o.inputFile);
        std::string error;
        if (!in) {
            std::cerr << "thwackery: cannot open input script " << o.inputFile << "\n";
            // Code 2 means the script could not be opened or parsed, so no frame ran; code 1 below
            // means that a tap in it found no target.
            return 2;
        }
        if (!script.Parse(in, &error)) {
            std::cerr << "thwackery: " << o.inputFile << ": " << error << "\n";
            return 2;
        }
    }
    std::unique_ptr<Bot> bot;
    if (o.botSkill) bot = std::make_unique<Bot>(*o.botSkill, o.seed);
    // Without --frames, a script whose last event is on frame 700 runs 702 frames, enough for a
    // tap there to lift on 701; one ending on frame 100 runs the minimum of 600.
    const uint64_t frames = o.frames.value_or(std::max<uint64_t>(script.lastFrame() + 2, 600));
    ScriptedInput scripted;
    int code = 0;
    // Frames count from 1, the numbering used to look up the script's events.
    for (uint64_t f = 1; f <= frames; ++f) {
        RawInput raw;
        if (auto* events = script.EventsAt(f))
            for (const auto& e : *events) {
                std::string error;
                if (!scripted.Apply(e, s.world, raw, &error)) {
                    std::cerr << "thwackery: " << o.inputFile << " line " << e.line << ": " << error << "\n";
                    // The failure is remembered for the exit code, but the run goes on with the
                    // remaining events and frames.
                    code = 1;
                }
            }
        if (bot) {
            // The bot decides from the world as the previous frame left it, and its events follow
            // the script's.
            auto taps = bot->Play(s.world, o.dt);
            raw.pointers.insert(raw.pointers.end(), taps.begin(), taps.end());
        }
        scripted.Lift(raw);
        // Stopping early does not change the exit code, and the dump below is still written from
        // the state reached.
        if (!Step(s, raw, o.dt)) break;
    }
    if (!o.dumpFile.empty())
        WriteFile(o.dumpFile, platform::SceneDump::Write(s.world, 1, SceneManagerWithParameters::GetSceneParameters()));
    return code;
}

}  // namespace thwackery
