// AudioDecode: a bounds-checked RIFF/WAVE reader, OGG Vorbis through stb_vorbis, and a 16-bit WAV writer.
#include "platform/audio/AudioDecode.h"

#include "platform/core/WholeFile.h"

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

Failure Fail(const std::string& source, const std::string& what) { return Failure(source + ": " + what); }

// Put together byte by byte, so it works at unaligned addresses and on either byte order: 0x44
// 0xAC gives 0xAC44, which is 44100.
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
// Each byte is widened to unsigned before its shift; as a plain int, a top byte of 0x80 or more
// would be shifted into the sign bit.
uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// The fields of the fmt chunk that the later steps need. ParseFmt has to accept them before
// DecodeWav divides by blockAlign or ConvertSample chooses by bits.
struct WavFormat {
    uint16_t tag = 0;  // 1: integer PCM, 3: IEEE float
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
};

Status ParseFmt(const uint8_t* p, uint32_t size, WavFormat& fmt, const std::string& source) {
    if (size < 16) return Fail(source, "fmt chunk is " + std::to_string(size) + " bytes, needs at least 16");
    fmt.tag = ReadU16(p);
    fmt.channels = ReadU16(p + 2);
    fmt.sampleRate = ReadU32(p + 4);
    fmt.blockAlign = ReadU16(p + 12);
    fmt.bits = ReadU16(p + 14);
    if (fmt.tag == 0xFFFE) {  // WAVE_FORMAT_EXTENSIBLE: the real tag opens the sub-format GUID
        if (size < 40) return Fail(source, "extensible fmt chunk is " + std::to_string(size) + " bytes, needs 40");
        fmt.tag = ReadU16(p + 24);
    }
    if (fmt.tag != 1 && fmt.tag != 3)
        return Fail(source, "WAV encoding " + std::to_string(fmt.tag) + " is not supported (PCM or float only)");
    if (fmt.channels == 0) return Fail(source, "fmt chunk says 0 channels");
    if (fmt.channels > 2)
        return Fail(source, std::to_string(fmt.channels) + " channels are not supported (mono or stereo only)");
    if (fmt.sampleRate < kMinSampleRate || fmt.sampleRate > kMaxSampleRate)
        return Fail(source, "sample rate " + std::to_string(fmt.sampleRate) + " Hz is out of range");
    const bool pcmBits = fmt.tag == 1 && (fmt.bits == 8 || fmt.bits == 16 || fmt.bits == 24);
    const bool floatBits = fmt.tag == 3 && fmt.bits == 32;
    if (!pcmBits && !floatBits)
        return Fail(source,
                    std::to_string(fmt.bits) + "-bit " + (fmt.tag == 1 ? "PCM" : "float") + " samples are not supported");
    if (fmt.blockAlign != fmt.channels * (fmt.bits / 8))
        return Fail(source,
                    "block size " + std::to_string(fmt.blockAlign) + " does not match " + std::to_string(fmt.channels) +
                        " channels of " + std::to_string(fmt.bits) + " bits");
    return Status::Ok();
}

// Integers are divided by the size of their most negative value, so they span -1 to just under 1:
// 16-bit -32768 becomes -1 and 32767 about 0.99997. ParseFmt lets no other widths through, so the
// default case is the 32-bit float.
float ConvertSample(const uint8_t* p, const WavFormat& fmt) {
    switch (fmt.bits) {
        // 8-bit WAV samples are unsigned with silence at 128, unlike the wider ones, which are
        // signed.
        case 8: return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16: return static_cast<float>(static_cast<int16_t>(ReadU16(p))) / 32768.0f;
        case 24: {
            int32_t v = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
            // Extends the 24-bit sign by hand: 0xFFFFFF reads as 16777215, has bit 23 set and
            // becomes -1.
            if (v & 0x800000) v -= 0x1000000;
            return static_cast<float>(v) / 8388608.0f;
        }
        default: {
            // memcpy turns the bits into a float without breaking the aliasing rules. NaN and
            // infinity become silence and louder values are clipped, so one odd sample does not
            // cost the whole file; DecodeOgg refuses the stream in that case.
            const uint32_t bits = ReadU32(p);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            return std::isfinite(f) ? std::clamp(f, -1.0f, 1.0f) : 0.0f;
        }
    }
}

