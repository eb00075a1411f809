// LevelManager: the score, the star bar, the combos and the level controller's side of the power-ups.
#include <array>

#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "level/PowerUpManager.h"
#include "platform/services/App.h"
#include "platform/core/Debug.h"
#include "platform/core/Found.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "services/AnalyticsCatalogue.h"

namespace thwackery {
using platform::Debug;
using platform::WaitForSeconds;


// Has to run before StartLevel: the combo code uses goldenGlove and dynamite without a null check.
void LevelManager::SetupPowerUps() {
    if (auto* t = comboText.get()) {
        t->SetEnabled(gameSettings && gameSettings->showComboLevel);
        t->text = "";
    }
    goldenGlove = platform::RefTo(powerUpManager->GetPowerUp<GoldenGlove>(PowerUpType::GoldenGlove));
    dynamite = platform::RefTo(powerUpManager->GetPowerUp<Dynamite>(PowerUpType::Dynamite));
    // The plain pictures are kept here, before a golden glove can replace them;
    // GoldenGloveDisableAction puts them back.
    if (auto* sr = FirstRenderer(leftPunchCursor.get())) regularLeftPunch = sr->sprite;
    if (auto* sr = FirstRenderer(rightPunchCursor.get())) regularRightPunch = sr->sprite;
}

void LevelManager::SetupScoreDisplay() {
    if (auto* r = robbedEffect.get()) r->SetActive(false);
    // filledStar is not displayed itself. It only lends its sprite to the stars that are reached.
    if (auto* f = filledStar.get()) f->SetEnabled(false);
    // The first star still has its empty picture at this point, so it serves as the model for
    // emptying all three.
    if (auto* s = scoreStar1.get()) emptyStar = s->sprite;
}

// Maps a score onto a bar 340 units wide and centred on 0. With a third target of 1000, a score of
// 0 gives -170, 250 gives -85, 500 gives 0 and 1000 gives 170. A higher score lands beyond the
// right end.
float LevelManager::GetPosition(int32_t targetScore) const {
    const float perPoint = 340.0f / static_cast<float>(currentLevel->GetTargetScore3());
    const float along = perPoint * static_cast<float>(targetScore);
    return along - 170.0f;
}

float LevelManager::GetFillAmount(int32_t targetScore) const {
    // Both sides are cast because an integer division would give 0 for every score below the third
    // target.
    return static_cast<float>(targetScore) / static_cast<float>(currentLevel->GetTargetScore3());
}

void LevelManager::SetStarBar() {
    platform::Image* stars[3] = {scoreStar1.get(), scoreStar2.get(), scoreStar3.get()};
    if (!stars[0] || !stars[1] || !stars[2]) return;
    const std::array<int32_t, 3> targets = currentLevel->StarTargets();
    // The first star's height and vertical position are applied to all three, so only x differs
    // between them.
    const float y = stars[0]->gameObject().rect.anchoredPosition.y;
    const float height = stars[0]->gameObject().rect.size.y;
    for (int i = 0; i < 3; ++i) {
        stars[i]->gameObject().rect.anchoredPosition = {GetPosition(targets[i]), y};
        stars[i]->gameObject().rect.size.y = height;
    }
}

void LevelManager::AddScore(int32_t points) {
    const int32_t sum = score + points;
    // The score never drops below zero: 30 points and a loss of 50 leave 0.
    score = sum < 0 ? 0 : sum;
    const std::array<int32_t, 3> targets = currentLevel->StarTargets();
    const float scorePosition = GetPosition(score);
    // The star's x came from GetPosition in SetStarBar, so it can be compared with the score's
    // position. The points are passed on as given, even when the sum was clamped, so that a loss
    // is still seen as one.
    if (auto* s = scoreStar1.get()) UpdateStar(*s, s->gameObject().rect.anchoredPosition.x, scorePosition, targets[0], points);
    if (auto* s = scoreStar2.get()) UpdateStar(*s, s->gameObject().rect.anchoredPosition.x, scorePosition, targets[1], points);
    if (auto* s = scoreStar3.get()) UpdateStar(*s, s->gameObject().rect.anchoredPosition.x, scorePosition, targets[2], points);
    if (auto* fill = scoreFilledImage.get()) fill->SetFillAmount(GetFillAmount(score));
}

void LevelManager::UpdateStar(platform::Image& star, float starPosition, float scorePosition, int32_t targetScore, int32_t points) {
    // A star fills once its target is reached and is emptied only by a loss. With a target of 400,
    // going from 390 to 410 fills it, and losing 20 again empties it.
    if (starPosition <= scorePosition && score >= targetScore) {
        if (auto* f = filledStar.get()) star.sprite = f->sprite;
    } else if (points < 0) {
        star.sprite = emptyStar;
    }
}

void LevelManager::CheckCombo(int32_t points) {
    const float now = platform::Time::time();
    // A counted hit does not move the timer, so the window runs from StartCombo and not from the
    // last hit. With comboTime 5 and a start at 10, hits at 12 and 15 count, while one at 15.5
    // starts a new combo and is not counted itself.
    if (!comboStarted || now - timer > static_cast<float>(gameSettings ? gameSettings->comboTime : 0)) {
        StartCombo("Reset. Time.");
    } else if (points > 0) {
        comboCounter += 1;
        Debug::LogFormat("Combo hits: {0}", comboCounter);
        if (auto* t = comboText.get()) t->text = Debug::Format("Combo hits: {0}", {std::to_string(comboCounter)});
    }
    if (!gameSettings) return;
    if (comboCounter >= gameSettings->goldenGloveCombo) {
        // The counter returns to 0 only when the glove is switched on here. While the glove is
        // already on, the counter keeps growing and can reach the dynamite threshold below.
        if (!powerUpManager->IsEnabled(PowerUpType::GoldenGlove)) {
            comboCounter = 0;
            // The glove is given the level's full starting time before it is enabled, the same
            // order as for the forever glove in HandleTouches.
            goldenGlove->countdownStart = currentLevel->countdownStart;
            goldenGlove->EnablePowerUp();
            if (auto* t = comboText.get()) t->text = "Golden glove";
        }
        AnalyticsCatalogue::ComboGoldenGlove(GetAnalyticsLevelDetails());
    }
    if (comboCounter >= gameSettings->dynamiteCombo) {
        if (!powerUpManager->IsEnabled(PowerUpType::Dynamite)) {
            comboCounter = 0;
            dynamite->EnablePowerUp();
            if (auto* t = comboText.get()) t->text = "Dynamite";
        }
        AnalyticsCatalogue::ComboDynamite(GetAnalyticsLevelDetails());
    }
}

void LevelManager::StartCombo(const std::string& resetText) {
    if (comboStarted) {
        comboStarted = false;
        comboCounter = 0;
        if (auto* t = comboText.get()) t->text = resetText;
    }
    // The window restarts on every call, whether or not a combo was running.
    timer = platform::Time::time();
    comboStarted = true;
    Debug::Log("Combo started");
    if (auto* t = comboText.get()) t->text = "Combo started";
}

void LevelManager::Robbed(int32_t robbedScore) { StartCoroutine(RobbedRoutine(robbedScore)); }

platform::Routine LevelManager::RobbedRoutine(int32_t robbedScore) {
    // With nothing to take, the deduction is skipped but the effect still plays. A loss larger
    // than the score is cut off at zero by AddScore.
    if (score > 0) {
        AddScore(-robbedScore);
        Debug::LogFormat("robbed: {0}", robbedScore);
    }
    if (auto* r = robbedEffect.get()) r->SetActive(true);
    co_await WaitForSeconds(1);
    if (auto* r = robbedEffect.get()) r->SetActive(false);
}

platform::Routine LevelManager::ShowDamage() {
    // Three blinks of 0.1 seconds on and 0.1 off, about 0.6 seconds in all. The image is fetched
    // again after each wait because it may be gone by then.
    for (int i = 0; i < 3; ++i) {
        if (auto* d = damageImage.get()) d->SetEnabled(true);
        co_await WaitForSeconds(0.1);
        if (auto* d = damageImage.get()) d->SetEnabled(false);
        co_await WaitForSeconds(0.1);
    }
}

void LevelManager::DynamiteOnPowerUpAction() {
    // Only moles that are out of their holes count. Their points are added in one sum, so the
    // stars and the bar update once; no punch is spent and the combo is not touched.
    int32_t sum = 0;
    for (HoleAndMoleBehavior* hole : holeAndMoles)
        if (hole->isOutside) sum += hole->BurnInHell();
    AddScore(sum);
}

void LevelManager::GoldenGloveEnableAction() {
    if (auto* sr = FirstRenderer(leftPunchCursor.get())) sr->sprite = leftGoldenPunchCursor;
    if (auto* sr = FirstRenderer(rightPunchCursor.get())) sr->sprite = rightGoldenPunchCursor;
}

void LevelManager::GoldenGloveDisableAction() {
    if (auto* sr = FirstRenderer(leftPunchCursor.get())) sr->sprite = regularLeftPunch;
    if (auto* sr = FirstRenderer(rightPunchCursor.get())) sr->sprite = regularRightPunch;
}

}  // namespace thwackery
