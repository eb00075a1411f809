// LevelManager: the level controller of the play scene. Runs one level from its start to its end: the start
// sequence, the lawn, the time and punch budgets, the punches, the score, star bar and combos, pause and
// tutorials, and the hand-over to the results screen.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "audio/CommunicationChannel.h"
#include "audio/SoundManager.h"
#include "config/GameSettings.h"
#include "config/LevelSettings.h"
#include "config/LootSettings.h"
#include "config/MolesScaleSettings.h"
#include "config/MolesSettings.h"
#include "config/TutorialsObject.h"
#include "platform/services/Analytics.h"
#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class HoleAndMoleBehavior;
class PowerUpManager;
class GoldenGlove;
class Dynamite;
class PanelAnimator;
class ConfirmDialog;

class LevelManager : public platform::Component {
public:
    // Configured: level start, lawn and budgets.
    const LevelSettings* levelSettings = nullptr;
    const MolesSettings* molesSettings = nullptr;
    const MolesScaleSettings* molesScaleSettings = nullptr;  // held for the content; no behaviour reads it
    const LootSettings* lootSettings = nullptr;
    const SoundManager* soundManager = nullptr;
    const CommunicationChannel* commChannel = nullptr;
    platform::Ref<PowerUpManager> powerUpManager;
    const platform::ObjectTemplate* holeAndMoleTemplate = nullptr;
    const platform::ObjectTemplate* levelContainerTemplate = nullptr;
    const platform::ObjectTemplate* grass1Template = nullptr;
    const platform::ObjectTemplate* grass2Template = nullptr;
    const platform::ObjectTemplate* grass3Template = nullptr;
    platform::Ref<platform::Text> levelLabel;
    platform::Ref<platform::Text> countdownText;
    platform::Ref<platform::Text> punchesLabel;
    platform::Ref<platform::GameObject> levelPanel;
    platform::Ref<platform::GameObject> transitionPanel;
    platform::Ref<platform::GameObject> pauseButton;
    platform::Ref<platform::GameObject> pauseMenuPanel;
    platform::Ref<platform::GameObject> help;
    // Configured: punches and gloves.
    platform::Ref<platform::GameObject> leftPunchCursor;
    platform::Ref<platform::GameObject> rightPunchCursor;
    const GameSettings* gameSettings = nullptr;
    // Configured: score, star bar and combos.
    platform::Ref<platform::Image> scoreStar1, scoreStar2, scoreStar3;
    platform::Ref<platform::Image> filledStar;
    platform::Ref<platform::Image> scoreFilledImage;
    platform::Ref<platform::Image> damageImage;
    platform::Ref<platform::GameObject> robbedEffect;
    platform::Ref<platform::Text> comboText;
    platform::Sprite leftGoldenPunchCursor = nullptr;
    platform::Sprite rightGoldenPunchCursor = nullptr;
    // Configured: pause and tutorials.
    platform::Ref<platform::GameObject> areYouSure;
    const TutorialsObject* tutorials = nullptr;
    platform::Ref<platform::GameObject> tutorialPanel;
    platform::Ref<platform::GameObject> nonDiegeticTutorialPanel;
    // Shown when the level cannot start (a level parameter that is not a number, or no such level); its
    // first text says so, and the level selection loads a moment later.
    platform::Ref<platform::GameObject> messagePanel;