Result<AudioClipData> DecodeWav(std::span<const uint8_t> bytes, const std::string& source) {
    if (bytes.size() < 12) {
        return Fail(source, "WAV header is truncated");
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
            return Fail(source,
                 "chunk '" + id + "' at byte " + std::to_string(at) + " claims " + std::to_string(size) +
                     " bytes but only " + std::to_string(total - body) + " remain");
        }
        if (id == "fmt ") {
            if (Status read = ParseFmt(base + body, size, fmt, source); !read) return Failure(read.error());
            haveFmt = true;
        } else if (id == "data") {
            data = base + body;
            dataSize = size;
        }
        at = body + size + (size & 1u);  // chunks are padded to an even length
    }
    if (!haveFmt) {
        return Fail(source, "WAV file has no fmt chunk");
    }
    if (!data) {
        return Fail(source, "WAV file has no data chunk");
    }
    const std::size_t frames = dataSize / fmt.blockAlign;
    if (frames == 0) {
        return Fail(source, "WAV data chunk holds no complete sample frame");
    }
    if (frames > kMaxAudioFrames) {
        return Fail(source, "WAV data holds " + std::to_string(frames) + " frames, more than the limit of " +
                                std::to_string(kMaxAudioFrames));
    }

    AudioClipData clip;
    clip.sampleRate = static_cast<int>(fmt.sampleRate);
    clip.channels = fmt.channels;
    clip.samples.resize(frames * fmt.channels);
    const std::size_t bytesPerSample = fmt.bits / 8;
    for (std::size_t k = 0; k < clip.samples.size(); ++k) clip.samples[k] = ConvertSample(data + k * bytesPerSample, fmt);
    return clip;
}

// The Vorbis headers are checked here before stb_vorbis sees them: it trusts the lengths and counts in
// them, allocates by them before reading what they describe, leaks on some of its own error paths and
// wraps a product of two of them into a small buffer that it then overruns. Everything it would size
// from the headers is bounded here, far above what any encoder writes.
constexpr std::size_t kMaxHeaderPages = 4096;
constexpr uint32_t kMaxCodebookEntries = 1u << 16;           // per codebook (encoders stay below a few thousand)
constexpr uint64_t kMaxCodebookValues = 1u << 20;            // entries x dimensions, per codebook
constexpr uint64_t kMaxAllCodebookEntries = 1u << 20;        // all codebooks together
constexpr uint64_t kMaxAllCodebookValues = 1u << 22;         // all codebooks together
constexpr uint32_t kMaxCodeLength = 30;                      // bits of a Huffman code

// The first three packets of the stream (identification, comments, setup), or an error text.
std::string HeaderPackets(std::span<const uint8_t> bytes, std::vector<uint8_t> (&packets)[3]) {
    // An Ogg page lists the lengths of its segments, each up to 255 bytes, and then holds their
    // bytes. A packet is a run of segments and may continue on the next page, so packetIndex and
    // the bytes gathered so far carry over from page to page.
    std::size_t packetIndex = 0;
    std::size_t at = 0;
    for (std::size_t page = 0; page < kMaxHeaderPages && packetIndex < 3; ++page) {
        // The fixed part of a page header takes 27 bytes; the last of them, read below, counts the
        // segment lengths that follow.
        if (at + 27 > bytes.size() || std::memcmp(bytes.data() + at, "OggS", 4) != 0)
            return "not a readable OGG Vorbis stream: it ends or breaks off before its three headers";
        const std::size_t segments = bytes[at + 26];
        std::size_t body = at + 27 + segments;
        if (body > bytes.size()) return "not a readable OGG Vorbis stream: the page at byte " + std::to_string(at) + " is cut short";
        for (std::size_t k = 0; k < segments && packetIndex < 3; ++k) {
            const std::size_t lace = bytes[at + 27 + k];
            if (body + lace > bytes.size())
                return "not a readable OGG Vorbis stream: the page at byte " + std::to_string(at) + " is cut short";
            packets[packetIndex].insert(packets[packetIndex].end(), bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                        bytes.begin() + static_cast<std::ptrdiff_t>(body + lace));
            body += lace;
            // A length below 255 closes the packet: 600 bytes are laced as 255, 255, 90, and
            // exactly 255 bytes as 255, 0.
            if (lace < 255) ++packetIndex;
        }
        if (packetIndex < 3) at = body;
    }
    // Other failures have returned above, so fewer than three packets here means that the page
    // limit ran out.
    return packetIndex < 3 ? "not a readable OGG Vorbis stream: its headers span more than " + std::to_string(kMaxHeaderPages) + " pages"
                           : "";
}

