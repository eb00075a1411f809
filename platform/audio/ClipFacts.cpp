// ClipFacts: the build's manifest of checked clips, written and read back under tight bounds.
#include "platform/audio/ClipFacts.h"

#include "platform/audio/AudioDecode.h"
#include "platform/core/ContentPath.h"
#include "platform/core/WholeFile.h"

#include <charconv>
#include <cstdio>
#include <optional>
#include <system_error>
#include <vector>

namespace platform {

namespace {

// ParseClipFacts compares this line whole, so after a change here manifests written earlier read
// as an empty table.
constexpr std::string_view kHeader = "thwackery clip facts 1";

// A decimal number of digits only, no sign, no leading zero, within [low, high].
std::optional<std::uint64_t> Decimal(std::string_view field, std::uint64_t low, std::uint64_t high) {
    // Twenty digits hold the largest 64-bit value, and from_chars reports the 20-digit numbers
    // that still overflow. "0" passes here but "007" does not, so each number has just one
    // spelling.
    if (field.empty() || field.size() > 20 || (field.size() > 1 && field[0] == '0')) return std::nullopt;
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    // from_chars stops without an error at the first non-digit: "12a" gives 12 with end at the
    // "a". Hence the check that the whole field was used.
    if (ec != std::errc() || end != field.data() + field.size() || v < low || v > high) return std::nullopt;
    return v;
}

std::optional<std::uint64_t> Hex64(std::string_view field) {
    // Sixteen digits of four bits fill the 64 bits exactly, so the shifts below push no digit out.
    if (field.size() != 16) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : field) {
        if (c >= '0' && c <= '9') v = v << 4 | static_cast<std::uint64_t>(c - '0');
        else if (c >= 'a' && c <= 'f') v = v << 4 | static_cast<std::uint64_t>(c - 'a' + 10);
        else return std::nullopt;
    }
    return v;
}

// The fields of a line split at single spaces; an empty field (two spaces, a space at an end) stays empty.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    // The exit is inside the loop, after the last field is stored. "a  b" gives "a", "" and "b",
    // and an empty line gives one empty field.
    for (std::size_t start = 0;;) {
        const std::size_t space = line.find(' ', start);
        out.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) return out;
        start = space + 1;
    }
}

std::optional<std::pair<std::string, ClipFacts>> Entry(std::string_view line) {
    const std::vector<std::string_view> f = Fields(line);
    // A path containing a space would split into more than six fields, so its line is refused
    // here.
    if (f.size() != 6 || !IsContentPath(f[0])) return std::nullopt;
    const auto bytes = Decimal(f[1], 1, kMaxAudioFileBytes);
    const auto hash = Hex64(f[2]);
    const auto rate = Decimal(f[3], kMinSampleRate, kMaxSampleRate);
    const auto channels = Decimal(f[4], 1, 2);
    const auto frames = Decimal(f[5], 1, kMaxAudioFrames);
    if (!bytes || !hash || !rate || !channels || !frames) return std::nullopt;
    return std::pair{std::string(f[0]), ClipFacts{*bytes, *hash, static_cast<int>(*rate), static_cast<int>(*channels),
                                                  static_cast<std::size_t>(*frames)}};
}

}  // namespace

std::uint64_t ClipHash(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 0xcbf29ce484222325u;
    // The xor comes before the multiplication, as FNV-1a requires, and the product wraps modulo
    // 2^64. Changing either makes the hashes in existing manifests stop matching.
    for (std::uint8_t b : bytes) h = (h ^ b) * 0x100000001b3u;
    return h;
}

std::string FormatClipFacts(const ClipFactsTable& table) {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [path, f] : table) {
        char hash[17];
        // Zero padding gives Hex64 its fixed width: 0xab is written as 00000000000000ab. The
        // buffer's 17th char holds the terminator.
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(f.hash));
        out += path + " " + std::to_string(f.bytes) + " " + hash + " " + std::to_string(f.sampleRate) + " " +
               std::to_string(f.channels) + " " + std::to_string(f.statedFrames) + "\n";
    }
    return out;
}

ClipFactsTable ParseClipFacts(std::string_view text) {
    // A text cut off in the middle of a line lacks its last newline and is refused, even if the
    // shortened number would still parse.
    if (text.size() > kMaxClipFactsBytes || text.empty() || text.back() != '\n') return {};
    // Without this the final newline would leave an empty last line, which Entry refuses.
    text.remove_suffix(1);
    ClipFactsTable table;
    bool header = true;
    // The <= lets an empty last line be seen and refused. After the last line start is size + 1,
    // which ends the loop.
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (header) {
            if (line != kHeader) return {};
            header = false;
            continue;
        }
        auto entry = Entry(line);
        // In order, which also keeps a path from coming twice.
        if (!entry || table.size() == kMaxClipFactsEntries || (!table.empty() && !(table.rbegin()->first < entry->first)))
            return {};
        // The order check has shown this path to be greater than every key so far, so the end is
        // the right hint and insertion needs no search.
        table.emplace_hint(table.end(), std::move(*entry));
    }
    return table;
}

ClipFactsTable ReadClipFacts(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // The size is checked before the string is allocated, so an oversized file costs no memory.
    if (ec || size > kMaxClipFactsBytes) return {};
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!ReadFileStart(file, text.data(), text.size())) return {};
    return ParseClipFacts(text);
}

}  // namespace platform
