// LevelEndsManager: the level-results screen: the won panel with its stars landing one by one, or the
// failed panel with the rewarded-advert offers; next level, replay, share, the rate-us prompt on a few
// levels and an interstitial advert every few levels.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "config/GameSettings.h"
#include "config/LevelSettings.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/ui/Ui.h"
#include "platform/services/Adverts.h"
#include "services/PlayStoreVarsObject.h"

namespace platform {
class AudioSource;
}

namespace thwackery {

class RateUsDialog;
using platform::AdResult;

class LevelEndsManager : public platform::Component {
public:
    // Configured.
    const LevelSettings* levelSettings = nullptr;
    platform::Ref<platform::Image> star1, star2, star3;  // the empty stars, hidden as their filled ones land
    platform::Ref<platform::GameObject> wonPanel, failedPanel;
    platform::Ref<platform::GameObject> rateUs;  // carries the RateUsDialog
    const PlayStoreVarsObject* playStore = nullptr;
    const SoundManager* soundManager = nullptr;
    const GameSettings* gameSettings = nullptr;
    platform::Ref<platform::GameObject> filledStar1, filledStar2, filledStar3;  // each with its own audio source
    platform::Ref<platform::GameObject> particles;  // its active particle effects play when the won panel opens
    platform::Ref<platform::GameObject> watchAdTime, watchAdPunch;  // the two advert offers of the failed panel
    // Texts that show the level and its final score, on either panel; may be empty.
    std::vector<platform::Ref<platform::Text>> scoreTexts;
    // On the failed panel: the score that one star needed; may be empty.
    platform::Ref<platform::Text> targetText;
    // Shown for a moment after sharing, where the share text goes to the clipboard; may be empty.
    platform::Ref<platform::GameObject> shareNotice;
    // Shown before the screen falls back to the level grid when there is no level to go on with; its first
    // UI text takes the message. May be empty.
    platform::Ref<platform::GameObject> messagePanel;

    template <class V>
    void Reflect(V& v) {
        v("levelSettings", levelSettings);
        v("star1", star1);
        v("star2", star2);
        v("star3", star3);
        v("wonPanel", wonPanel);
        v("failedPanel", failedPanel);
        v("rateUs", rateUs);
        v("playStore", playStore);
        v("soundManager", soundManager);
        v("gameSettings", gameSettings);
        v("filledStar1", filledStar1);
        v("filledStar2", filledStar2);
        v("filledStar3", filledStar3);
        v("particles", particles);
        v("watchAdTime", watchAdTime);
        v("watchAdPunch", watchAdPunch);
        v("scoreTexts", scoreTexts);
        v("targetText", targetText);
        v("shareNotice", shareNotice);
        v("messagePanel", messagePanel);
    }

    static constexpr float kNoticeSeconds = 2.5f;   // how long the share notice stays
    static constexpr const char* kNoLevelMessage = "There is no next level yet. Back to the levels!";
    static constexpr const char* kBadResultMessage = "This result cannot be shown. Back to the levels!";

    // The screen's buttons.
    void OnNextLevel();
    void OnReplayLevel();
    void OnOpenAdReward();
    void OnShare();
    // Leaves for the level grid (the back key, and the screen's home button).
    void LoadLevelSelection();
    // The rate-us dialog's three answers.
    void OnAskLater();
    void OnDontAsk();
    void OnRateUs();
    // Advert outcomes.
    void PresentRewardCallback(AdResult result);
    // Uses only the level number, since it can arrive after the play scene has replaced this screen.
    static void PresentInterstitialAdCallback(int32_t level, AdResult result);

    // Read-only state.
    int32_t currentLevel() const { return currentLevel_; }
    int32_t levelScore() const { return levelScore_; }
    const LevelDefinition* levelDefinition() const { return levelDefinition_; }
    bool LevelWon() const;
    bool NoMoreLevels() const;
    bool HasShowInterstitialAd() const;
    bool HasToRateUs() const;
    // The levels on which the rate-us prompt may appear.
    const std::vector<int32_t> rateUsLevels{10, 20, 25, 30};
    // The audio source of the filled star that played last, or null.
    platform::AudioSource* filledStarAudioSource() const { return filledStarAudioSource_.get(); }

protected:
    void Start() override;
    void Update() override;

private:
    bool ReadParameters();
    void SetupRateUsDialog();
    void ShowGamePanel();
    void HideGamePanel();
    platform::Routine SetStarsScore();
    platform::Routine RotateInAndPlayClip(platform::Ref<platform::GameObject> filledStar, platform::Ref<platform::Image> star);
    void ShowInterstitialAd();
    void LoadPlayScene(int32_t level);
    platform::Routine Share();
    platform::Routine ShowNotice();
    // Gives up on the screen: the buttons do nothing more, and the message leads back to the level grid.
    void ShowMessageAndLeave(const char* message);
    void HandleBackButton();

    int32_t currentLevel_ = 0;
    int32_t levelScore_ = 0;
    bool showPunchesReward_ = false;
    bool showTimeReward_ = false;
    const LevelDefinition* levelDefinition_ = nullptr;
    platform::OptionalRef<RateUsDialog> rateUsDialog;  // on rateUs; without one the prompt is never shown
    platform::OptionalRef<platform::AudioSource> filledStarAudioSource_;  // the last star's, once one has landed
    platform::RoutineHandle notice_;
    bool leaving_ = false;  // the no-level message is up and the grid is about to load
};

}  // namespace thwackery
