/*
 * Drives the game through its screens as a player would, by turning the active scene and its live
 * objects into pointer events. Each call to Next first hands back the finger lifts owed from the
 * previous call, then, once the screen has been quiet long enough, lets the handler for the
 * current scene add a press. The handlers share one wanted level number, which results move on and
 * the grid looks up, and visit counters that vary the choices in a repeatable pattern. Next must
 * run once per step with the elapsed time, since its timers have no other source.
 */
#include "tools/soak/Route.h"

#include "level/LevelManager.h"
#include "platform/core/Constants.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"
#include "progression/LevelBlock.h"
#include "progression/LevelSelectionManager.h"
#include "progression/SceneManagerWithParameters.h"

namespace soak {
namespace {
constexpr float kScreenW = platform::kScreenWidth, kScreenH = platform::kScreenHeight;  // the headless back end's screen
constexpr double kSettle = 1.0;  // seconds a screen is left alone before a tap
}  // namespace

std::vector<platform::PointerEvent> Route::Next(platform::World& world, double dt) {
    std::vector<platform::PointerEvent> out = std::move(lifts_);
    // A moved-from vector has no guaranteed contents, so it is emptied before new lifts are
    // queued.
    lifts_.clear();
    const std::string scene = world.scenes().activeName();
    if (scene != scene_) OnScene(scene);
    inScene_ += dt;
    idle_ += dt;
    // Returns out rather than an empty list, so a lift owed from the last press is still delivered
    // during the wait.
    if (idle_ < kSettle) return out;

    if (scene == "Intro") Tap(world, "Canvas/SafeArea/SkipButton", out);
    else if (scene == "Start") Tap(world, "Canvas/SafeArea/PlayButton", out);
    else if (scene == "LevelSelectionScene") InGrid(world, out);
    else if (scene == "Main_screen") InLevel(world, out);
    else if (scene == "LevelEndsScene") OnResults(world, out);
    else if (scene == "EndOfLastLevelScene") Tap(world, "Canvas/Panel/LevelsButton", out);
    return out;
}

void Route::OnScene(const std::string& scene) {
    scene_ = scene;
    inScene_ = 0;
    idle_ = 0;
    if (scene == "LevelSelectionScene") ++gridVisits_;
    if (scene == "Main_screen") {
        ++visit_;
        ++levelsStarted_;
        paused_ = false;
        const std::string level = thwackery::SceneManagerWithParameters::GetParam("level");
        // The level really opened overrides the planned one; without a parameter wanted_ stays as
        // it was. Text that is not a number makes stoi throw.
        if (!level.empty()) wanted_ = std::stoi(level);
    }
}

bool Route::Active(platform::World& world, const std::string& path) const {
    platform::GameObject* o = world.Find(path);
    return o && o->activeInHierarchy();
}

bool Route::Tap(platform::World& world, const std::string& path, std::vector<platform::PointerEvent>& out) {
    if (!Active(world, path)) return false;
    return Tap(*world.Find(path), world.scenes().activeName() + ": " + path, out);
}

bool Route::Tap(platform::GameObject& o, const std::string& what, std::vector<platform::PointerEvent>& out) {
    if (!o.activeInHierarchy()) return false;
    const platform::Rect r = platform::Ui::ScreenRect(o);
    const float x = r.x + r.w * 0.5f, y = r.y + r.h * 0.5f;
    if (x < 0 || y < 0 || x >= kScreenW || y >= kScreenH) return false;
    // Ids run from 5000 to 5999 and then repeat: with taps_ at 1000 the id is 5000 again.
    const long id = 5000 + taps_++ % 1000;  // clear of the bot's finger
    out.push_back({platform::PointerEvent::Kind::Down, id, x, y});
    // The lift is held back for the next call, so press and release arrive in separate steps.
    lifts_.push_back({platform::PointerEvent::Kind::Up, id, x, y});
    // Restarts the kSettle wait, which spaces successive taps.
    idle_ = 0;
    lastTap_ = what;
    return true;
}

void Route::Advance() {
    retried_ = false;
    // Wraps after the last level: with lastLevel_ at 36, 36 becomes 37, then 1, and a lap is
    // counted.
    if (++wanted_ > lastLevel_) {
        wanted_ = 1;
        ++laps_;
    }
}

void Route::InGrid(platform::World& world, std::vector<platform::PointerEvent>& out) {
    // One visit in five goes back to the title first.
    if (gridVisits_ % 5 == 4 && Tap(world, "Canvas/HomeButton", out)) return;
    for (thwackery::LevelBlock* block : world.FindObjectsOfType<thwackery::LevelBlock>()) {
        if (!block->levelDefinition() || block->levelDefinition()->level != wanted_) continue;
        if (block->IsUnlocked() && Tap(block->gameObject(), "LevelSelectionScene: the block of level " + std::to_string(wanted_), out))
            return;
        // Only the first block of the wanted level is tried; if it is locked or cannot be tapped,
        // the level is started directly below.
        break;
    }
    if (auto* grid = world.FindObjectOfType<thwackery::LevelSelectionManager>()) {
        grid->StartLevel(wanted_);
        // No Tap ran here, so the wait is restarted by hand; otherwise the next step could start
        // the level again.
        idle_ = 0;
        lastTap_ = "LevelSelectionScene: level " + std::to_string(wanted_) + " (locked) started as its block starts it";
    }
}

void Route::InLevel(platform::World& world, std::vector<platform::PointerEvent>& out) {
    // Panels come before everything else, and the short-circuit keeps it to one tap per call.
    if (Tap(world, "Canvas/TutorialPanel/PlayButton", out) || Tap(world, "Canvas/HelpTutorial/CloseButton", out) ||
        Tap(world, "Canvas/AreYouSure/Panel/YesButton", out))
        return;
    // Every visit but one in four pauses once, a few seconds into the level; the menu then resumes,
    // restarts or (one visit in eight) exits to the grid.
    auto* level = world.FindObjectOfType<thwackery::LevelManager>();
    if (Active(world, "Canvas/PauseMenu/Panel")) {
        // Visits 3 and 11 exit, 2, 6 and 10 restart, and 1, 5 and 7 resume.
        const char* choice = visit_ % 8 == 3 ? "ExitButton" : visit_ % 4 == 2 ? "RestartButton" : "ResumeButton";
        Tap(world, std::string("Canvas/PauseMenu/Panel/") + choice, out);
        return;
    }
    if (Tap(world, "Canvas/DynamiteButton", out)) return;
    if (!paused_ && visit_ % 4 != 0 && inScene_ > 4 && level && level->InLevel() && !level->IsPaused()) {
        // Marked only when the tap lands, so a failed one is tried again on a later call.
        if (Tap(world, "Canvas/PauseButton", out)) paused_ = true;
    }
}

void Route::OnResults(platform::World& world, std::vector<platform::PointerEvent>& out) {
    if (Tap(world, "Canvas/RateUs/Panel/AskLaterButton", out)) return;
    if (inScene_ < 4) return;  // the stars land
    if (Active(world, "Canvas/WonPanel")) {
        // Mostly straight on; now and then home (through the title and the grid) or a replay first.
        ++results_;
        // Moves on before the tap, so that a trip home already finds the next level wanted in the
        // grid.
        Advance();
        // Checked before the replay, so result 77, divisible by both 7 and 11, goes home.
        if (results_ % 7 == 0) Tap(world, "Canvas/WonPanel/HomeButton", out);
        else if (results_ % 11 == 0) Tap(world, "Canvas/WonPanel/ReplayButton", out);
        else Tap(world, "Canvas/WonPanel/NextButton", out);
    } else if (Active(world, "Canvas/FailedPanel")) {
        ++results_;
        // A loss: one replay with an advert's bonus (time or punches, in turn), then on to the next level.
        if (!retried_) {
            // Set before tapping: a second loss then skips this branch, and Advance clears the
            // flag for the next level.
            retried_ = true;
            const char* offer = ++losses_ % 2 ? "Canvas/FailedPanel/WatchAdTime" : "Canvas/FailedPanel/WatchAdPunch";
            if (Tap(world, offer, out) || Tap(world, "Canvas/FailedPanel/ReplayButton", out)) return;
        }
        // Also reached on a first loss when neither the offer nor the replay button could be
        // tapped.
        Advance();
        if (!Tap(world, "Canvas/FailedPanel/NextButton", out)) Tap(world, "Canvas/FailedPanel/HomeButton", out);
    }
}

}  // namespace soak