// A Vorbis header packet opens with its type, 1, 3 or 5, and the letters "vorbis"; its own fields
// start at byte 7.
bool IsHeader(const std::vector<uint8_t>& packet, uint8_t type) {
    return packet.size() >= 7 && packet[0] == type && std::memcmp(packet.data() + 1, "vorbis", 6) == 0;
}

// Reads fields at fixed offsets up to byte 29, which the size test in the first line covers. As
// with the other Check functions, an empty result means that the header passed.
std::string CheckIdentification(const std::vector<uint8_t>& packet) {
    if (!IsHeader(packet, 1) || packet.size() < 30) return "OGG stream does not begin with a Vorbis identification header";
    if (ReadU32(packet.data() + 7) != 0) return "Vorbis version " + std::to_string(ReadU32(packet.data() + 7)) + " is not supported";
    const unsigned channels = packet[11];
    if (channels < 1 || channels > 2) return std::to_string(channels) + " channels are not supported (mono or stereo only)";
    const uint32_t rate = ReadU32(packet.data() + 12);
    if (rate < static_cast<uint32_t>(kMinSampleRate) || rate > static_cast<uint32_t>(kMaxSampleRate))
        return "sample rate " + std::to_string(rate) + " Hz is out of range";
    // One byte packs both block sizes as powers of two, the small one in the low four bits: 0xB8
    // means 2^8 = 256 and 2^11 = 2048 samples. Since small may not exceed large, one bound on each
    // limits both.
    const unsigned small = packet[28] & 15u, large = packet[28] >> 4;
    if (small < 6 || large > 13 || small > large)
        return "Vorbis block sizes 2^" + std::to_string(small) + " and 2^" + std::to_string(large) + " are out of range";
    if ((packet[29] & 1u) == 0) return "Vorbis identification header has no framing bit";
    return {};
}

// Checks that every length in the comment header stays inside it.
std::string CheckComments(const std::vector<uint8_t>& packet) {
    if (!IsHeader(packet, 3)) return "OGG stream has no Vorbis comment header in second place";
    // p starts behind the type and signature and never passes the packet's end, so the
    // subtractions from size() cannot wrap.
    std::size_t p = 7;
    auto field = [&](uint32_t& value) {
        if (packet.size() - p < 4) return false;
        value = ReadU32(packet.data() + p);
        p += 4;
        return true;
    };
    uint32_t length = 0, count = 0;
    // field has to run first: it sets length and moves p, and the comparison then uses both.
    if (!field(length) || length > packet.size() - p) return "OGG comment header has a vendor string longer than itself";
    p += length;
    // Each comment takes at least the 4 bytes of its length, so 40 bytes left can hold no more
    // than 10. This bounds the loop before it starts.
    if (!field(count) || count > (packet.size() - p) / 4) return "OGG comment header claims more comments than it holds";
    for (uint32_t c = 0; c < count; ++c) {
        if (!field(length) || length > packet.size() - p)
            return "OGG comment " + std::to_string(c + 1) + " is longer than its header";
        p += length;
    }
    return {};
}

