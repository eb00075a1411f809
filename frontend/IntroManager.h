// IntroManager: the intro story before the title, a chain of five named steps that each show one picture,
// wait, and hand over to the next; the player may jump to the next step or skip to the title at any time.
#pragma once
#include <string>
#include <vector>

#include "audio/SoundManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Ui.h"

namespace thwackery {

class IntroManager : public platform::Component {
public:
    platform::Ref<platform::Image> introImage1, introImage2, introImage3;
    platform::Ref<platform::GameObject> introImage4, introImage5;
    const SoundManager* soundManager = nullptr;  // birdSounds and crickets
    std::vector<platform::Ref<platform::GameObject>> growingHoles;  // each with an animator and a "Grow" trigger
    platform::Ref<platform::GameObject> mole;                        // its animator has the trigger "Appear"
    platform::Vec2 targetAspectRatio{16, 9};                         // the proportions the intro was laid out for
    std::vector<platform::Ref<platform::GameObject>> smokes;         // UI objects, corrected for the screen's aspect

    template <class V>
    void Reflect(V& v) {
        v("introImage1", introImage1);
        v("introImage2", introImage2);
        v("introImage3", introImage3);
        v("introImage4", introImage4);
        v("introImage5", introImage5);
        v("soundManager", soundManager);
        v("growingHoles", growingHoles);
        v("mole", mole);
        v("targetAspectRatio", targetAspectRatio);
        v("smokes", smokes);
    }

    // Ends the running step at once and starts the one named in nextStep.
    void NextStep();
    // Stops the ambient sound and leaves for the title.
    void SkipTutorial();

    const std::string& CurrentStep() const { return currentStep; }

    static constexpr int defaultTransitionSeconds = 5;     // wait at the end of steps 1 to 4
    static constexpr int lastSceneTransitionSeconds = 10;  // wait at the end of step 5
    static constexpr float holeGrowSeconds = 0.6f;         // between two growing holes

protected:
    void Start() override;

private:
    void StartStep(const std::string& name);
    // Shows exactly one picture (1 to 5) and hides the other four.
    void ShowPicture(int picture);
    // What every step does before its first wait.
    void BeginStep(const char* self, const char* following, int picture);
    void PlayClip(platform::AudioClip clip);

    platform::Routine BeginIntro();
    platform::Routine Intro02();
    platform::Routine Intro03();
    platform::Routine Intro04();
    platform::Routine Intro05();

    std::string nextStep = "BeginIntro";
    std::string currentStep = "BeginIntro";
    platform::OptionalRef<platform::AudioSource> audioSource;  // on its own object; the intro is silent without one
    float targetAspect = 1;
};

}  // namespace thwackery
