/*
 * Keeps text parameters in a process-wide map and passes scene load requests to the current World.
 * The Load overloads that take a parameter store it before making the request, so it is already in
 * the table when the scene loads; entries set earlier under other keys stay beside it.
 */
#include "progression/SceneManagerWithParameters.h"

#include <memory>

#include "platform/core/World.h"

namespace thwackery {
namespace {
std::unique_ptr<std::map<std::string, std::string>>& table() {
    static std::unique_ptr<std::map<std::string, std::string>> t;
    return t;
}
}  // namespace

void SceneManagerWithParameters::SetParam(const std::string& paramKey, const std::string& paramValue) {
    auto& t = table();
    if (!t) t = std::make_unique<std::map<std::string, std::string>>();
    // emplace leaves an existing entry alone, so the old one goes first: with "level" at "3",
    // setting "4" would otherwise keep "3".
    t->erase(paramKey);
    t->emplace(paramKey, paramValue);
}

std::string SceneManagerWithParameters::GetParam(const std::string& paramKey) {
    auto& t = table();
    if (!t) return "";
    auto it = t->find(paramKey);
    // A missing key and a key stored with empty text read the same here; the map from
    // GetSceneParameters tells them apart.
    return it == t->end() ? "" : it->second;
}

const std::map<std::string, std::string>* SceneManagerWithParameters::GetSceneParameters() { return table().get(); }

std::string SceneManagerWithParameters::GetActiveSceneName() { return platform::World::Current().activeSceneName(); }

void SceneManagerWithParameters::Load(const std::string& sceneName) { Load(sceneName, LoadSceneMode::Single); }

void SceneManagerWithParameters::Load(const std::string& sceneName, LoadSceneMode mode) {
    platform::World::Current().RequestSceneLoad(sceneName, mode == LoadSceneMode::Additive);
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

void SceneManagerWithParameters::ResetForTests() { table().reset(); }

}  // namespace thwackery