// Vorbis packs its header fields least significant bit first.
class BitReader {
public:
    // Keeps a reference, so the packet has to outlive the reader. startByte may not lie past the
    // packet's end, or Remaining would wrap; CheckSetup passes 7 after IsHeader has made sure of 7
    // bytes.
    explicit BitReader(const std::vector<uint8_t>& bytes, std::size_t startByte) : bytes_(bytes), pos_(startByte * 8) {}
    // Reads up to 32 bits; on false it has neither moved nor touched value. From a byte of 0x0D,
    // Read(3) gives 5 and a following Read(5) gives 1.
    bool Read(unsigned n, uint32_t& value) {
        if (n > Remaining()) return false;
        value = 0;
        for (unsigned i = 0; i < n; ++i, ++pos_) value |= static_cast<uint32_t>((bytes_[pos_ >> 3] >> (pos_ & 7)) & 1u) << i;
        return true;
    }
    // Tests before it adds, so pos_ cannot pass the end.
    bool Skip(uint64_t n) {
        if (n > Remaining()) return false;
        pos_ += n;
        return true;
    }
    uint64_t Remaining() const { return static_cast<uint64_t>(bytes_.size()) * 8 - pos_; }

private:
    const std::vector<uint8_t>& bytes_;
    uint64_t pos_;
};

// 0 needs 0 bits, 1 needs 1, 7 needs 3 and 8 needs 4.
unsigned BitsToHold(uint32_t n) {  // Vorbis' ilog
    unsigned bits = 0;
    for (; n != 0; n >>= 1) ++bits;
    return bits;
}

// The largest r with r^dimensions <= entries, exactly (lookup type 1).
uint64_t Lookup1Values(uint32_t entries, uint32_t dimensions) {
    // Stops as soon as the power passes entries, so the product stays below 2^64 even for many
    // dimensions.
    const auto fits = [&](uint64_t r) {
        uint64_t power = 1;
        for (uint32_t d = 0; d < dimensions; ++d) {
            power *= r;
            if (power > entries) return false;
            // Powers of 0 and 1 never grow, so further rounds would change nothing.
            if (r <= 1) break;
        }
        return true;
    };
    // Binary search for the largest r that fits. mid is rounded up because lo = mid would
    // otherwise make no progress once lo and hi are one apart. For 100 entries of 2 dimensions it
    // ends on 10, since 11 * 11 = 121 is too many; 0 entries give 0.
    uint64_t lo = 0, hi = entries;
    while (lo < hi) {
        const uint64_t mid = (lo + hi + 1) / 2;
        if (fits(mid)) lo = mid;
        else hi = mid - 1;
    }
    return lo;
}

// One codebook of the setup header, read field by field in the decoder's order. Each step returns what is
// wrong, or nothing when the codebook holds so far.
class CodebookCheck {
public:
    CodebookCheck(BitReader& in, uint32_t book) : in_(in), book_(book) {}

    // The sync pattern, dimensions and entries, bounded each and added to the totals of every codebook.
    std::string Shape(uint64_t& allEntries, uint64_t& allValues) {
        uint32_t sync = 0;
        if (!in_.Read(24, sync)) return Cut();
        if (sync != 0x564342) return Which() + " has no sync pattern";
        if (!in_.Read(16, dimensions_) || !in_.Read(24, entries_) || !in_.Read(1, ordered_)) return Cut();
        if (dimensions_ == 0 && entries_ != 0) return Which() + " has entries but no dimensions";
        if (entries_ > kMaxCodebookEntries)
            return Which() + " claims " + std::to_string(entries_) + " entries, more than the limit of " +
                   std::to_string(kMaxCodebookEntries);
        values_ = uint64_t{entries_} * dimensions_;
        if (values_ > kMaxCodebookValues)
            return Which() + " claims " + std::to_string(entries_) + " entries of " + std::to_string(dimensions_) +
                   " dimensions, more than the limit of " + std::to_string(kMaxCodebookValues) + " values";
        allEntries += entries_;
        allValues += values_;
        if (allEntries > kMaxAllCodebookEntries || allValues > kMaxAllCodebookValues)
            return "Vorbis codebooks up to " + std::to_string(book_) + " hold more entries than the decoder accepts";
        return {};
    }

