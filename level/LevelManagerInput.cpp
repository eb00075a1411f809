// LevelManager: the every-frame punch handling and the glove cursors.
#include "level/GoldenGlove.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "level/PowerUpManager.h"
#include "platform/services/Adverts.h"
#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/core/InputState.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"

namespace thwackery {
using platform::Input;
using platform::Vec3;

// Hidden or shown alike: a glove withdrawn between two punches still takes the power-up's picture and
// has its jab reset.
platform::SpriteRenderer* LevelManager::FirstRenderer(platform::GameObject* cursor) {
    return cursor ? cursor->GetComponentInChildren<platform::SpriteRenderer>(true) : nullptr;
}
platform::Animator* LevelManager::FirstAnimator(platform::GameObject* cursor) {
    return cursor ? cursor->GetComponentInChildren<platform::Animator>(true) : nullptr;
}

// Update calls this every frame. The gates run from cheap to costly, and each touch that began in
// this frame is then played as its own punch, so two fingers landing together cost two punches.
void LevelManager::HandleTouches() {
    // OnResume stamps resumedFrame_, so a touch that begins in the very frame of resuming does not
    // throw a punch as well.
    if (!inLevel || isPaused || platform::Time::frameCount() == resumedFrame_) return;
    bool touchBegan = false;
    for (int i = 0; i < Input::touchCount() && !touchBegan; ++i) touchBegan = Input::GetTouch(i).phase == platform::TouchPhase::Began;
    auto foreverGloveDue = [&] {
        return gameSettings && gameSettings->foreverGoldenGlove && !powerUpManager->IsEnabled(PowerUpType::GoldenGlove);
    };
    // Without a new touch only the forever glove below can act (the pause button, when the pointer is
    // over it, is shown already), so the UI ray cast waits for a touch.
    if ((touchBegan || foreverGloveDue()) && IsPointerOverPauseButton()) return;
    // A full-screen advert (the interstitial before this level) takes every tap meant for the lawn.
    if (platform::Adverts::Service().IsShowing()) return;
    // OnResume leaves the pause button hidden; this line brings it back on the next frame that
    // gets past the gates.
    ShowHidePauseButton(true);
    if (foreverGloveDue()) {
        goldenGlove->countdownStart = currentLevel->countdownStart;
        goldenGlove->EnablePowerUp();
    }
    for (int i = 0; i < Input::touchCount(); ++i) {
        platform::Touch touch = Input::GetTouch(i);
        if (touch.phase != platform::TouchPhase::Began) continue;
        // The glove is shown before the ray cast, so a miss gets the same jab as a hit.
        ShowGlove({touch.x, touch.y, 0});
        platform::Camera* cam = platform::Camera::main();
        if (!cam) continue;
        auto hit = platform::Physics::Raycast(cam->ScreenPointToRay({touch.x, touch.y}));
        // Nothing under the finger still costs a punch and restarts the combo.
        if (!hit) {
            StartCombo("Reset. Punch");
            PunchMiss();
            continue;
        }
        platform::GameObject& target = hit->collider->gameObject();
        // A collider with another tag costs no punch and leaves the combo alone; only the glove is
        // seen.
        if (target.tag != "HoleAndMole") continue;
        HoleAndMoleBehavior* hole = target.GetComponentInParent<HoleAndMoleBehavior>();
        if (!hole) continue;
        int32_t points = hole->Hit(false);
        // The points go in before PunchHit spends the punch. On the last punch PunchHit ends the
        // level and the score is stored, so points added later would be missing from it.
        AddScore(points);
        if (points < 0) StartCoroutine(ShowDamage());
        // This also has to come before PunchHit, because a combo may switch a power-up on and
        // FinishLevel switches the power-ups off.
        CheckCombo(points);
        PunchHit();
    }
}

bool LevelManager::IsPointerOverPauseButton() const {
    platform::GameObject* button = pauseButton.get();
    if (!button) return false;
    platform::Ui::RaycastAll(Input::pointerPosition(), pointerHits_);
    for (platform::Graphic* g : pointerHits_)
        if (g->gameObject().name == button->name) return true;
    // Around a small picture the button's touch area takes the tap too.
    const platform::Button* pressed = platform::Ui::ButtonAt(Input::pointerPosition());
    return pressed && &pressed->gameObject() == button;
}

// The converted point is negated in x and y, and the sign of the result picks the glove. A world
// point of (-1.5, 0.8) becomes (1.5, -0.8) and brings out the right glove; x = 0 counts as right
// too.
void LevelManager::ShowGlove(Vec3 missPosition) {
    platform::Camera* cam = platform::Camera::main();
    if (!cam) return;
    Vec3 w = cam->ScreenToWorldPoint({missPosition.x, missPosition.y, -3});
    Vec3 g{-w.x, -w.y, 0};
    if (g.x >= 0) {
        ShowRightPunch(g, "rightPunch");
        StartCoroutine(PunchBack(rightPunchCursor, "rightPunch"));
    } else {
        ShowLeftPunch(g, "leftPunch");
        StartCoroutine(PunchBack(leftPunchCursor, "leftPunch"));
    }
}

void LevelManager::ShowRightPunch(Vec3 position, const std::string& paramName) {
    platform::GameObject* cursor = rightPunchCursor.get();
    if (!cursor) return;
    cursor->SetActive(true);
    platform::SpriteRenderer* sr = FirstRenderer(cursor);
    float wd = sr ? sr->WorldBounds().w : 0;
    // The glove is moved outwards by half its width. With a width of 2, a punch at x = 1.5 puts
    // the glove at 2.5; without a renderer the offset is 0.
    cursor->SetPosition({position.x + 0.5f * wd, position.y, position.z});
    if (auto* a = FirstAnimator(cursor)) a->SetBool(paramName, true);
}

void LevelManager::ShowLeftPunch(Vec3 position, const std::string& paramName) {
    platform::GameObject* cursor = leftPunchCursor.get();
    if (!cursor) return;
    cursor->SetActive(true);
    platform::SpriteRenderer* sr = FirstRenderer(cursor);
    float wd = sr ? sr->WorldBounds().w : 0;
    // Mirror of the right glove: half the width is subtracted, so -1.5 with a width of 2 becomes
    // -2.5.
    cursor->SetPosition({position.x - 0.5f * wd, position.y, position.z});
    if (auto* a = FirstAnimator(cursor)) a->SetBool(paramName, true);
}

// Both parameters are taken by value because the routine outlives the call that started it. The
// glove is looked up again after the wait, since it may be gone by then.
platform::Routine LevelManager::PunchBack(platform::Ref<platform::GameObject> punchCursor, std::string paramName) {
    co_await platform::WaitForSeconds(0.1);
    if (auto* a = FirstAnimator(punchCursor.get())) a->SetBool(paramName, false);
    if (auto* c = punchCursor.get()) c->SetActive(false);
}

void LevelManager::PunchHit() {
    // AddPunches tests for the end only when the budget reaches zero. The call after it catches a
    // hit that reached the top score with punches left; if the level has already ended it returns
    // at once.
    AddPunches(-1);
    IsLevelEnd();
}

void LevelManager::PunchMiss() {
    AddPunches(-1);
    IsLevelEnd();
}

}  // namespace thwackery