    template <class V>
    void Reflect(V& v) {
        v("levelSettings", levelSettings, platform::kRequired);
        v("molesSettings", molesSettings, platform::kRequired);
        v("molesScaleSettings", molesScaleSettings);
        v("lootSettings", lootSettings);
        v("soundManager", soundManager);
        v("commChannel", commChannel);
        v("powerUpManager", powerUpManager, platform::kRequired);
        v("holeAndMoleTemplate", holeAndMoleTemplate, platform::kRequired);
        v("levelContainerTemplate", levelContainerTemplate, platform::kRequired);
        v("grass1Template", grass1Template);
        v("grass2Template", grass2Template);
        v("grass3Template", grass3Template);
        v("levelLabel", levelLabel);
        v("countdownText", countdownText);
        v("punchesLabel", punchesLabel);
        v("levelPanel", levelPanel);
        v("transitionPanel", transitionPanel);
        v("pauseButton", pauseButton);
        v("pauseMenuPanel", pauseMenuPanel);
        v("help", help);
        v("leftPunchCursor", leftPunchCursor);
        v("rightPunchCursor", rightPunchCursor);
        v("gameSettings", gameSettings, platform::kRequired);
        v("scoreStar1", scoreStar1);
        v("scoreStar2", scoreStar2);
        v("scoreStar3", scoreStar3);
        v("filledStar", filledStar);
        v("scoreFilledImage", scoreFilledImage);
        v("damageImage", damageImage);
        v("robbedEffect", robbedEffect);
        v("comboText", comboText);
        v("leftGoldenPunchCursor", leftGoldenPunchCursor);
        v("rightGoldenPunchCursor", rightGoldenPunchCursor);
        v("areYouSure", areYouSure);
        v("tutorials", tutorials);
        v("tutorialPanel", tutorialPanel);
        v("nonDiegeticTutorialPanel", nonDiegeticTutorialPanel);
        v("messagePanel", messagePanel);
    }

    // Read-only state.
    int32_t CurrentCountdown() const { return currentCountdown; }
    int32_t PunchesLeft() const { return punchesLeft; }
    bool IsPaused() const { return isPaused; }
    int32_t Score() const { return score; }
    const LevelDefinition* CurrentLevelDefinition() const { return currentLevel; }
    const std::vector<HoleAndMoleBehavior*>& HoleAndMoles() const { return holeAndMoles; }
    bool InLevel() const { return inLevel; }
    bool LevelActive() const { return levelActive; }
    bool LevelEnded() const { return levelEnd; }
    int32_t ComboCounter() const { return comboCounter; }

    // Level flow.
    void ActivateLevel();
    void ExtraTime(int32_t extraTime);
    void ExtraPuches(int32_t extraPunches);
    bool LevelWon() const;
    void StartNextLevel();
    // Score and power-ups.
    void Robbed(int32_t robbedScore);
    void DynamiteOnPowerUpAction();
    void GoldenGloveEnableAction();
    void GoldenGloveDisableAction();
    // Pause and tutorials.
    void OnPause();
    void OnResume();
    void Pause(bool paused) { isPaused = paused; }
    void OnGoToUITutorial();
    // Exit and restart, each after a yes in the are-you-sure dialog (LevelManagerExit.cpp).
    void OnExitLevel();
    void OnRestart();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    // Start and budgets (LevelManagerStart.cpp).
    void SetUserSelectedLevel();
    void StartLevel(int32_t level);
    void SetMusicLevel();
    void SetInitialCountdown();
    void SetInitialPunches();
    void BuildLevel();
    void BuildMole(const platform::ObjectTemplate* tpl, int index);
    void BuildGrass(const platform::ObjectTemplate* tpl, int index);
    platform::Routine Countdown();
    void SetCountdown(int32_t time);
    void AddTime(int32_t time);
    void SetPunches(int32_t punches);
    void AddPunches(int32_t punches);
    void DecreasePunchesLeft() { AddPunches(-1); }
    void IsLevelEnd();
    void FinishLevel();
    void CountdownOrPunchesReachedZero();
    platform::Routine LoadLevelEndsWithTransition();
    void SetupTransitionPanel();
    // The n-th UI image of a hierarchy (from 0): on the object and its active descendants, depth-first, its own first.
    static platform::Image* NthUiImage(platform::GameObject& o, std::size_t n);
    void ShowHideTransitionPanel(bool show);
    platform::AnalyticsParams GetAnalyticsLevelDetails() const;
    void CannotStart(const std::string& why);
    // Punches and gloves (LevelManagerInput.cpp).
    // A cursor's first sprite renderer and animator: on its object or below it, depth-first, its own first,
    // whether the glove is shown or hidden.
    static platform::SpriteRenderer* FirstRenderer(platform::GameObject* cursor);
    static platform::Animator* FirstAnimator(platform::GameObject* cursor);
    void HandleTouches();
    bool IsPointerOverPauseButton() const;
    void ShowGlove(platform::Vec3 missPosition);
    void ShowRightPunch(platform::Vec3 position, const std::string& paramName);
    void ShowLeftPunch(platform::Vec3 position, const std::string& paramName);
    platform::Routine PunchBack(platform::Ref<platform::GameObject> punchCursor, std::string paramName);
    void PunchHit();
    void PunchMiss();
    // Score, star bar and combos (LevelManagerScore.cpp).
    void AddScore(int32_t points);
    void UpdateStar(platform::Image& star, float starPosition, float scorePosition, int32_t targetScore, int32_t points);
    float GetPosition(int32_t targetScore) const;
    float GetFillAmount(int32_t targetScore) const;
    void SetStarBar();
    void CheckCombo(int32_t points);
    void StartCombo(const std::string& resetText);
    platform::Routine RobbedRoutine(int32_t robbedScore);
    platform::Routine ShowDamage();
    void SetupPowerUps();
    void SetupScoreDisplay();
    // Pause and tutorials (LevelManagerPause.cpp).
    void HandleBackButton();
    void SetupAreYouSurePanel();
    void SetupTutorialPanel();
    bool HasToShowTutorial(int32_t level) const;
    const Tutorial* GetTutorial(int32_t level) const;
    void ShowTutorial(const Tutorial& tutorial);
    void ShowHidePauseButton(bool show);
    void ShowHidePausePanel(bool show);
    void ShowHideHelpButton(bool show);
    void ShowHideAreYouSurePanel(bool show);
    void ShowHideTutorialPanel(bool show);
    // Exit and restart (LevelManagerExit.cpp).
    ConfirmDialog& AreYouSureDialog();
    void AskAreYouSure(void (LevelManager::*onYes)());
    void ExitLevel();
    void RestartLevel();

