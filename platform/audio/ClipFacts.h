// ClipFacts: what the content build found when it decoded each OGG clip in full (the file's size, a hash of its
// bytes, its rate, channels and stated frame count), kept in audio/clips.facts beside the clips. At start-up a
// file whose size and hash match its entry takes its facts from there instead of opening the decoder.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace platform {

inline constexpr const char* kClipFactsFile = "clips.facts";  // under the content's audio folder
// Bounds on what is read: a larger file, or more entries, is not a manifest this build wrote.
inline constexpr std::uintmax_t kMaxClipFactsBytes = 64u * 1024u;
inline constexpr std::size_t kMaxClipFactsEntries = 1024;

struct ClipFacts {
    std::uint64_t bytes = 0;  // the file's size
    std::uint64_t hash = 0;   // ClipHash of the file's bytes
    int sampleRate = 0;
    int channels = 0;
    std::size_t statedFrames = 0;
    bool operator==(const ClipFacts&) const = default;
};

// Keyed by the file's path under the audio folder, e.g. "punch/punch01.ogg".
using ClipFactsTable = std::map<std::string, ClipFacts>;

// 64-bit FNV-1a. It detects a file changed since the build, not a file made to collide: a file that is
// refused here only gets the full check it would have had anyway, so no security rests on it.
std::uint64_t ClipHash(std::span<const std::uint8_t> bytes);

// The manifest as text: a header line, then one line per file "PATH BYTES HASH RATE CHANNELS FRAMES" (hash in
// 16 lower-case hex digits), sorted by path.
std::string FormatClipFacts(const ClipFactsTable& table);
// The table, or an empty one when the text is not exactly such a manifest: any line out of form, a value out
// of range, a path twice or out of order, too many entries.
ClipFactsTable ParseClipFacts(std::string_view text);
// Reads and parses the file; empty when it is missing, not a regular file, larger than the bound or malformed.
ClipFactsTable ReadClipFacts(const std::filesystem::path& file);

}  // namespace platform
