// ContentSandbox: a scratch content folder for the content fuzzers. The shipped settings, scenes, templates
// and animators are linked in file by file, every shipped sound is stood in for by a one-frame WAV of the
// same name (the fuzzers exercise the JSON, not the decoder), and the shipped atlas's sprites are copied in
// without their pages. Each input is written as one more file, "Fuzz", of the folder being fuzzed, and read
// by a fresh Content so that nothing cached from one input changes the next.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "fuzz/ScratchDir.h"
#include "app/GameTypes.h"
#include "platform/render/Atlas.h"
#include "platform/audio/AudioDecode.h"
#include "platform/content/Content.h"

namespace fuzzing {
namespace fs = std::filesystem;

class ContentSandbox {
public:
    static ContentSandbox& Get() {
        static ContentSandbox sandbox;
        return sandbox;
    }

    // Writes the input as folder/Fuzz.json (folder: "settings", "scenes", "templates", "animators").
    void Write(const std::string& folder, const uint8_t* data, size_t size) const {
        std::ofstream out(dir_ / folder / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    // A content reader on the sandbox that knows the shipped sprites.
    std::unique_ptr<platform::Content> Open() const {
        auto content = std::make_unique<platform::Content>(dir_);
        content->MakeCurrent();
        for (const std::string& id : shipped_.ids()) content->atlas().Add(*shipped_.Find(id));
        return content;
    }

private:
    ContentSandbox() : scratch_("thwackery-content-fuzz"), dir_(scratch_.path()) {
        const fs::path shipped = THWACKERY_CONTENT_DIR;
        thwackery::RegisterGameTypes();
        if (const platform::Status loaded = shipped_.Load(shipped / "atlas"); !loaded) Fail(loaded.error());
        for (const char* folder : {"settings", "scenes", "templates", "animators"}) {
            fs::create_directories(dir_ / folder);
            for (const auto& entry : fs::directory_iterator(shipped / folder))
                fs::create_symlink(entry.path(), dir_ / folder / entry.path().filename());
        }
        platform::AudioClipData silence;
        silence.samples = {0.0f};
        for (const auto& entry : fs::recursive_directory_iterator(shipped / "audio")) {
            if (!entry.is_regular_file()) continue;
            fs::path rel = fs::relative(entry.path(), shipped / "audio");
            rel.replace_extension(".wav");
            fs::create_directories((dir_ / "audio" / rel).parent_path());
            if (const platform::Status written = platform::WriteWav16(dir_ / "audio" / rel, silence); !written)
                Fail(written.error());
        }
    }
    [[noreturn]] static void Fail(const std::string& why) {
        std::fprintf(stderr, "content sandbox: %s\n", why.c_str());
        std::abort();
    }

    ScratchDir scratch_;
    fs::path dir_;
    platform::Atlas shipped_;
};

}  // namespace fuzzing
