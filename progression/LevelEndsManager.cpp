/*
 * Runs the results screen after a level. Start reads the play scene's results from the scene
 * parameters, then shows either the rate-us prompt or the won or failed panel; closing the prompt
 * with "later" or "don't ask" leads to the same panels. Leaving goes through the scene parameters
 * too: the reward and the level are written before the play scene loads. When the results are
 * unusable or there is no next level, ShowMessageAndLeave sets leaving_, which makes the next,
 * replay and reward buttons do nothing while the message is up.
 */
#include "progression/LevelEndsManager.h"

#include <algorithm>
#include <array>
#include <optional>

#include "config/RewardTypes.h"
#include "progression/RateUsDialog.h"
#include "platform/services/App.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Debug.h"
#include "platform/core/Found.h"
#include "platform/core/InputState.h"
#include "platform/render/ParticleSystem.h"
#include "platform/core/Time.h"
#include "services/BackKey.h"
#include "services/GameShare.h"
#include "progression/BackToLevelGrid.h"
#include "progression/SceneManagerWithParameters.h"
#include "services/AdManager.h"
#include "services/AnalyticsCatalogue.h"

namespace thwackery {
using Scenes = SceneManagerWithParameters;

namespace {
// An empty reference is skipped, so callers can pass panels that the scene does not have.
void Show(const platform::Ref<platform::GameObject>& o, bool show) {
    if (auto* p = o.get()) p->SetActive(show);
}

void SetRewardKey(std::string_view reward) { Scenes::SetParam(std::string(RewardTypes::RewardKey), std::string(reward)); }
}  // namespace

// --- start ------------------------------------------------------------------------------------------

void LevelEndsManager::Start() {
    // Everything is hidden before the parameters are read, so a bad result leaves only the message
    // on screen.
    for (auto* o : {&watchAdPunch, &watchAdTime, &wonPanel, &failedPanel, &filledStar1, &filledStar2, &filledStar3}) Show(*o, false);
    Show(shareNotice, false);
    Show(messagePanel, false);
    if (!ReadParameters()) {
        ShowMessageAndLeave(kBadResultMessage);
        return;
    }
    for (auto& t : scoreTexts)
        if (auto* text = t.get()) text->text = "LEVEL " + std::to_string(currentLevel_) + "   SCORE " + std::to_string(levelScore_);
    if (auto* text = targetText.get())
        text->text = "ONE STAR NEEDED " + std::to_string(levelDefinition_->GetTargetScore3() / 2) + " POINTS";
    // Has to come before HasToRateUs, which reads the rateUsDialog reference set here and answers
    // false without it.
    SetupRateUsDialog();
    if (HasToRateUs())
        OnRateUs();
    else
        ShowGamePanel();
}

// The four results of the play scene, and the level they belong to. False when they do not name a
// result of a defined level (the screen was opened some other way).
bool LevelEndsManager::ReadParameters() {
    std::optional<int32_t> level = Scenes::GetIntParam(Scenes::CurrentLevelKey);
    std::optional<int32_t> score = Scenes::GetIntParam(Scenes::LevelScoreKey);
    std::optional<int32_t> punches = Scenes::GetIntParam(Scenes::PunchesLeftKey);
    std::optional<int32_t> countdown = Scenes::GetIntParam(Scenes::CurrentCountdownKey);
    if (level) currentLevel_ = *level;
    if (score) levelScore_ = *score;
    // A missing or unreadable count leaves its flag false. With 0 punches left and 12 on the
    // countdown only the punch reward is offered; with both at 0 both flags are set.
    showPunchesReward_ = punches && *punches <= 0;
    showTimeReward_ = countdown && *countdown <= 0;
    if (!level || !score) {
        platform::Debug::LogWarning("results screen: \"currentLevel\" and \"levelScore\" must be numbers, got \"" +
                                    Scenes::GetParam(Scenes::CurrentLevelKey) + "\" and \"" + Scenes::GetParam(Scenes::LevelScoreKey) + "\"");
        return false;
    }
    // Missing settings are a configuration error and the exception leaves this method, since the
    // throw stands outside the try. An undefined level number, caught below, only logs a warning
    // and sends the player back to the grid.
    if (!levelSettings) throw platform::ConfigError("the results screen has no level settings");
    try {
        levelDefinition_ = &levelSettings->First(currentLevel_);
    } catch (const platform::ConfigError& e) {
        platform::Debug::LogWarning(std::string("results screen: ") + e.what());
        return false;
    }
    return true;
}

void LevelEndsManager::SetupRateUsDialog() {
    Show(rateUs, false);
    platform::GameObject* prompt = rateUs.get();
    RateUsDialog* dialog = prompt ? prompt->GetComponent<RateUsDialog>() : nullptr;
    rateUsDialog = platform::RefTo(dialog);
    // With no dialog the reference stays empty, HasToRateUs is false and Start goes straight to
    // the result panels.
    if (!dialog) {
        if (prompt) platform::Debug::LogWarning("results screen: " + prompt->Path() + " has no RateUsDialog; the prompt is never shown");
        return;
    }
    // Old handlers are cleared before the three below are added; in the other order these would be
    // lost as well.
    dialog->ClearEventHandlers();
    dialog->onAskLaterComplete.AddListener(lifeWatch(), [this] { OnAskLater(); });
    dialog->onDontAskComplete.AddListener(lifeWatch(), [this] { OnDontAsk(); });
    dialog->onRateUsComplete.AddListener(lifeWatch(), [this] { OnRateUs(); });
}

// --- derived values -----------------------------------------------------------------------------------

bool LevelEndsManager::LevelWon() const { return levelDefinition_ && levelDefinition_->IsWon(levelScore_); }

// With 20 as the last level this is true on level 20 (20 < 21) and false on level 19 (20 < 20).
bool LevelEndsManager::NoMoreLevels() const { return levelSettings && levelSettings->LastLevel() < currentLevel_ + 1; }

bool LevelEndsManager::HasShowInterstitialAd() const {
    AdManager* ads = AdManager::instance();
    if (!ads || !ads->IsAdWithZoneIdReady(ads->Video)) return false;
    int32_t every = gameSettings ? gameSettings->showAdEveryXLevels : 0;
    // With a setting of 3 the ad is due on levels 3, 6 and 9. Zero, also used when there are no
    // game settings, turns ads off and must be tested first, because a remainder by zero is
    // undefined.
    return every != 0 && currentLevel_ % every == 0;
}

bool LevelEndsManager::HasToRateUs() const {
    const RateUsDialog* dialog = rateUsDialog.get();
    // The dialog is asked last, and only for a won level that is in the configured list.
    return LevelWon() && std::find(rateUsLevels.begin(), rateUsLevels.end(), currentLevel_) != rateUsLevels.end() && dialog &&
           dialog->HasToRateUs();
}

// --- the prompt and the result panels ---------------------------------------------------------------

void LevelEndsManager::OnRateUs() {
    HideGamePanel();
    Show(rateUs, true);
}

void LevelEndsManager::OnAskLater() {
    Show(rateUs, false);
    ShowGamePanel();
}

void LevelEndsManager::OnDontAsk() {
    Show(rateUs, false);
    ShowGamePanel();
}

void LevelEndsManager::HideGamePanel() {
    Show(wonPanel, false);
    Show(failedPanel, false);
}

// Called from Start or, when the prompt was shown first, from its answer. The star routine
// therefore starts only once the panel it belongs to is visible.
void LevelEndsManager::ShowGamePanel() {
    if (LevelWon()) {
        Show(wonPanel, true);
        if (auto* p = particles.get())
            for (auto* effect : p->GetComponentsInChildren<platform::ParticleSystem>()) effect->Play();
        StartCoroutine(SetStarsScore());
    } else {
        Show(watchAdPunch, showPunchesReward_);
        Show(watchAdTime, showTimeReward_);
        Show(failedPanel, true);
    }
}

// Each earned star lands one second after the one before; the landings run side by side.
platform::Routine LevelEndsManager::SetStarsScore() {
    // The waits add up but the landings are not awaited: with all three stars earned they appear
    // after 1, 2 and 3 seconds, and their sounds follow at about 2.5, 3.5 and 4.5 seconds.
    const std::array<int32_t, 3> targets = levelDefinition_->StarTargets();
    if (levelScore_ >= targets[0]) {
        co_await platform::WaitForSeconds(1.0);
        StartCoroutine(RotateInAndPlayClip(filledStar1, star1));
    }
    if (levelScore_ >= targets[1]) {
        co_await platform::WaitForSeconds(1.0);
        StartCoroutine(RotateInAndPlayClip(filledStar2, star2));
    }
    if (levelScore_ >= targets[2]) {
        co_await platform::WaitForSeconds(1.0);
        StartCoroutine(RotateInAndPlayClip(filledStar3, star3));
    }
}

// Shows the filled star, waits 1.5 seconds, then plays its sound and disables the empty star's
// image. The references are taken by value, so the routine holds its own copies across the wait,
// and they are looked up again afterwards because the objects may be gone by then.
platform::Routine LevelEndsManager::RotateInAndPlayClip(platform::Ref<platform::GameObject> filledStar, platform::Ref<platform::Image> star) {
    Show(filledStar, true);
    co_await platform::WaitForSeconds(1.5);
    if (platform::GameObject* landed = filledStar.get()) {
        auto* source = landed->GetComponent<platform::AudioSource>();
        if (!source) throw platform::ConfigError("filled star " + landed->Path() + " has no audio source");
        filledStarAudioSource_ = platform::RefTo(source);
        // Without a sound manager the clip is set to null, so a clip configured on the source
        // itself is not used either.
        source->clip = soundManager ? soundManager->filledStarClip : nullptr;
        source->Play();
    }
    if (auto* empty = star.get()) empty->SetEnabled(false);
}

// --- leaving the screen -------------------------------------------------------------------------------

void LevelEndsManager::LoadPlayScene(int32_t level) {
    // Overwrites any reward left from an earlier visit, so a plain replay or next level starts
    // without one.
    SetRewardKey(RewardTypes::NoReward);
    Scenes::SetParam(Scenes::LevelKey, std::to_string(level));
    Scenes::Load(Scenes::MainScreen);
}

// A won last level goes to the closing scene. Otherwise the next level is looked up before any ad
// is shown, so the player does not sit through an ad only to learn that there is nothing to play.
void LevelEndsManager::OnNextLevel() {
    if (leaving_) return;
    bool won = LevelWon();
    if (won && NoMoreLevels()) {
        Scenes::Load(Scenes::EndOfLastLevelScene);
        return;
    }
    // After losing the last level (or before a gap in the numbering) there is nothing to play next.
    int32_t next = currentLevel_ + 1;
    try {
        if (!levelSettings) throw platform::ConfigError("the results screen has no level settings");
        // Called only for its exception when the level is not defined; the result is not used.
        levelSettings->Single(next);
    } catch (const platform::ConfigError& e) {
        platform::Debug::LogWarning(std::string("results screen: no next level: ") + e.what());
        ShowMessageAndLeave(kNoLevelMessage);
        return;
    }
    // The play scene is requested right after the ad is started, without waiting for the ad's
    // result.
    if (won && HasShowInterstitialAd()) ShowInterstitialAd();
    LoadPlayScene(next);
}

void LevelEndsManager::ShowInterstitialAd() {
    int32_t level = currentLevel_;
    // The callback captures the level number by value and not this screen, which may already be
    // gone when the ad reports back.
    AdManager::instance()->ShowInterstitialAd([level](AdResult result) { PresentInterstitialAdCallback(level, result); });
}

void LevelEndsManager::PresentInterstitialAdCallback(int32_t level, AdResult result) {
    AnalyticsCatalogue::OpenInterstitialAd(level, result);
    platform::Time::SetTimeScale(1);
}

void LevelEndsManager::OnReplayLevel() {
    if (leaving_) return;
    AnalyticsCatalogue::LevelRestartFromResults(currentLevel_);
    LoadPlayScene(currentLevel_);
}

void LevelEndsManager::OnOpenAdReward() {
    if (leaving_) return;
    AdManager* ads = AdManager::instance();
    if (ads && ads->IsAdWithZoneIdReady(ads->RewardedVideo)) {
        // Here the callback needs the screen, so it holds a reference and checks it: if the screen
        // has gone, the result is dropped and no scene is loaded.
        ads->ShowRewardedVideoAd([self = ref<LevelEndsManager>()](AdResult result) {
            if (LevelEndsManager* screen = self.get()) screen->PresentRewardCallback(result);
        });
        return;
    }
    // With no ad ready the button still works, as a replay without a reward.
    LoadPlayScene(currentLevel_);
}

void LevelEndsManager::PresentRewardCallback(AdResult result) {
    SetRewardKey(RewardTypes::NoReward);
    // Only an ad watched to the end replaces the NoReward set above. When both punches and time
    // ran out, the punch reward wins. The play scene loads whatever the result.
    if (result == AdResult::Finished) SetRewardKey(showPunchesReward_ ? RewardTypes::RewardPunch : RewardTypes::RewardTime);
    AnalyticsCatalogue::OpenAdReward(currentLevel_, showPunchesReward_, result);
    Scenes::SetParam(Scenes::LevelKey, std::to_string(currentLevel_));
    Scenes::Load(Scenes::MainScreen);
}

void LevelEndsManager::LoadLevelSelection() { Scenes::Load(Scenes::LevelSelectionScene); }

void LevelEndsManager::Update() { HandleBackButton(); }

void LevelEndsManager::HandleBackButton() {
    // leaving_ is not checked here, so the back key can cut short the wait of
    // ShowMessageThenLevelGrid.
    if (BackKeyWentDown()) LoadLevelSelection();
}

void LevelEndsManager::ShowMessageAndLeave(const char* message) {
    // Nothing here sets it back to false: from now on the screen only waits for the level grid.
    leaving_ = true;
    HideGamePanel();
    Show(rateUs, false);
    StartCoroutine(ShowMessageThenLevelGrid(messagePanel, message));
}

// --- share --------------------------------------------------------------------------------------------

void LevelEndsManager::OnShare() { StartCoroutine(Share()); }

platform::Routine LevelEndsManager::Share() {
    // The share starts after the current frame has ended, not inside the button's handler.
    co_await platform::EndOfFrame();
    GameShare::Share(playStore);
    if (shareNotice) {
        // Stops the timer of an earlier notice; otherwise a second share halfway through the first
        // notice would have its own notice hidden after half the time.
        if (notice_) StopCoroutine(notice_);
        notice_ = StartCoroutine(ShowNotice());
    }
}

platform::Routine LevelEndsManager::ShowNotice() {
    Show(shareNotice, true);
    co_await platform::WaitForSeconds(kNoticeSeconds);
    Show(shareNotice, false);
}

}  // namespace thwackery
