// AudioDecode: a bounds-checked RIFF/WAVE reader, OGG Vorbis through stb_vorbis, and a 16-bit WAV writer.
#include "platform/audio/AudioDecode.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <system_error>
#include <vector>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace platform {

namespace {

constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

bool Fail(std::string* error, const std::string& source, const std::string& what) {
    if (error) *error = source + ": " + what;
    return false;
}

uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

struct WavFormat {
    uint16_t tag = 0;  // 1: integer PCM, 3: IEEE float
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

bool ParseFmt(const uint8_t* p, uint32_t size, WavFormat& fmt, const std::string& source, std::string* error) {
    if (size < 16) return Fail(error, source, "fmt chunk is " + std::to_string(size) + " bytes, needs at least 16");
    fmt.tag = ReadU16(p);
    fmt.channels = ReadU16(p + 2);
    fmt.sampleRate = ReadU32(p + 4);
    fmt.blockAlign = ReadU16(p + 12);
    fmt.bits = ReadU16(p + 14);
    if (fmt.tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID
        if (size < 40) return Fail(error, source, "extensible fmt chunk is " + std::to_string(size) + " bytes, needs 40");
        fmt.tag = ReadU16(p + 24);
    }
    if (fmt.tag != 1 && fmt.tag != 3)
        return Fail(error, source, "WAV encoding " + std::to_string(fmt.tag) + " is not supported (PCM or float only)");
    if (fmt.channels == 0) return Fail(error, source, "fmt chunk says 0 channels");
    if (fmt.channels > 2)
        return Fail(error, source, std::to_string(fmt.channels) + " channels are not supported (mono or stereo only)");
    if (fmt.sampleRate < kMinSampleRate || fmt.sampleRate > kMaxSampleRate)
        return Fail(error, source, "sample rate " + std::to_string(fmt.sampleRate) + " Hz is out of range");
    const bool pcmBits = fmt.tag == 1 && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24);
    const bool floatBits = fmt.tag == 3 && fmt.bits == 32;
    if (!pcmBits && !floatBits)
        return Fail(error, source,
                    std::to_string(fmt.bits) + "-bit " + (fmt.tag == 1 ? "PCM" : "float") + " samples are not supported");
    if (fmt.blockAlign != fmt.channels * (fmt.bits / 8))
        return Fail(error, source,
                    "block size " + std::to_string(fmt.blockAlign) + " does not match " + std::to_string(fmt.channels) +
                        " channels of " + std::to_string(fmt.bits) + " bits");
    return true;
}

float ConvertSample(const uint8_t* p, const WavFormat& fmt) {
    switch (fmt.bits) {
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
        case 24: {
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: {
            const uint32_t bits = ReadU32(p);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
    }
}

std::optional<AudioClipData> DecodeWav(std::span<const uint8_t> bytes, const std::string& source,
                                       std::string* error) {
    if (bytes.size() < 12) {
        Fail(error, source, "WAV header is truncated");
        return std::nullopt;
    }
    const uint8_t* base = bytes.data();
    const std::size_t total = bytes.size();
    WavFormat fmt;
    bool haveFmt = false;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;

    std::size_t at = 12;
    while (at + 8 <= total) {
        const std::string id(reinterpret_cast<const char*>(base + at), 4);
        const uint32_t size = ReadU32(base + at + 4);
        const std::size_t body = at + 8;
        if (size > total - body) {
            Fail(error, source,
                 "chunk '" + id + "' at byte " + std::to_string(at) + " claims " + std::to_string(size) +
                     " bytes but only " + std::to_string(total - body) + " remain");
            return std::nullopt;
        }
        if (id == "fmt ") {
            if (!ParseFmt(base + body, size, fmt, source, error)) return std::nullopt;
            haveFmt = true;
        } else if (id == "data") {
            data = base + body;
            dataSize = size;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    if (!haveFmt) {
        Fail(error, source, "WAV file has no fmt chunk");
        return std::nullopt;
    }
    if (!data) {
        Fail(error, source, "WAV file has no data chunk");
        return std::nullopt;
    }
    const std::size_t frames = dataSize / fmt.blockAlign;
    if (frames == 0) {
        Fail(error, source, "WAV data chunk holds no complete sample frame");
        return std::nullopt;
    }
    if (frames > kMaxAudioFrames) {
        Fail(error, source, "WAV data holds " + std::to_string(frames) + " frames, more than the limit of " +
                                std::to_string(kMaxAudioFrames));
        return std::nullopt;
    }

    AudioClipData clip;
    clip.sampleRate = static_cast<int>(fmt.sampleRate);
    clip.channels = fmt.channels;
    clip.samples.resize(frames * fmt.channels);
    const std::size_t bytesPerSample = fmt.bits / 8;
    for (std::size_t k = 0; k < clip.samples.size(); ++k) clip.samples[k] = ConvertSample(data + k * bytesPerSample, fmt);
    return clip;
}

// Reassembles the second Ogg packet (the Vorbis comment header) and checks that every length in it
// stays inside it. stb_vorbis trusts those lengths, and a wrapped one makes it free garbage or write past
// its comment list. A header that is cut short, or not whole within the first 64 pages, is refused too:
// stb_vorbis would read on into whatever follows. Returns an error text, or empty when the header is
// sound, or the stream breaks off before it, or it is not a comment header (stb_vorbis then refuses the
// stream itself).
std::string CheckVorbisComments(std::span<const uint8_t> bytes) {
    std::vector<uint8_t> packet;
    int packetIndex = 0;
    std::size_t at = 0;
    bool complete = false;
    // Before the comment header begins stb_vorbis refuses a broken stream itself; inside it, it would not.
    auto cut = [&]() -> std::string {
        return packetIndex == 0 ? "" : "OGG comment header is cut short or spans more than 64 pages";
    };
    for (int page = 0; page < 64 && !complete && at + 27 <= bytes.size(); ++page) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) return cut();
        const std::size_t segments = bytes[at + 26];
        std::size_t body = at + 27 + segments;
        if (body > bytes.size()) return cut();
        for (std::size_t k = 0; k < segments && !complete; ++k) {
            const std::size_t lace = bytes[at + 27 + k];
            if (body + lace > bytes.size()) return cut();
            if (packetIndex == 1) packet.insert(packet.end(), bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                                bytes.begin() + static_cast<std::ptrdiff_t>(body + lace));
            body += lace;
            if (lace < 255) complete = ++packetIndex > 1;
        }
        at = body;
    }
    if (!complete) return cut();
    if (packet.size() < 7 || packet[0] != 3 || std::memcmp(packet.data() + 1, "vorbis", 6) != 0) return {};
    std::size_t p = 7;
    auto field = [&](uint32_t& value) {
        if (packet.size() - p < 4) return false;
        value = ReadU32(packet.data() + p);
        p += 4;
        return true;
    };
    uint32_t length = 0, count = 0;
    if (!field(length) || length > packet.size() - p) return "OGG comment header has a vendor string longer than itself";
    p += length;
    if (!field(count) || count > (packet.size() - p) / 4) return "OGG comment header claims more comments than it holds";
    for (uint32_t c = 0; c < count; ++c) {
        if (!field(length) || length > packet.size() - p)
            return "OGG comment " + std::to_string(c + 1) + " is longer than its header";
        p += length;
    }
    return {};
}

std::optional<AudioClipData> DecodeOgg(std::span<const uint8_t> bytes, const std::string& source,
                                       std::string* error) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        Fail(error, source, "OGG file is too large");
        return std::nullopt;
    }
    if (const std::string bad = CheckVorbisComments(bytes); !bad.empty()) {
        Fail(error, source, bad);
        return std::nullopt;
    }
    // No stb_vorbis_alloc arena: its size checks use signed ints that a hostile header can wrap,
    // while malloc simply refuses such a size.
    int vorbisError = 0;
    std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)> vorbis(
        stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr), stb_vorbis_close);
    if (!vorbis) {
        Fail(error, source, "not a readable OGG Vorbis stream (stb_vorbis error " + std::to_string(vorbisError) + ")");
        return std::nullopt;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2) {
        Fail(error, source,
             std::to_string(info.channels) + " channels are not supported (mono or stereo only)");
        return std::nullopt;
    }
    if (info.sample_rate < static_cast<unsigned>(kMinSampleRate) || info.sample_rate > static_cast<unsigned>(kMaxSampleRate)) {
        Fail(error, source, "sample rate " + std::to_string(info.sample_rate) + " Hz is out of range");
        return std::nullopt;
    }

    AudioClipData clip;
    clip.sampleRate = static_cast<int>(info.sample_rate);
    clip.channels = info.channels;
    // The stated length only sizes the first allocation, and no more than the file's size could hold
    // (Vorbis never packs more than a few frames into a byte); decoding stops at the real end.
    const std::size_t stated = std::min<std::size_t>({stb_vorbis_stream_length_in_samples(vorbis.get()),
                                                      kMaxAudioFrames, bytes.size() * 16});
    clip.samples.reserve(stated * static_cast<std::size_t>(info.channels));
    std::vector<float> block(4096u * static_cast<std::size_t>(info.channels));
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(vorbis.get(), info.channels, block.data(),
                                                                 static_cast<int>(block.size()));
        if (got <= 0) break;
        if (clip.frames() + static_cast<std::size_t>(got) > kMaxAudioFrames) {
            Fail(error, source, "OGG stream is longer than the limit of " + std::to_string(kMaxAudioFrames) + " frames");
            return std::nullopt;
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels); ++k)
            clip.samples.push_back(std::clamp(block[k], -1.0f, 1.0f));
    }
    if (clip.samples.empty()) {
        Fail(error, source, "OGG stream holds no samples");
        return std::nullopt;
    }
    return clip;
}

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(tag[k]));
}

}  // namespace

