// thwackery (browser): the entry point of the WebAssembly build. The content comes packed with the page, the data
// folder lives in IndexedDB, and the browser drives the frames once main has returned.
#include <chrono>
#include <exception>
#include <string>

#include "app/FrameLoop.h"
#include "app/GameSession.h"
#include "config/MoleType.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "platform/services/App.h"
#include "platform/services/Preferences.h"
#include "platform/services/Share.h"
#include "platform/render/Camera.h"
#include "platform/content/ContentError.h"
#include "platform/core/Debug.h"
#include "platform/physics/Physics.h"
#include "platform/core/Random.h"
#include "platform/content/SceneDump.h"
#include "platform/core/Storage.h"
#include "platform/web/WebBackend.h"
#include "platform/web/WebContentStream.h"
#include "platform/web/WebServices.h"
#include "platform/web/WebStorage.h"
#include "progression/Persistence.h"
#include "progression/SceneManagerWithParameters.h"

namespace {

constexpr const char* kContentDir = "/content";  // where the page unpacks the packed content (cmake/Web.cmake)

// The page lives as long as its tab: these are made once and never freed.
thwackery::GameSession* session = nullptr;

void InstallServices() {
    // Sharing goes to the share sheet where the browser has one, else to the clipboard (the game shows a notice);
    // store pages open in a new tab.
    platform::Share::SetHandler([](const std::string& subject, const std::string& text) {
        if (platform::WebShare(subject, text)) return;
        if (!platform::App::SetClipboardText(text)) platform::Debug::LogWarning("share: the clipboard is not available");
    });
    platform::App::SetClipboardHandler(platform::WebCopyText);
    platform::App::SetUrlOpener(platform::WebOpenInNewTab);
}

}  // namespace

// Probes for the page's browser test, called from JavaScript: the scene as SceneDump's JSON, and the screen points
// (game-area pixels, origin bottom-left) of the risen moles worth a punch that are on the screen, as a JSON array
// of [x, y].
extern "C" const char* thwackery_scene_dump() {
    static std::string dump;
    dump = session ? platform::SceneDump::Write(session->world, -1, thwackery::SceneManagerWithParameters::GetSceneParameters())
                   : std::string("{}");
    return dump.c_str();
}

extern "C" const char* thwackery_mole_targets() {
    static std::string out;
    out = "[";
    auto* level = session ? session->world.FindObjectOfType<thwackery::LevelManager>() : nullptr;
    platform::Camera* camera = platform::Camera::main();
    if (level && camera && level->InLevel() && !level->IsPaused()) {
        for (thwackery::HoleAndMoleBehavior* hole : level->HoleAndMoles()) {
            if (!hole->isOutside || hole->hitted || !hole->currentMoleDefinition ||
                hole->currentMoleDefinition->moleType == thwackery::MoleType::Prussian || !hole->mole)
                continue;
            auto* box = hole->mole->gameObject().GetComponent<platform::BoxCollider>();
            if (!box) continue;
            platform::Vec3 centre, size;
            box->WorldBox(centre, size);
            const platform::Vec3 p = camera->WorldToScreenPoint(centre);
            // A mole that has only begun to rise is still below the screen.
            if (p.x < 0 || p.y < 0 || p.x > session->world.screen().width() || p.y > session->world.screen().height()) continue;
            if (out.size() > 1) out += ",";
            out += "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
        }
    }
    out += "]";
    return out.c_str();
}

// The clips still put off: loaded, but not yet decoded (or, for the streamed part's, not yet downloaded).
extern "C" int thwackery_clips_waiting() { return session ? static_cast<int>(session->content.deferredClips()) : -1; }

int main() {
    // The session comes first: everything process-wide lives in its context.
    session = new thwackery::GameSession(kContentDir);
    platform::Storage::SetDataDir(platform::WebStorage::kDataDir);
    // The progress and the preferences are small and must survive a reload right after they were written.
    platform::WebStorage::KeepAfterEveryWrite({Persistence::Path(), platform::Preferences::File()});
    platform::Debug::AddSink([](platform::LogLevel level, const std::string& line) {
        platform::WebConsoleLine(level == platform::LogLevel::Warning, line);
    });
    platform::App::SetPlatform(platform::RuntimePlatform::Browser);
    platform::Random::Seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));

    // The intro is built and drawn before the rest of the content is checked: its own build checks what it uses.
    // The clips it does not play come with the streamed part, and are decoded before the first scene after it.
    session->content.SetLateClips(true);
    try {
        session->OpenUnchecked();
    } catch (const std::exception& e) {  // ContentError and the rest: the packed content is broken
        platform::ShowPageError(platform::PageError::Content, std::string("the game's content does not load: ") + e.what());
        return 1;
    }
    // The intro draws from the content that came with the page; any other scene waits for the streamed part, and
    // the first of them for the check of the whole content, which a broken one ends with the page's message.
    session->world.scenes().SetReadyCheck([checked = false, broken = false](const std::string& name) mutable {
        if (name == thwackery::GameSession::kStartupScene) return true;
        if (broken || !platform::WebStreamedContentReady()) return false;
        if (!checked) {
            checked = true;
            try {
                session->CheckContent();
            } catch (const std::exception& e) {
                broken = true;
                platform::ShowPageError(platform::PageError::Content, std::string("the game's content does not load: ") + e.what());
                return false;
            }
        }
        return true;
    });
    auto* backend = new platform::WebBackend;
    if (const platform::Status opened = backend->Open(); !opened) {
        platform::ShowPageError(platform::PageError::Graphics, opened.error());
        return 1;
    }
    backend->OpenAudio(session->mixer);
    InstallServices();
    session->LoadFirstScene("");
    (new thwackery::FrameLoop(session->world, *backend))->Run();  // the browser calls the frames from the next animation frame on
    return 0;
}
