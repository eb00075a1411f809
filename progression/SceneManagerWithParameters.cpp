/*
 * Requests scene changes and carries text parameters between scenes in a table held by the current
 * platform::Context. A load with a parameter stores it before requesting the scene. Loading does
 * not clear the table, so a parameter remains until the same key is set again.
 */
#include "progression/SceneManagerWithParameters.h"

#include <charconv>
#include <memory>

#include "platform/core/Context.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {
struct Table {
    std::unique_ptr<std::map<std::string, std::string>> params;  // made by the first SetParam
};
// Returns the pointer by reference so that SetParam can create the map in place; the readers must
// allow for null.
std::unique_ptr<std::map<std::string, std::string>>& table() { return platform::Context::Current().Get<Table>().params; }
}  // namespace

void SceneManagerWithParameters::SetParam(const std::string& paramKey, const std::string& paramValue) {
    auto& t = table();
    if (!t) t = std::make_unique<std::map<std::string, std::string>>();
    // emplace keeps an existing value, so the old entry has to go first for the new one to take
    // effect.
    t->erase(paramKey);
    t->emplace(paramKey, paramValue);
}

std::string SceneManagerWithParameters::GetParam(const std::string& paramKey) {
    auto& t = table();
    if (!t) return "";
    auto it = t->find(paramKey);
    return it == t->end() ? "" : it->second;
}

std::optional<int32_t> SceneManagerWithParameters::GetIntParam(const std::string& paramKey) {
    const std::string text = GetParam(paramKey);
    int32_t value = 0;
    // from_chars skips no blanks and stops at the first character that does not fit. "-7" gives
    // -7, "12x" stops before the end and gives nothing, and "2147483648" sets ec because it is out
    // of range.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

const std::map<std::string, std::string>* SceneManagerWithParameters::GetSceneParameters() { return table().get(); }

std::string SceneManagerWithParameters::GetActiveSceneName() { return platform::World::Current().scenes().activeName(); }

void SceneManagerWithParameters::Load(const std::string& sceneName) { Load(sceneName, LoadSceneMode::Single); }

void SceneManagerWithParameters::Load(const std::string& sceneName, LoadSceneMode mode) {
    platform::World::Current().scenes().Request(sceneName, mode == LoadSceneMode::Additive);
}

void SceneManagerWithParameters::Load(const std::string& sceneName, const std::string& paramKey, const std::string& paramValue) {
    SetParam(paramKey, paramValue);
    Load(sceneName);
}

void SceneManagerWithParameters::Load(const std::string& sceneName, const std::string& paramKey, const std::string& paramValue,
                                      LoadSceneMode mode) {
    SetParam(paramKey, paramValue);
    Load(sceneName, mode);
}

}  // namespace thwackery
