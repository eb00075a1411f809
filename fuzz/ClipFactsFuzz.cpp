// ClipFactsFuzz: libFuzzer target for the clip facts manifest (platform::ParseClipFacts). Besides the
// sanitizers' findings, it aborts when a text over the size bound is accepted, when an accepted entry holds a
// value out of range, or when an accepted manifest does not write back to the very text it was read from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/audio/AudioDecode.h"
#include "platform/audio/ClipFacts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const platform::ClipFactsTable table = platform::ParseClipFacts(text);
    if (table.empty()) return 0;
    if (size > platform::kMaxClipFactsBytes || table.size() > platform::kMaxClipFactsEntries) std::abort();
    for (const auto& [path, f] : table)
        if (f.bytes < 1 || f.bytes > platform::kMaxAudioFileBytes || f.channels < 1 || f.channels > 2 ||
            f.sampleRate < platform::kMinSampleRate || f.sampleRate > platform::kMaxSampleRate || f.statedFrames < 1 ||
            f.statedFrames > platform::kMaxAudioFrames)
            std::abort();
    if (platform::FormatClipFacts(table) != text) std::abort();
    return 0;
}
