// thwackery_clip_facts: decodes every OGG clip under an audio folder in full and writes their facts (size,
// hash, rate, channels, stated frames) to AUDIO_DIR/clips.facts, for start-up to trust them.
// Usage: thwackery_clip_facts AUDIO_DIR   (fails, writing nothing, when a clip does not decode)
#include "platform/audio/AudioDecode.h"
#include "platform/audio/ClipFacts.h"
#include "platform/core/Context.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    platform::Context context;  // everything process-wide lives in it until the program ends
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s AUDIO_DIR\n", argv[0]);
        return 2;
    }
    const fs::path dir = argv[1];
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".ogg") files.push_back(it->path());
    if (ec) {
        std::fprintf(stderr, "thwackery_clip_facts: %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(files.begin(), files.end());

    platform::ClipFactsTable table;
    for (const fs::path& file : files) {
        const auto bytes = platform::ReadAudioBytes(file);
        if (!bytes) {
            std::fprintf(stderr, "thwackery_clip_facts: %s\n", bytes.error().c_str());
            return 1;
        }
        auto facts = platform::ReadOggFacts(*bytes, file.string());
        if (!facts) {
            std::fprintf(stderr, "thwackery_clip_facts: %s\n", facts.error().c_str());
            return 1;
        }
        // Decoded to the end, as the game's content check does, so that only clips that play are trusted.
        if (const auto decoded = platform::DecodeAudioBytes(*bytes, file.string()); !decoded) {
            std::fprintf(stderr, "thwackery_clip_facts: %s\n", decoded.error().c_str());
            return 1;
        }
        facts->hash = platform::ClipHash(*bytes);
        table[file.lexically_relative(dir).generic_string()] = *facts;
    }
    if (table.size() > platform::kMaxClipFactsEntries) {
        std::fprintf(stderr, "thwackery_clip_facts: %zu clips, more than a manifest holds\n", table.size());
        return 1;
    }
    const std::string text = platform::FormatClipFacts(table);
    const fs::path out = dir / platform::kClipFactsFile;
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    if (!file) {
        std::fprintf(stderr, "thwackery_clip_facts: cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%zu clips' facts written to %s\n", table.size(), out.string().c_str());
    return 0;
}