    // Run-time state.
    int32_t userSelectedLevel = 1;
    bool testingLevel = false;
    int32_t testingLevelNumber = 0;
    std::string rewardType;
    const LevelDefinition* currentLevel = nullptr;
    int32_t currentCountdown = 0;
    int32_t punchesLeft = 0;
    int32_t score = 0;
    bool inLevel = false;
    bool levelActive = false;
    bool levelEnd = false;
    bool isPaused = false;
    // The frame OnResume ran in: not yet a frame of play, whichever step of the frame resumed (a button's
    // click comes before the Updates, the back key within them), so the pause button stays hidden through it.
    uint64_t resumedFrame_ = UINT64_MAX;
    // The holes it built into the level container, its own child, which goes only with it: raw pointers
    // that live as long as this component.
    std::vector<HoleAndMoleBehavior*> holeAndMoles;
    mutable std::vector<platform::Graphic*> pointerHits_;  // IsPointerOverPauseButton's scratch, reused every frame
    platform::Ref<platform::GameObject> levelContainer;  // empty until the lawn is built
    platform::OptionalRef<PanelAnimator> panelAnimator;   // on the transition panel, when it animates
    platform::Ref<ConfirmDialog> areYouSureDialog;        // the dialog on areYouSure, taken on first use
    platform::Ref<platform::Image> transitionWinImage;    // the transition panel's pictures, taken at Start
    platform::Ref<platform::Image> transitionTryAgainImage;
    // Score and combos.
    platform::Sprite emptyStar = nullptr;
    bool comboStarted = false;
    int32_t comboCounter = 0;
    float timer = 0;  // game time at which the current combo window opened
    platform::Ref<GoldenGlove> goldenGlove;  // the power-up manager's, taken at Start
    platform::Ref<Dynamite> dynamite;
    platform::Sprite regularLeftPunch = nullptr;
    platform::Sprite regularRightPunch = nullptr;
    std::string startProblem_;  // why the level parameters could not be read, empty when they could
    bool cannotStart_ = false;  // the start sequence stopped before the lawn: no level runs in this scene
};

}  // namespace thwackery
