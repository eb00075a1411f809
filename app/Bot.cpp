/*
 * Turns what the level shows into pointer events for one simulated finger. PlayInto does each
 * frame's work: it first lifts a finger left down by the frame before, then handles the tutorial
 * button before play or a risen mole during play. Both branches count time in the same waited_,
 * and a press sets lifting_ so that the next call sends the matching Up. Call it once a frame with
 * that frame's dt, since both the wait and the press and lift pairing depend on it.
 */
#include "app/Bot.h"

#include "config/MoleType.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Ui.h"
#include "platform/core/World.h"

namespace thwackery {
namespace {
// Down and Up carry the same id, so the pair reads as one finger; the headless run's scripted taps
// number theirs from 9000.
constexpr long kBotFinger = 7000;
}

// The bot keeps its own generator so that watching the game never changes the game's draws.
Bot::Bot(float skill, uint64_t seed) : reaction_(0.9f - 0.7f * skill), missRate_(0.45f * (1.0f - skill)), state_(seed * 2654435761u + 1) {}

// A linear congruential step modulo 2^64. The shift keeps the high bits because the low bits of
// such a generator repeat after short periods.
uint32_t Bot::Next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state_ >> 33);
}

void Bot::AddTo(platform::RawInput& input, platform::World& world, double dt) { PlayInto(world, dt, input.pointers); }

std::vector<platform::PointerEvent> Bot::Play(platform::World& world, double dt) {
    std::vector<platform::PointerEvent> out;
    PlayInto(world, dt, out);
    return out;
}

// The button that closes the level's tutorial balloon, when one shows.
platform::Button* Bot::TutorialButton(const LevelManager& level) {
    platform::GameObject* panel = level.tutorialPanel.get();
    if (!panel || !panel->activeInHierarchy()) return nullptr;
    for (platform::Button* b : panel->GetComponentsInChildren<platform::Button>())
        if (b->interactable && b->isActiveAndEnabled()) return b;
    return nullptr;
}

// Reads the balloon for the reaction time, then taps the centre of its button.
void Bot::Tap(const platform::Button* button, double dt, std::vector<platform::PointerEvent>& out) {
    if (!button) {
        waited_ = 0;
        return;
    }
    waited_ += dt;
    // With skill 0.8 the reaction time is 0.9 - 0.56 = 0.34 s, so at 60 frames a second the press
    // comes on the 21st frame of waiting (0.35 s).
    if (waited_ < reaction_) return;
    waited_ = 0;
    platform::Rect r = platform::Ui::ScreenRect(button->gameObject());
    lastX_ = r.x + r.w * 0.5f;
    lastY_ = r.y + r.h * 0.5f;
    out.push_back({platform::PointerEvent::Kind::Down, kBotFinger, lastX_, lastY_});
    lifting_ = true;
}

void Bot::PlayInto(platform::World& world, double dt, std::vector<platform::PointerEvent>& out) {
    // Comes before any look at the level, so the finger is lifted even if the level paused, ended
    // or went away since the press.
    if (lifting_) {
        out.push_back({platform::PointerEvent::Kind::Up, kBotFinger, lastX_, lastY_});
        lifting_ = false;
        return;
    }
    auto* level = world.FindObjectOfType<LevelManager>();
    if (level && !level->InLevel() && !level->LevelEnded()) return Tap(TutorialButton(*level), dt, out);
    platform::Camera* cam = platform::Camera::main();
    // Leaves waited_ as it is: a pause halfway through a reaction does not start the wait again,
    // whereas having no target does.
    if (!level || !cam || !level->InLevel() || level->IsPaused()) return;
    // A risen mole worth punching: up, not yet knocked down, and not the kind that costs points.
    HoleAndMoleBehavior* target = nullptr;
    for (HoleAndMoleBehavior* hole : level->HoleAndMoles())
        if (hole->isOutside && !hole->hitted && hole->currentMoleDefinition &&
            hole->currentMoleDefinition->moleType != MoleType::Prussian) {
            target = hole;
            break;
        }
    if (!target) {
        waited_ = 0;
        return;
    }
    // The wait belongs to no particular mole. If one drops while another is up, the time already
    // counted goes to the other.
    waited_ += dt;
    if (waited_ < reaction_) return;
    // Cleared before the collider is looked up, so a target without one costs a whole new reaction
    // time instead of being retried on each frame.
    waited_ = 0;
    auto* box = target->mole ? target->mole->gameObject().GetComponent<platform::BoxCollider>() : nullptr;
    if (!box) return;
    platform::Vec3 c, s;
    box->WorldBox(c, s);
    platform::Vec3 p = cam->WorldToScreenPoint(c);
    // Only x is shifted; the height stays that of the mole. A tap on the mole uses one draw and a
    // miss three, so the outcome of one tap shifts the draws of those after it.
    if (Unit() < missRate_) p.x += (Unit() < 0.5f ? -1.0f : 1.0f) * (60.0f + 80.0f * Unit());  // lands beside it
    lastX_ = p.x;
    lastY_ = p.y;
    out.push_back({platform::PointerEvent::Kind::Down, kBotFinger, p.x, p.y});
    lifting_ = true;
    // Counts presses aimed at moles, misses included; presses on the tutorial button are left out.
    ++taps_;
}

}  // namespace thwackery
