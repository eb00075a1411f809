/*
 * Runs the game without a window and turns the outcome into an exit code. The script is read
 * first, then the back end, the loop and the first scene are set up. Either a control session or
 * the script then feeds the frames, and a bot may add its taps. The dump comes last, from the
 * world as the run left it.
 */
#include "app/HeadlessRun.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/Bot.h"
#include "app/ControlSession.h"
#include "app/FrameLoop.h"
#include "platform/content/SceneDump.h"
#include "platform/core/Storage.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/headless/InputScript.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
namespace {

// The largest input script read: about a million lines of events.
constexpr std::size_t kMaxScriptBytes = 32u << 20;

// Reads --input; false after saying what is wrong with it.
bool ReadScript(const std::string& file, platform::InputScript& script) {
    std::error_code ec;
    if (std::filesystem::is_directory(file, ec)) {
        std::cerr << "thwackery: --input " << file << " is a folder, not an input script\n";
        return false;
    }
    // symlink_status does not follow a link, so only a name that is absent altogether stops here;
    // a link to a missing target goes on to ReadFile.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        std::cerr << "thwackery: cannot open input script " << file << "\n";
        return false;
    }
    // A regular file of a bounded size only: a FIFO or a device could block the open or never end.
    const auto bytes = platform::Storage::ReadFile(file, kMaxScriptBytes);
    if (!bytes) {
        std::cerr << "thwackery: --input " << bytes.error() << "\n";
        return false;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    if (const platform::Status parsed = script.Parse(in); !parsed) {
        std::cerr << "thwackery: " << file << ": " << parsed.error() << "\n";
        return false;
    }
    return true;
}

bool WriteDump(const std::string& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary);
    out << text;
    // Closing flushes the buffer, so a write that fails only then, as on a full disk, shows in the
    // test below; a failed open shows there too.
    out.close();
    if (out) return true;
    std::cerr << "thwackery: cannot write the dump to " << file << "\n";
    return false;
}

}  // namespace

int RunHeadless(GameSession& s, const Options& o) {
    platform::InputScript script;
    if (!o.inputFile.empty() && !ReadScript(o.inputFile, script)) return 2;

    platform::HeadlessBackend backend(o.dt);
    FrameLoop loop(s.world, backend);
    s.LoadFirstScene(o.scene);

    // Becomes 1 when a script event could not be applied and 2 after an over-long control line. A
    // failed dump returns 2 whatever stands here.
    int code = 0;
    if (o.control) {
        // A client that stops reading must not kill the game mid-run (its analytics and preferences unsaved):
        // the write fails instead, and the session ends.
        std::signal(SIGPIPE, SIG_IGN);
        // The feed and both loop hooks refer to this local, so no frame may run once the block is
        // left.
        ControlSession session(s.world, backend, std::cin, std::cout, o.seed);
        if (o.botSkill) session.SetBot(*o.botSkill);
        backend.SetFeed([&](uint64_t) { return session.Feed(); });
        loop.addInput = [&](platform::RawInput& raw, double dt) {
            // Asked for afresh each frame, because a bot command can replace or remove the bot
            // during the run.
            if (Bot* bot = session.bot()) bot->AddTo(raw, s.world, dt);
        };
        loop.onEnd = [&](bool) { session.Ended(); };
        loop.Run();
        if (!session.failure().empty()) {
            std::cerr << "thwackery: " << session.failure() << "\n";
            code = 2;
        }
    } else {
        std::unique_ptr<Bot> bot;
        if (o.botSkill) bot = std::make_unique<Bot>(*o.botSkill, o.seed);
        // --frames wins even over a longer script, whose later events then go unapplied. Without
        // it, a script ending at frame 100 runs to 600, and one ending at 900 runs to 902.
        const uint64_t frames = o.frames.value_or(std::max<uint64_t>(script.lastFrame() + 2, 600));
        backend.SetFeed([&](uint64_t frame) {
            if (frame > frames) return false;
            if (auto* events = script.EventsAt(frame))
                for (const auto& e : *events) {
                    if (const platform::Status applied = backend.Apply(e, s.world); !applied) {
                        std::cerr << "thwackery: " << o.inputFile << " line " << e.line << ": " << applied.error() << "\n";
                        code = 1;
                    }
                }
            return true;
        });
        loop.addInput = [&](platform::RawInput& raw, double dt) {
            if (bot) bot->AddTo(raw, s.world, dt);
        };
        loop.Run();
    }
    if (!o.dumpFile.empty() &&
        !WriteDump(o.dumpFile, platform::SceneDump::Write(s.world, 1, SceneManagerWithParameters::GetSceneParameters())))
        return 2;
    return code;
}

}  // namespace thwackery
