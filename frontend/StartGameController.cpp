/*
 * Runs the title's start and share actions as coroutines, so that their delays don't block the
 * frame. Start has to run before OnStartGame, which plays through the audio source taken there.
 * Starting plays a random punch clip, waits, then loads the level selection. Sharing waits for the
 * end of the frame, then shows the notice for a while if there is one.
 */
#include "frontend/StartGameController.h"

#include "frontend/DontDestroyAndKeepSingleInstance.h"
#include "services/GameShare.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {

void StartGameController::Start() {
    if (commChannel) commChannel->OnDefaultMusic.Invoke();
    // Of the objects kept alive by name, only the banner manager survives a return to the title.
    platform::World& w = gameObject().world();
    for (auto* keeper : w.FindObjectsOfType<DontDestroyAndKeepSingleInstance>())
        if (keeper->gameObject().name != "BannerAdsManager") w.Destroy(&keeper->gameObject());
    if (auto* n = shareNotice.get()) n->SetActive(false);
    audioSource = platform::Require(GetComponent<platform::AudioSource>(), gameObject(), "on it");
}

void StartGameController::OnStartGame() {
    // An empty clip list has to stop here, as the random pick below would index into nothing.
    if (!soundManager || soundManager->punchAudioClips.empty())
        throw platform::ConfigError(gameObject().Path() + ": the title needs the punch clips of the sound manager");
    const auto& clips = soundManager->punchAudioClips;
    // The clip count is passed as the upper bound, which relies on Range leaving it out: three
    // clips give 0 to 2.
    audioSource->clip = clips[static_cast<std::size_t>(platform::Random::Range(0, static_cast<int>(clips.size())))];
    audioSource->Play();
    StartCoroutine(LoadLevelSelectionLater());
}

platform::Routine StartGameController::LoadLevelSelectionLater() {
    co_await platform::WaitForSeconds(kLoadDelay);
    LoadLevelSelection();
}

void StartGameController::LoadLevelSelection() { SceneManagerWithParameters::Load(SceneManagerWithParameters::LevelSelectionScene); }

void StartGameController::OnShare() { StartCoroutine(Share()); }

std::string StartGameController::ShareMessage() const { return GameShare::Message(playStore); }

platform::Routine StartGameController::Share() {
    co_await platform::EndOfFrame();
    GameShare::Share(playStore);
    if (shareNotice) {
        // Without this, sharing again 2 s into a notice would let the first timer hide it after
        // 0.5 s instead of 2.5 s.
        if (notice_) StopCoroutine(notice_);
        notice_ = StartCoroutine(ShowNotice());
    }
}

platform::Routine StartGameController::ShowNotice() {
    shareNotice->SetActive(true);
    co_await platform::WaitForSeconds(kNoticeSeconds);
    // Looked up again because the object may have gone during the wait.
    if (auto* n = shareNotice.get()) n->SetActive(false);
}

}  // namespace thwackery
