// SceneManagerWithParameters: scene changes with text parameters in one process-wide table, and the one
// place that names every scene and parameter key of the game.
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace thwackery {

enum class LoadSceneMode { Single, Additive };

class SceneManagerWithParameters {
public:
    // Scene names.
    static constexpr const char* Start = "Start";
    static constexpr const char* LevelSelectionScene = "LevelSelectionScene";
    static constexpr const char* MainScreen = "Main_screen";
    static constexpr const char* LevelEndsScene = "LevelEndsScene";
    static constexpr const char* EndOfLastLevelScene = "EndOfLastLevelScene";
    // Every scene the game loads by name after the start-up scene.
    static constexpr std::array<const char*, 5> Scenes{Start, LevelSelectionScene, MainScreen, LevelEndsScene,
                                                       EndOfLastLevelScene};
    // Parameter keys ("rewardKey" is RewardTypes::RewardKey).
    static constexpr const char* LevelKey = "level";
    static constexpr const char* TestLevelKey = "testLevel";
    static constexpr const char* CurrentLevelKey = "currentLevel";
    static constexpr const char* LevelScoreKey = "levelScore";
    static constexpr const char* PunchesLeftKey = "punchesLeft";
    static constexpr const char* CurrentCountdownKey = "currentCountdown";

    // Insert or overwrite; creates the table on first use.
    static void SetParam(const std::string& paramKey, const std::string& paramValue);
    // The stored value, or "" when the table or the key does not exist.
    static std::string GetParam(const std::string& paramKey);
    // The stored value read as a decimal 32-bit integer: an optional '-' and digits, nothing before or after.
    // Nothing when the key is missing, its value is empty, or it is not such a number or out of range.
    static std::optional<int32_t> GetIntParam(const std::string& paramKey);
    // The table itself, or null before the first SetParam.
    static const std::map<std::string, std::string>* GetSceneParameters();
    static std::string GetActiveSceneName();

    static void Load(const std::string& sceneName);
    static void Load(const std::string& sceneName, LoadSceneMode mode);
    static void Load(const std::string& sceneName, const std::string& paramKey, const std::string& paramValue);
    static void Load(const std::string& sceneName, const std::string& paramKey, const std::string& paramValue,
                     LoadSceneMode mode);
};

}  // namespace thwackery