    // The code lengths, which together may take no more than the whole code space: 2^(32 - length) of 2^32
    // each. stb_vorbis shifts a signed 1 by a code's length when it searches a small codebook, which for 31
    // bits or more is undefined; no encoder writes a code that long, so such a codebook is refused here.
    std::string CodeLengths() {
        uint64_t space = 0;
        if (std::string bad = ordered_ ? OrderedLengths(space) : ListedLengths(space); !bad.empty()) return bad;
        if (space > (uint64_t{1} << 32)) return Which() + " has more codes than its lengths allow";
        return {};
    }

    // The lookup type and, for types 1 and 2, its values, skipped over.
    std::string Lookup() {
        uint32_t lookup = 0;
        if (!in_.Read(4, lookup)) return Cut();
        if (lookup > 2) return Which() + " has lookup type " + std::to_string(lookup);
        if (lookup == 0) return {};
        uint32_t valueBits = 0, ignored = 0;
        if (!in_.Read(32, ignored) || !in_.Read(32, ignored) || !in_.Read(4, valueBits) || !in_.Read(1, ignored))
            return Cut();
        const uint64_t lookupValues = lookup == 1 ? Lookup1Values(entries_, dimensions_) : values_;
        if (lookupValues == 0) return Which() + " has no lookup values";
        if (!in_.Skip(lookupValues * (valueBits + 1))) return Cut();
        return {};
    }

private:
    std::string Cut() const { return "Vorbis setup header ends inside codebook " + std::to_string(book_); }
    std::string Which() const { return "Vorbis codebook " + std::to_string(book_); }

    // Ordered: runs of entries of one length after another, each a length longer than the last.
    std::string OrderedLengths(uint64_t& space) {
        uint32_t length = 0;
        if (!in_.Read(5, length)) return Cut();
        ++length;
        for (uint32_t current = 0; current < entries_; ++length) {
            uint32_t n = 0;
            if (!in_.Read(BitsToHold(entries_ - current), n)) return Cut();
            if (length > kMaxCodeLength) return Which() + " has a code longer than " + std::to_string(kMaxCodeLength) + " bits";
            if (n > entries_ - current) return Which() + " assigns more lengths than it has entries";
            space += uint64_t{n} << (32 - length);
            current += n;
        }
        return {};
    }
    // Listed: a length for every entry, or, sparse, for the entries marked present.
    std::string ListedLengths(uint64_t& space) {
        uint32_t sparse = 0;
        if (!in_.Read(1, sparse)) return Cut();
        for (uint32_t e = 0; e < entries_; ++e) {
            uint32_t present = 1, length = 0;
            if (sparse && !in_.Read(1, present)) return Cut();
            if (!present) continue;
            if (!in_.Read(5, length)) return Cut();
            if (++length > kMaxCodeLength) return Which() + " has a code longer than " + std::to_string(kMaxCodeLength) + " bits";
            space += uint64_t{1} << (32 - length);
        }
        return {};
    }

    BitReader& in_;
    const uint32_t book_;
    uint32_t dimensions_ = 0, entries_ = 0, ordered_ = 0;
    uint64_t values_ = 0;
};

// Walks the codebooks of the setup header as the decoder will, bounding their sizes, refusing code lengths
// it cannot hold and Huffman trees with more codes than fit (both end in stb_vorbis leaking).
std::string CheckSetup(const std::vector<uint8_t>& packet) {
    if (!IsHeader(packet, 5)) return "OGG stream has no Vorbis setup header in third place";
    BitReader in(packet, 7);
    uint32_t count = 0;
    if (!in.Read(8, count)) return "Vorbis setup header is empty";
    uint64_t allEntries = 0, allValues = 0;
    for (uint32_t book = 0; book <= count; ++book) {
        CodebookCheck codebook(in, book);
        if (std::string bad = codebook.Shape(allEntries, allValues); !bad.empty()) return bad;
        if (std::string bad = codebook.CodeLengths(); !bad.empty()) return bad;
        if (std::string bad = codebook.Lookup(); !bad.empty()) return bad;
    }
    return {};
}