std::optional<AudioClipData> DecodeAudioBytes(std::span<const uint8_t> bytes, const std::string& source,
                                              std::string* error) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(bytes, source, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, source, error);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        Fail(error, source, "RIFF file is not a WAVE file or its header is truncated");
    else
        Fail(error, source, "not a WAV or OGG file (unknown first bytes)");
    return std::nullopt;
}

std::optional<AudioClipData> DecodeAudioFile(const std::filesystem::path& path, std::string* error) {
    const std::string source = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail(error, source, "cannot read: " + ec.message());
        return std::nullopt;
    }
    if (size > kMaxAudioFileBytes) {
        Fail(error, source, "file is " + std::to_string(size) + " bytes, more than the limit of " +
                                std::to_string(kMaxAudioFileBytes));
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Fail(error, source, "cannot read the file");
        return std::nullopt;
    }
    return DecodeAudioBytes(bytes, source, error);
}

bool WriteWav16(const std::filesystem::path& path, const AudioClipData& clip, std::string* error) {
    const std::string source = path.string();
    if (clip.channels < 1 || clip.channels > 2)
        return Fail(error, source, "cannot write a clip of " + std::to_string(clip.channels) + " channels");
    if (clip.sampleRate < kMinSampleRate || clip.sampleRate > kMaxSampleRate)
        return Fail(error, source, "cannot write a clip at " + std::to_string(clip.sampleRate) + " Hz");
    const std::size_t frames = clip.frames();
    const uint64_t dataBytes = static_cast<uint64_t>(frames) * static_cast<uint64_t>(clip.channels) * 2u;
    if (dataBytes > UINT32_MAX - 44u) return Fail(error, source, "clip is too long for a WAV file");

    const auto channels = static_cast<uint16_t>(clip.channels);
    const auto rate = static_cast<uint32_t>(clip.sampleRate);
    std::vector<uint8_t> out;
    out.reserve(44 + static_cast<std::size_t>(dataBytes));
    PutTag(out, "RIFF");
    PutU32(out, static_cast<uint32_t>(36 + dataBytes));
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, channels);
    PutU32(out, rate);
    PutU32(out, rate * channels * 2u);
    PutU16(out, static_cast<uint16_t>(channels * 2u));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, static_cast<uint32_t>(dataBytes));
    for (std::size_t k = 0; k < frames * channels; ++k) {
        // The decoder's scale (1/32768) inverted, so a round trip only rounds; +1 lands on 32767.
        const float x = std::isfinite(clip.samples[k]) ? std::clamp(clip.samples[k], -1.0f, 1.0f) : 0.0f;
        const long v = std::clamp(std::lround(x * 32768.0f), -32768L, 32767L);
        PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, source, "cannot open for writing");
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) return Fail(error, source, "write failed");
    return true;
}

}  // namespace platform
