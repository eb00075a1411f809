#include "app/GameSession.h"

#include <algorithm>
#include <cstdlib>

#include "frontend/QuitAppHandler.h"
#include "app/GameTypes.h"
#include "platform/content/ContentError.h"
#include "platform/core/Constants.h"
#include "platform/services/App.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
namespace fs = std::filesystem;

GameSession::GameSession(const fs::path& contentDir) : content(contentDir), mixer(platform::kSampleRate) {}

void GameSession::Open() {
    OpenContent();
    CheckContent();
    OpenWorld();
}

void GameSession::OpenUnchecked() {
    OpenContent();
    OpenWorld();
}

void GameSession::OpenContent() {
    RegisterGameTypes();
    content.MakeCurrent();
    content.Open();
    // The check builds every scene, and the sound settings name every clip: none of the short ones is decoded
    // before the intro's first frame. The intro streams the few it plays as it plays them; any other scene
    // has all that are left decoded before it is built, so that no frame of play decodes one (a level's clips
    // are decoded as it loads, not at its first punch).
    content.SetDeferClipDecoding(true);
}

void GameSession::CheckContent() {
    content.CheckAll();
    CheckScenesExist();
}

void GameSession::OpenWorld() {
    // A clip played before it was decoded (only the intro plays one) streams from its bytes, so that its first
    // frame decodes no clip whole.
    mixer.beforePlay = [this](platform::AudioClip clip) { content.StreamDeferred(clip); };
    world.MakeCurrent();
    world.services().SetAtlas(&content.atlas());
    world.services().SetFont(&content.font());
    world.services().SetMixer(&mixer);
    world.scenes().SetBuilder([this](platform::World& w, const std::string& name) {
        if (!fs::exists(content.dir() / "scenes" / (name + ".json"))) throw SceneNotBuilt(name);
        if (name != kStartupScene) content.DecodeAllDeferred();
        content.BuildScene(w, name);
    });
}

void GameSession::CheckScenesExist() const {
    std::vector<std::string> wanted{kStartupScene};
    wanted.insert(wanted.end(), SceneManagerWithParameters::Scenes.begin(), SceneManagerWithParameters::Scenes.end());
    for (const std::string& name : wanted)
        if (!HasScene(name))
            throw platform::ContentError(content.Display(content.dir() / "scenes" / (name + ".json")), "",
                                         "scene " + name + " is missing; the game loads it by name");
}

void GameSession::LoadFirstScene(const std::string& scene) {
    world.scenes().LoadNow(scene.empty() ? kStartupScene : scene);
    platform::App::RunStartHookOnce(QuitAppHandler::RunOnStart);
}

bool GameSession::HasScene(const std::string& scene) const {
    auto names = content.Names("scenes");
    return std::find(names.begin(), names.end(), scene) != names.end();
}

fs::path FindContentDir(const std::string& flag, const char* argv0) {
    if (!flag.empty()) return flag;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("THWACKERY_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    // On Linux this link names the running program whatever the current folder is; if it cannot be
    // read, argv0 is resolved against the current folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0);
    return exe.parent_path() / "content";
}

}  // namespace thwackery
