// GameSession: what every mode of the app runs on: the process-wide state, the content, the world, the mixer,
// the scene builder.
#pragma once
#include <filesystem>
#include <stdexcept>
#include <string>

#include "platform/content/Content.h"
#include "platform/core/Context.h"
#include "platform/audio/Mixer.h"
#include "platform/core/World.h"

namespace thwackery {

// Raised when a load asks for a scene the content does not have (a scene name in content that no file
// matches); the run ends there.
struct SceneNotBuilt : std::runtime_error {
    explicit SceneNotBuilt(const std::string& scene)
        : std::runtime_error("scene \"" + scene + "\" is not in the content; the run ends here"), name(scene) {}
    std::string name;
};

class GameSession {
public:
    static constexpr const char* kStartupScene = "Intro";  // the start-up scene with the intro

    // Makes the session's context current: everything process-wide lives in it until the session ends.
    explicit GameSession(const std::filesystem::path& contentDir);
    // Loads the atlas and font, then builds every scene and template once and checks that every scene the
    // game loads by name is there, so that any content error surfaces now. Throws ContentError.
    void Open();
    // Open in two halves, for a host that draws the first scene before checking the rest (the browser): the
    // content and the world, unchecked, then the check Open makes (throws ContentError).
    void OpenUnchecked();
    void CheckContent();
    void LoadFirstScene(const std::string& scene);
    // Whether the content has a scene of that name.
    bool HasScene(const std::string& scene) const;
    // Throws a ContentError naming the first scene the game loads by name that the content lacks.
    void CheckScenesExist() const;

private:
    void OpenContent();
    void OpenWorld();

public:
    platform::Context context;  // first: made before and gone after everything that lives in it
    platform::Content content;
    platform::World world;
    platform::Mixer mixer;
};

// The content folder: --content, else $THWACKERY_CONTENT_DIR, else "content" beside the program.
std::filesystem::path FindContentDir(const std::string& flag, const char* argv0);

}  // namespace thwackery
