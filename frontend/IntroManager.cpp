/*
 * Plays the intro as a chain of coroutines. StartStep turns a step's name into its coroutine; the
 * step records its successor in nextStep, shows its picture, waits and calls NextStep, which stops
 * what is running and starts that successor. A timed end and an early jump thus take the same
 * path. The last successor, SkipTutorial, is no coroutine: it loads the title scene directly.
 */
#include "frontend/IntroManager.h"

#include "platform/animation/Animator.h"
#include "platform/render/Camera.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/core/Debug.h"
#include "progression/SceneManagerWithParameters.h"

namespace thwackery {
using platform::WaitForSeconds;

namespace {
// An empty reference or an object without an animator is passed over, so it costs one animation
// but does not break the chain.
void Fire(const platform::Ref<platform::GameObject>& o, const char* trigger) {
    if (auto* obj = o.get())
        if (auto* anim = obj->GetComponent<platform::Animator>()) anim->SetTrigger(trigger);
}
}  // namespace

void IntroManager::Start() {
    audioSource = platform::RefTo(GetComponent<platform::AudioSource>());
    targetAspect = targetAspectRatio.x / targetAspectRatio.y;
    const platform::Camera* cam = platform::Camera::main();
    // With the default 16:9 target and a 4:3 camera the factor is 1.778 / 1.333 = 1.333, so a
    // smoke at (300, 90) moves to (400, 120). Without a camera the smokes keep their places.
    const float factor = cam ? targetAspect / cam->aspect() : 1.0f;
    for (auto& smoke : smokes)
        if (auto* s = smoke.get()) s->rect.anchoredPosition = {s->rect.anchoredPosition.x * factor, s->rect.anchoredPosition.y * factor};
    StartStep("BeginIntro");
}

void IntroManager::NextStep() {
    platform::Debug::LogFormat("Skipping {0} to {1}", currentStep, nextStep);
    // Must come before StartStep: after an early jump the old step's wait would otherwise still
    // run out and advance the chain a second time.
    StopAllCoroutines();
    StartStep(nextStep);
}

void IntroManager::SkipTutorial() {
    if (auto* source = audioSource.get()) source->Stop();
    SceneManagerWithParameters::Load(SceneManagerWithParameters::Start);
}

// The names must match the strings the steps put in nextStep; a mismatch surfaces only when the
// chain reaches it, as a ConfigError.
void IntroManager::StartStep(const std::string& name) {
    if (name == "BeginIntro") StartCoroutine(BeginIntro());
    else if (name == "Intro02") StartCoroutine(Intro02());
    else if (name == "Intro03") StartCoroutine(Intro03());
    else if (name == "Intro04") StartCoroutine(Intro04());
    else if (name == "Intro05") StartCoroutine(Intro05());
    else if (name == "SkipTutorial") SkipTutorial();
    else throw platform::ConfigError("the intro has no step named \"" + name + "\"");
}

void IntroManager::ShowPicture(int picture) {
    platform::GameObject* pictures[5] = {introImage1 ? &introImage1->gameObject() : nullptr,
                                         introImage2 ? &introImage2->gameObject() : nullptr,
                                         introImage3 ? &introImage3->gameObject() : nullptr, introImage4.get(),
                                         introImage5.get()};
    // Pictures count from 1 and the array from 0, so picture 3 activates pictures[2]; unassigned
    // pictures are skipped.
    for (int i = 0; i < 5; ++i)
        if (pictures[i]) pictures[i]->SetActive(i + 1 == picture);
}

void IntroManager::BeginStep(const char* self, const char* following, int picture) {
    nextStep = following;
    currentStep = self;
    ShowPicture(picture);
}

void IntroManager::PlayClip(platform::AudioClip clip) {
    platform::AudioSource* source = audioSource.get();
    if (!source) return;
    source->clip = clip;
    source->Play();
}

// Each step ends by starting "NextStep", which logs the change and starts the step named in nextStep.

platform::Routine IntroManager::BeginIntro() {
    // Sets both names itself because BeginStep would also switch the picture, which has to wait
    // for the sound here.
    nextStep = "Intro02";
    currentStep = "BeginIntro";
    // The birds start before the pictures switch.
    PlayClip(soundManager ? soundManager->birdSounds : nullptr);
    ShowPicture(1);
    co_await WaitForSeconds(defaultTransitionSeconds);
    NextStep();
}

platform::Routine IntroManager::Intro02() {
    BeginStep("Intro02", "Intro03", 2);
    if (auto* source = audioSource.get()) source->Stop();
    PlayClip(soundManager ? soundManager->crickets : nullptr);
    co_await WaitForSeconds(defaultTransitionSeconds);
    NextStep();
}

platform::Routine IntroManager::Intro03() {
    BeginStep("Intro03", "Intro04", 3);
    // The holes grow one after another, which lengthens the step: four holes take 4 * 0.6 + 5 =
    // 7.4 seconds.
    for (auto& hole : growingHoles) {
        Fire(hole, "Grow");
        co_await WaitForSeconds(holeGrowSeconds);
    }
    co_await WaitForSeconds(defaultTransitionSeconds);
    NextStep();
}

platform::Routine IntroManager::Intro04() {
    BeginStep("Intro04", "Intro05", 4);
    Fire(mole, "Appear");
    co_await WaitForSeconds(defaultTransitionSeconds);
    NextStep();
}

platform::Routine IntroManager::Intro05() {
    nextStep = "SkipTutorial";
    currentStep = "Intro05";
    // The sound stops before the pictures switch.
    if (auto* source = audioSource.get()) source->Stop();
    ShowPicture(5);
    co_await WaitForSeconds(lastSceneTransitionSeconds);
    NextStep();
}

}  // namespace thwackery