// The three headers, or the first thing wrong with them.
std::string CheckVorbisHeaders(std::span<const uint8_t> bytes) {
    // Copies, because a packet split over pages does not lie in one piece in bytes.
    std::vector<uint8_t> packets[3];
    if (std::string bad = HeaderPackets(bytes, packets); !bad.empty()) return bad;
    if (std::string bad = CheckIdentification(packets[0]); !bad.empty()) return bad;
    if (std::string bad = CheckComments(packets[1]); !bad.empty()) return bad;
    return CheckSetup(packets[2]);
}

using VorbisHandle = std::unique_ptr<stb_vorbis, void (*)(stb_vorbis*)>;

// Opens an OGG Vorbis stream after checking what stb_vorbis would trust, and checks its format.
Result<VorbisHandle> OpenOgg(std::span<const uint8_t> bytes, const std::string& source) {
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        return Fail(source, "OGG file is too large");
    }
    if (const std::string bad = CheckVorbisHeaders(bytes); !bad.empty()) {
        return Fail(source, bad);
    }
    // No stb_vorbis_alloc arena: its size checks use signed ints that a hostile header can wrap,
    // while malloc simply refuses such a size.
    int vorbisError = 0;
    VorbisHandle vorbis(stb_vorbis_open_memory(bytes.data(), static_cast<int>(bytes.size()), &vorbisError, nullptr),
                        stb_vorbis_close);
    if (!vorbis) {
        return Fail(source, "not a readable OGG Vorbis stream (stb_vorbis error " + std::to_string(vorbisError) + ")");
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    if (info.channels < 1 || info.channels > 2) {
        return Fail(source,
             std::to_string(info.channels) + " channels are not supported (mono or stereo only)");
    }
    if (info.sample_rate < static_cast<unsigned>(kMinSampleRate) || info.sample_rate > static_cast<unsigned>(kMaxSampleRate)) {
        return Fail(source, "sample rate " + std::to_string(info.sample_rate) + " Hz is out of range");
    }
    return vorbis;
}

Result<AudioClipData> DecodeOgg(std::span<const uint8_t> bytes, const std::string& source) {
    Result<VorbisHandle> opened = OpenOgg(bytes, source);
    if (!opened) return Failure(opened.error());
    const VorbisHandle& vorbis = *opened;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());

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
            return Fail(source, "OGG stream is longer than the limit of " + std::to_string(kMaxAudioFrames) + " frames");
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(got) * static_cast<std::size_t>(info.channels); ++k) {
            // A damaged stream can decode to values that are no numbers, which no clamp keeps out of the mix.
            if (!std::isfinite(block[k])) {
                return Fail(source, "OGG stream decodes to samples that are not numbers");
            }
            clip.samples.push_back(std::clamp(block[k], -1.0f, 1.0f));
        }
    }
    if (clip.samples.empty()) {
        return Fail(source, "OGG stream holds no samples");
    }
    return clip;
}

// Low byte first, the reverse of ReadU16.
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(v >> (8 * k)));
}
// Copies four characters and no terminator, so tag has to hold at least four.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<uint8_t>(tag[k]));
}

}  // namespace

Result<AudioClipData> DecodeAudioBytes(std::span<const uint8_t> bytes, const std::string& source) {
    if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
        return DecodeWav(bytes, source);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0) return DecodeOgg(bytes, source);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
        return Fail(source, "RIFF file is not a WAVE file or its header is truncated");
    return Fail(source, "not a WAV or OGG file (unknown first bytes)");
}

Result<std::vector<uint8_t>> ReadAudioBytes(const std::filesystem::path& path) {
    const std::string source = path.string();
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return Fail(source, "cannot read: " + ec.message());
    }
    if (size > kMaxAudioFileBytes) {
        return Fail(source, "file is " + std::to_string(size) + " bytes, more than the limit of " +
                                std::to_string(kMaxAudioFileBytes));
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size));
    if (!ReadFileStart(path, bytes.data(), bytes.size())) {
        return Fail(source, "cannot read the file");
    }
    return bytes;
}

