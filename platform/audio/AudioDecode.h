// AudioDecode: reads WAV and OGG Vorbis files into clips (OGG ones decoded when first played), and writes clips as 16-bit WAV.
#pragma once
#include "platform/audio/AudioClip.h"
#include "platform/audio/ClipFacts.h"
#include "platform/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace platform {

// Largest audio file the decoder reads, and the longest clip it produces (ten minutes at 48 kHz).
inline constexpr std::uintmax_t kMaxAudioFileBytes = 128u * 1024u * 1024u;
inline constexpr std::size_t kMaxAudioFrames = 48000u * 600u;
// The sample rates a clip may have.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

// Decodes a WAV (PCM 8, 16 or 24 bit, or 32-bit float; mono or stereo) or an OGG Vorbis file,
// recognised by its first bytes. The clip's name is left empty for the caller to fill.
// A failure says which file and what is wrong with it.
Result<AudioClipData> DecodeAudioFile(const std::filesystem::path& path);

// Reads an audio file for the game: a WAV, and an OGG Vorbis file shorter than kStreamedSeconds, is decoded now;
// a longer OGG file is checked, its header read and its bytes kept, to be streamed as it plays (ClipStream).
// Fails as DecodeAudioFile.
inline constexpr double kStreamedSeconds = 8.0;
// With deferred given, a short OGG clip is not decoded: it comes back with its header read (rate, channels, the
// frame count stated, no samples yet) and its file bytes go to *deferred, for DecodeAudioBytes when it is needed.
// With checked given too, a clip whose size and hash match it takes its rate, channels and length from it, and
// the decoder is not opened (a streamed clip's headers are still checked); any other file is checked as
// without it.
Result<AudioClipData> LoadAudioFile(const std::filesystem::path& path, std::vector<std::uint8_t>* deferred = nullptr,
                                    const ClipFacts* checked = nullptr);

// The facts of an OGG Vorbis stream after the checks LoadAudioFile makes (headers, format, a stated length).
Result<ClipFacts> ReadOggFacts(std::span<const std::uint8_t> bytes, const std::string& source);
// The file's bytes, within kMaxAudioFileBytes.
Result<std::vector<std::uint8_t>> ReadAudioBytes(const std::filesystem::path& path);

// The same for bytes already in memory; `source` names them in error messages.
Result<AudioClipData> DecodeAudioBytes(std::span<const std::uint8_t> bytes, const std::string& source);

// Writes the clip as a 16-bit PCM WAV file (samples clamped to [-1, 1] and rounded).
Status WriteWav16(const std::filesystem::path& path, const AudioClipData& clip);

}  // namespace platform
