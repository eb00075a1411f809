// LevelManager: creation, the start sequence, the lawn, the two budgets, the end test and the hand-over.
#include <optional>

#include "config/RewardPoints.h"
#include "config/RewardTypes.h"
#include "level/Dynamite.h"
#include "level/GoldenGlove.h"
#include "level/HoleAndMoleBehavior.h"
#include "level/LevelManager.h"
#include "frontend/PanelAnimator.h"
#include "level/PowerUpManager.h"
#include "platform/services/App.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Debug.h"
#include "platform/core/Found.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "progression/BackToLevelGrid.h"
#include "progression/Persistence.h"
#include "progression/SceneManagerWithParameters.h"
#include "services/AnalyticsCatalogue.h"

namespace thwackery {
using platform::Time;
using platform::WaitForSeconds;
using Scenes = SceneManagerWithParameters;

namespace {
// The level number in a scene parameter that is set; a configuration error when it is not a number.
int32_t ParseLevelNumber(const std::string& key) {
    // The conversion returns no value for text that is not a number. The error then carries both
    // the key and the text found.
    std::optional<int32_t> value = Scenes::GetIntParam(key);
    if (!value)
        throw platform::ConfigError("scene parameter \"" + key + "\" is not a level number: \"" + Scenes::GetParam(key) + "\"");
    return *value;
}

}  // namespace

// When the component is created.
void LevelManager::Awake() {
    timer = Time::time();
    Time::SetTimeScale(1);
    try {
        SetUserSelectedLevel();
    } catch (const platform::ConfigError& e) {
        // Kept instead of shown, because Start has not yet set up the scene. Start hands the text
        // to CannotStart once the panels are ready.
        startProblem_ = e.what();  // reported to the player before the first frame
    }
}

void LevelManager::SetUserSelectedLevel() {
    std::string v = Scenes::GetParam(Scenes::LevelKey);
    // Without a level parameter the game opens level 1. Only a parameter that is set but is not a
    // number is an error.
    userSelectedLevel = v.empty() ? 1 : ParseLevelNumber(Scenes::LevelKey);
    std::string t = Scenes::GetParam(Scenes::TestLevelKey);
    if (!t.empty()) {
        // From here on Start plays the test level in place of the selected one.
        testingLevel = true;
        testingLevelNumber = ParseLevelNumber(Scenes::TestLevelKey);
    }
}

// Before the first frame.
void LevelManager::Start() {
    HandleBackButton();
    // The setup calls have to precede StartLevel. SetupTutorialPanel hides the tutorial panel, for
    // one, and would close the balloon again if it ran after ShowTutorial.
    SetupTransitionPanel();
    SetupAreYouSurePanel();
    SetupPowerUps();
    SetupTutorialPanel();
    SetupScoreDisplay();
    // Read before StartLevel, whose two budget methods compare it with the reward names to add
    // their bonus.
    rewardType = Scenes::GetParam(std::string(RewardTypes::RewardKey));
    if (!startProblem_.empty()) {
        CannotStart(startProblem_);
        return;
    }
    try {
        StartLevel(testingLevel ? testingLevelNumber : userSelectedLevel);
    } catch (const platform::ConfigError& e) {
        // A level number with no definition (after losing the last level and choosing next, say), or a level
        // whose budgets cannot be worked out (its mix names a kind the mole catalogue lacks): the start
        // sequence stops where it failed, before the lawn, and the level never runs, so it never ends and
        // stores nothing; the player is told and taken back instead of facing a dead lawn.
        if (!levelContainer) CannotStart(e.what());
        else throw;
    }
}

void LevelManager::CannotStart(const std::string& why) {
    // Update checks this flag as well as currentLevel, because a failure in the budgets comes
    // after currentLevel has been set. Without it the end test would run on a level that never
    // started.
    cannotStart_ = true;
    platform::Debug::LogWarning("LevelManager on " + gameObject().Path() + " (Start): " + why);
    ShowHidePauseButton(false);
    StartCoroutine(ShowMessageThenLevelGrid(messagePanel, "This level is not available.\nBack to the levels..."));
}

void LevelManager::StartLevel(int32_t level) {
    AnalyticsCatalogue::LevelStart(userSelectedLevel);
    // Power-ups are cleared first, so none is left running when the new budgets are set.
    powerUpManager->DisableAll();
    if (auto* l = levelLabel.get()) l->text = std::to_string(level);
    if (!levelSettings) throw platform::ConfigError("the level controller has no level settings");
    // A pointer into levelSettings, not a copy, so the settings have to outlive the level.
    // Everything after this line relies on it.
    currentLevel = &levelSettings->Single(level);
    SetMusicLevel();
    // The budgets come before BuildLevel on purpose. If they throw, levelContainer is still empty,
    // and that is how Start tells a level that cannot start from a failure while building the
    // lawn.
    SetInitialCountdown();
    SetInitialPunches();
    BuildLevel();
    SetStarBar();
    if (HasToShowTutorial(level)) {
        ShowTutorial(*GetTutorial(level));
        // The lawn stands ready behind the balloon, but the clock and the holes wait until
        // ActivateLevel is called.
        return;
    }
    ActivateLevel();
}

void LevelManager::SetMusicLevel() {
    if (commChannel && soundManager) commChannel->OnLevelToggleMusic.Invoke(soundManager->GetDifficultyClip(currentLevel->difficulty->type));
}

void LevelManager::SetInitialCountdown() {
    // rewardType holds a single value, so a start gets extra time or extra punches, not both. If
    // the level gives 60 and AdExtraTime were 10, the clock would open at 70.
    int32_t bonus = rewardType == RewardTypes::RewardTime ? RewardPoints::AdExtraTime : 0;
    SetCountdown(currentLevel->countdownStart + bonus);
}

void LevelManager::SetInitialPunches() {
    // BuildMole uses molesSettings without a test of its own and relies on this check having
    // passed.
    if (!molesSettings) throw platform::ConfigError("the level controller has no mole catalogue");
    int32_t bonus = rewardType == RewardTypes::RewardPunch ? RewardPoints::AdExtraPunches : 0;
    SetPunches(currentLevel->GetInitialPunches(*molesSettings) + bonus);
}

// --- the lawn -----------------------------------------------------------------------------------

void LevelManager::BuildLevel() {
    // Once this is set, a ConfigError in Start is thrown on instead of being shown to the player.
    levelContainer = platform::RefTo(platform::Instantiate(levelContainerTemplate, &gameObject()));
    const auto& layout = currentLevel->levelObjectPositions;
    // The index goes along with the template: both builders use it to find their layout entry, and
    // BuildMole also derives the drawing order from it.
    for (std::size_t i = 0; i < layout.size(); ++i) {
        int index = static_cast<int>(i);
        switch (layout[i].type) {
            case LevelObjectType::HoleAndMole: BuildMole(holeAndMoleTemplate, index); break;
            case LevelObjectType::Grass1: BuildGrass(grass1Template, index); break;
            case LevelObjectType::Grass2: BuildGrass(grass2Template, index); break;
            case LevelObjectType::Grass3: BuildGrass(grass3Template, index); break;
        }
    }
}

void LevelManager::BuildMole(const platform::ObjectTemplate* tpl, int index) {
    platform::GameObject* hole = platform::Instantiate(tpl);
    auto* behaviour = hole->GetComponent<HoleAndMoleBehavior>();
    if (!behaviour) throw platform::ConfigError("the hole template has no HoleAndMoleBehavior");
    // The list holds plain pointers. ActivateLevel walks it to start the holes and the dynamite
    // walks it to find moles that are out, so a hole missing here would stay idle.
    holeAndMoles.push_back(behaviour);
    // Only width and height are halved; the depth scale stays as the template has it.
    hole->SetLocalScale({0.5f, 0.5f, hole->localScale().z});
    behaviour->SetMoleSprites(molesSettings->moleSprites);
    // A level controller without loot settings gives its moles an empty loot list rather than
    // failing.
    behaviour->SetLootDefinition(lootSettings ? lootSettings->lootDefinition : std::vector<LootDefinition>{});
    behaviour->SetCurrentLevel(currentLevel);
    const auto& entry = currentLevel->levelObjectPositions[static_cast<std::size_t>(index)];
    hole->SetPosition({entry.position.x, entry.position.y, 0});
    hole->SetParent(&*levelContainer, true);
    // Later layout entries are drawn over earlier ones, starting at 4: index 0 gets 4 and index 2
    // gets 6. Grass entries use up indices too, so the orders of the holes can have gaps.
    if (auto* group = hole->GetComponentInChildren<platform::SortingGroup>()) group->sortingOrder = index + 4;
}

void LevelManager::BuildGrass(const platform::ObjectTemplate* tpl, int index) {
    platform::GameObject* grass = platform::Instantiate(tpl);
    grass->SetLocalScale({0.1f, 0.1f, 0.1f});
    const auto& entry = currentLevel->levelObjectPositions[static_cast<std::size_t>(index)];
    grass->SetPosition({entry.position.x, entry.position.y, 0});
    // Grass is kept in no list; the container is its only link to the level.
    grass->SetParent(&*levelContainer, true);
}

void LevelManager::ActivateLevel() {
    ShowHideTutorialPanel(false);
    // Until this is set, a clock at 0 does not end the level. inLevel is what lets HandleTouches
    // accept punches.
    levelActive = true;
    inLevel = true;
    StartCoroutine(Countdown());
    // The holes were fully configured in BuildMole and only wait for this flag.
    for (HoleAndMoleBehavior* hole : holeAndMoles) hole->start = true;
}

// --- the clock and the budgets --------------------------------------------------------------------

platform::Routine LevelManager::Countdown() {
    while (currentCountdown > 0) {
        co_await WaitForSeconds(1);
        // A pause may begin during the one-second wait, so the flag is tested afterwards.
        // FinishLevel sets it as well, which keeps the remaining time fixed for the level-end
        // scene.
        if (!isPaused) AddTime(-1);
    }
}

void LevelManager::SetCountdown(int32_t time) {
    // Value and label change together, so other methods set the clock through here instead of
    // writing the field.
    currentCountdown = time;
    if (auto* t = countdownText.get()) t->SetNumber(time);
}

void LevelManager::AddTime(int32_t time) {
    // FinishLevel leaves isPaused set, so a bonus that arrives after the end changes nothing.
    if (isPaused) return;
    int32_t s = currentCountdown + time;
    if (s > 0) {
        SetCountdown(s);
    } else {
        // The clock stops at exactly 0 and never goes negative, which matters because IsLevelEnd
        // compares it with 0. From 1, a step of -1 arrives here and ends the level.
        SetCountdown(0);
        IsLevelEnd();
    }
}

void LevelManager::SetPunches(int32_t punches) {
    punchesLeft = punches;
    if (auto* t = punchesLabel.get()) t->SetNumber(punches);
}

// Works like AddTime: ignored while paused, cut off at 0, and the end test runs as soon as the
// budget is used up.
void LevelManager::AddPunches(int32_t punches) {
    if (isPaused) return;
    int32_t s = punchesLeft + punches;
    if (s > 0) {
        SetPunches(s);
    } else {
        SetPunches(0);
        IsLevelEnd();
    }
}

void LevelManager::ExtraTime(int32_t extraTime) {
    AddTime(extraTime);
    // The added punch makes up for the one PunchHit takes, so time won by a hit leaves the punch
    // count as it was.
    AddPunches(1);
}

void LevelManager::ExtraPuches(int32_t extraPunches) {
    AddPunches(extraPunches);
    // Here too one punch covers the hit itself: a bonus of 3 adds 4, and 3 remain once PunchHit
    // has taken its one.
    AddPunches(1);
}

// --- the end of the level ---------------------------------------------------------------------------

void LevelManager::Update() {
    if (!currentLevel || cannotStart_) return;  // the start sequence failed; the scene stays without a running level
    if (!levelEnd) {
        // Writing the unchanged values back refreshes both labels every frame.
        SetPunches(punchesLeft);
        SetCountdown(currentCountdown);
        // AddScore does not test for the end, so points from the dynamite are noticed here, in the
        // next frame.
        IsLevelEnd();
    }
    HandleTouches();
}

void LevelManager::IsLevelEnd() {
    // The end is handled once. levelEnd is set before FinishLevel runs, so further calls from the
    // punches, the clock or Update return here.
    if (levelEnd) return;
    // Running out of punches ends the level at any time, but a clock at 0 counts only while the
    // level is active, so one that has not been activated is not ended by its clock.
    if (punchesLeft <= 0 || (currentCountdown == 0 && levelActive)) {
        levelEnd = true;
    } else {
        // Reaching the third target ends the level early, with punches and time to spare.
        levelEnd = score >= currentLevel->GetTargetScore3();
        if (!levelEnd) return;
    }
    levelActive = false;
    FinishLevel();
}

void LevelManager::FinishLevel() {
    // Freezes punches, clock and touches through the flag alone. The time scale is left as it is,
    // because the transition still has a wait to run.
    isPaused = true;
    ShowHidePauseButton(false);
    ShowHidePausePanel(false);
    ShowHideHelpButton(false);
    if (powerUpManager->IsEnabled(PowerUpType::GoldenGlove)) powerUpManager->GetPowerUp(PowerUpType::GoldenGlove)->DisablePowerUp();
    if (powerUpManager->IsEnabled(PowerUpType::Dynamite)) powerUpManager->GetPowerUp(PowerUpType::Dynamite)->DisablePowerUp();
    CountdownOrPunchesReachedZero();
}

void LevelManager::CountdownOrPunchesReachedZero() {
    // Runs for every ending, also when the top score was reached. Winning depends on the score
    // alone, not on which budget ran out.
    if (!currentLevel->IsWon(score))
        AnalyticsCatalogue::LevelFail(currentLevel->level, GetAnalyticsLevelDetails());
    else
        AnalyticsCatalogue::LevelComplete(currentLevel->level, GetAnalyticsLevelDetails());
    // The score is stored whether the level was won or lost, and before the transition, so it does
    // not depend on the scene change.
    Persistence::Save(LevelScore{currentLevel->level, score});
    StartCoroutine(LoadLevelEndsWithTransition());
}

bool LevelManager::LevelWon() const { return currentLevel && currentLevel->IsWon(score); }

platform::Routine LevelManager::LoadLevelEndsWithTransition() {
    bool won = LevelWon();
    // Exactly one of the two pictures is enabled, chosen by the final score.
    transitionWinImage->SetEnabled(won);
    transitionTryAgainImage->SetEnabled(!won);
    ShowHideTransitionPanel(true);
    co_await WaitForSeconds(2);
    // The results travel as text in scene parameters and have to be set before Load, so that the
    // next scene finds them.
    Scenes::SetParam(Scenes::CurrentLevelKey, std::to_string(currentLevel->level));
    Scenes::SetParam(Scenes::LevelScoreKey, std::to_string(score));
    Scenes::SetParam(Scenes::PunchesLeftKey, std::to_string(punchesLeft));
    Scenes::SetParam(Scenes::CurrentCountdownKey, std::to_string(currentCountdown));
    Scenes::Load(Scenes::LevelEndsScene);
}

void LevelManager::SetupTransitionPanel() {
    platform::GameObject* panel = transitionPanel.get();
    if (!panel) throw platform::ConfigError("the level controller has no transition panel");
    panelAnimator = platform::RefTo(panel->GetComponent<PanelAnimator>());
    // Indices 2 and 3 are the third and fourth images, so the panel needs at least four; with
    // fewer, NthUiImage throws.
    transitionWinImage = platform::RefTo(NthUiImage(*panel, 2));
    transitionTryAgainImage = platform::RefTo(NthUiImage(*panel, 3));
    panel->SetActive(false);
}

platform::Image* LevelManager::NthUiImage(platform::GameObject& o, std::size_t n) {
    auto images = o.GetComponentsInChildren<platform::Image>();
    // n counts from 0. Asking for index 3 of three images fails, and the message says that at
    // least 4 are needed.
    if (images.size() <= n)
        throw platform::ConfigError(o.Path() + " needs at least " + std::to_string(n + 1) + " UI images, found " +
                                    std::to_string(images.size()));
    return images[n];
}

void LevelManager::ShowHideTransitionPanel(bool show) {
    // The animation plays only on the way in; hiding just switches the panel off. A panel without
    // an animator is still shown.
    if (auto* animator = panelAnimator.get(); show && animator) animator->StartAnimIn();
    if (auto* p = transitionPanel.get()) p->SetActive(show);
}

void LevelManager::StartNextLevel() {
    inLevel = true;
    if (auto* p = levelPanel.get()) p->SetActive(true);
    OnResume();
    score = 0;
    StartLevel(currentLevel->level);
}

platform::AnalyticsParams LevelManager::GetAnalyticsLevelDetails() const {
    // The back key can pause before the level is looked up (its check runs first in the start sequence);
    // the details then name the requested level with no stars instead of reading a level that is not there.
    const int32_t levelNumber = currentLevel ? currentLevel->level : (testingLevel ? testingLevelNumber : userSelectedLevel);
    // The stars are worked out from the score at this moment, so a pause halfway reports what has
    // been earned so far.
    const int32_t stars = currentLevel ? currentLevel->StarsFor(score) : 0;
    return AnalyticsCatalogue::LevelDetails(levelNumber, score, stars, punchesLeft, currentCountdown);
}

}  // namespace thwackery