Result<AudioClipData> DecodeAudioFile(const std::filesystem::path& path) {
    auto bytes = ReadAudioBytes(path);
    if (!bytes) return Failure(bytes.error());
    return DecodeAudioBytes(*bytes, path.string());
}

Result<ClipFacts> ReadOggFacts(std::span<const uint8_t> bytes, const std::string& source) {
    Result<VorbisHandle> opened = OpenOgg(bytes, source);
    if (!opened) return Failure(opened.error());
    const VorbisHandle& vorbis = *opened;
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis.get());
    ClipFacts facts;
    facts.bytes = bytes.size();
    facts.sampleRate = static_cast<int>(info.sample_rate);
    facts.channels = info.channels;
    facts.statedFrames = std::min<std::size_t>(stb_vorbis_stream_length_in_samples(vorbis.get()), kMaxAudioFrames);
    if (facts.statedFrames == 0) {
        return Fail(source, "OGG stream holds no samples");
    }
    return facts;
}

namespace {

bool IsShort(const ClipFacts& facts) {
    return static_cast<double>(facts.statedFrames) < kStreamedSeconds * facts.sampleRate;
}

// The build's facts hold for these bytes: the same size and the same hash.
bool Holds(const ClipFacts* checked, std::span<const uint8_t> bytes) {
    return checked && checked->bytes == bytes.size() && checked->hash == ClipHash(bytes);
}

// The build's facts for bytes they hold for. A short clip is decoded through the full check later; a streamed
// one's bytes go to stb_vorbis as they are when it plays, so its headers are checked here all the same: the
// hash tells a file changed since the build, it keeps out no file made to match it.
Result<ClipFacts> Trusted(const ClipFacts& checked, std::span<const uint8_t> bytes, const std::string& source) {
    if (!IsShort(checked))
        if (const std::string bad = CheckVorbisHeaders(bytes); !bad.empty()) {
            return Fail(source, bad);
        }
    return checked;
}

}  // namespace

Result<AudioClipData> LoadAudioFile(const std::filesystem::path& path, std::vector<uint8_t>* deferred,
                                    const ClipFacts* checked) {
    auto bytes = ReadAudioBytes(path);
    if (!bytes) return Failure(bytes.error());
    const std::string source = path.string();
    if (bytes->size() < 4 || std::memcmp(bytes->data(), "OggS", 4) != 0) return DecodeAudioBytes(*bytes, source);
    const Result<ClipFacts> facts =
        deferred && Holds(checked, *bytes) ? Trusted(*checked, *bytes, source) : ReadOggFacts(*bytes, source);
    if (!facts) return Failure(facts.error());
    AudioClipData clip;
    clip.sampleRate = facts->sampleRate;
    clip.channels = facts->channels;
    // A short clip is decoded now (or when its caller needs it), so that playing it never decodes or
    // allocates; a long one streams.
    clip.statedFrames = facts->statedFrames;  // used only once it streams (Content::StreamDeferred)
    if (IsShort(*facts)) {
        if (!deferred) return DecodeOgg(*bytes, source);
        *deferred = std::move(*bytes);
        return clip;  // no samples yet
    }
    clip.encoded = std::move(*bytes);
    return clip;
}

Status WriteWav16(const std::filesystem::path& path, const AudioClipData& clip) {
    const std::string source = path.string();
    if (clip.channels < 1 || clip.channels > 2)
        return Fail(source, "cannot write a clip of " + std::to_string(clip.channels) + " channels");
    if (clip.sampleRate < kMinSampleRate || clip.sampleRate > kMaxSampleRate)
        return Fail(source, "cannot write a clip at " + std::to_string(clip.sampleRate) + " Hz");
    const std::size_t frames = clip.frames();
    const uint64_t dataBytes = static_cast<uint64_t>(frames) * static_cast<uint64_t>(clip.channels) * 2u;
    if (dataBytes > UINT32_MAX - 44u) return Fail(source, "clip is too long for a WAV file");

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
    if (!file) return Fail(source, "cannot open for writing");
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    file.close();
    if (!file) return Fail(source, "write failed");
    return Status::Ok();
}

}  // namespace platform
