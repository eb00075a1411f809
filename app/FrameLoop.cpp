/*
 * Turns one step of a back end into one frame of the game: input in, pause and resume handled,
 * extra input added, the world run, then picture and sound sent out. Run hands Frame to the back
 * end as a callback. A run that finishes passes through End, which marks it over, tells the
 * listeners and saves.
 */
#include "app/FrameLoop.h"

#include <cstdio>

#include "app/GameSession.h"
#include "platform/Frame.h"
#include "platform/services/Analytics.h"
#include "platform/services/App.h"
#include "platform/services/Preferences.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
using platform::PointerEvent;

namespace {
std::string ParametersLine() {
    std::string line = "scene parameters:";
    if (auto* table = SceneManagerWithParameters::GetSceneParameters())
        for (auto& [k, v] : *table) line += " " + k + "=" + v;
    return line;
}
}  // namespace

void FrameLoop::Run() {
    backend_.Run([this] { return Frame(); });
}

bool FrameLoop::Frame() {
    if (ended_) return false;
    platform::RawInput& raw = raw_;
    raw.Clear();
    double dt = 0;
    if (!backend_.NextFrame(raw, dt)) return End(false);

    if (raw.appPaused && !background_) {
        background_ = true;
        platform::App::pauseChanged().Invoke(true);
        platform::Preferences::Save();
        platform::Analytics::Service().Flush();
    }
    if (raw.appResumed && background_) {
        background_ = false;
        platform::App::pauseChanged().Invoke(false);
        // Put ahead of this frame's own events, as they came first: a finger lifted while away and
        // down again now must end its old touch before the new one starts.
        raw.pointers.insert(raw.pointers.begin(), liftsWhileAway_.begin(), liftsWhileAway_.end());
        liftsWhileAway_.clear();
    }
    if (background_) {
        // Suspended: nothing runs, nothing is shown or heard. A finger lifted meanwhile still ends its touch.
        for (const PointerEvent& p : raw.pointers)
            if (p.kind == PointerEvent::Kind::Up || p.kind == PointerEvent::Kind::Cancel) liftsWhileAway_.push_back(p);
        return raw.quit ? End(true) : true;
    }

    if (addInput) addInput(raw, dt);
    try {
        platform::RunFrame(world_, raw, dt);
    } catch (const SceneNotBuilt& e) {
        std::printf("thwackery: %s\n%s\n", e.what(), ParametersLine().c_str());
        return End(false);
    }
    const platform::WorldServices& services = world_.services();
    if (services.atlas() && services.font()) backend_.Present(world_.drawList(), *services.atlas(), *services.font());
    if (services.mixer()) backend_.OutputAudio(*services.mixer(), dt);
    // Asked after the frame has gone out, so the frame that quits is still shown and heard.
    if (world_.quitRequested() || platform::App::quitRequested()) return End(true);
    return true;
}

bool FrameLoop::End(bool quit) {
    ended_ = true;
    // Quitting handlers and onEnd run before the flush and the save, so that events they record
    // and preferences they change are included.
    if (quit) platform::App::quitting().Invoke();
    if (onEnd) onEnd(quit);
    platform::Analytics::Service().Flush();
    platform::Preferences::Save();
    return false;
}

}  // namespace thwackery
