// NrbfProgressShape: the two classes a progress stream holds, as names and plain values.
//
//   [Serializable] class LevelScore { int level; int score; }
//   [Serializable] class PlayerProgressionData { LevelScore[] levelScore; }
//
// Both without a namespace, in one library. The codec knows nothing else of the game.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace nrbf {

inline constexpr std::string_view kRootClass = "PlayerProgressionData";
inline constexpr std::string_view kRootMember = "levelScore";
inline constexpr std::string_view kArrayClass = "LevelScore[]";
inline constexpr std::string_view kEntryClass = "LevelScore";
inline constexpr std::string_view kLevelMember = "level";
inline constexpr std::string_view kScoreMember = "score";

// One LevelScore object.
struct ScoreEntry {
    int32_t level = 0;
    int32_t score = 0;
    bool operator==(const ScoreEntry&) const = default;
};

// The PlayerProgressionData root: its array, or nothing when the member is null.
struct ProgressGraph {
    std::optional<std::vector<ScoreEntry>> entries;
    bool operator==(const ProgressGraph&) const = default;
};

}  // namespace nrbf
