// HoleAndMoleBehavior: one hole of the lawn. Runs its mole's appearance cycle for the whole level, values
// punches (Hit), plays their sounds, and shows the hit reaction and the score pop-up.
#pragma once
#include <cstdint>
#include <vector>

#include "audio/SoundManager.h"
#include "config/LevelDefinition.h"
#include "config/LootDefinition.h"
#include "config/MoleTypeSprites.h"
#include "config/SpritesNumbers.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace thwackery {

class LevelManager;
class LootGroup;

class HoleAndMoleBehavior : public platform::Component {
public:
    bool start = false;  // set when the level becomes active; the next frame starts the appearance routine
    const SoundManager* soundManager = nullptr;
    bool isOutside = false;  // a mole is fully up; the dynamite burns exactly these holes
    const SpritesNumbers* spritesNumbers = nullptr;
    platform::Ref<platform::GameObject> scoreFx;
    platform::Sprite greenPlusSign = nullptr;
    platform::Sprite redMinusSign = nullptr;
    platform::Ref<platform::GameObject> moleContainer;
    // The template's parts, taken by position at Awake.
    platform::Ref<platform::SpriteRenderer> mole;
    platform::Ref<platform::SpriteRenderer> loot;
    platform::Ref<platform::SpriteRenderer> lootSign;
    platform::Ref<platform::SpriteRenderer> powEffect;
    platform::OptionalRef<platform::AudioSource> dirtDigAudioSource;  // on the mole's object, when it has one
    platform::Ref<platform::SpriteRenderer> scoreSign;    // the score pop-up's two pictures, when scoreFx is set
    platform::Ref<platform::SpriteRenderer> scoreNumber;
    std::vector<MoleTypeDefinition> molesDefinitions;
    const MoleTypeDefinition* currentMoleDefinition = nullptr;
    int32_t punchesReceived = 0;
    platform::OptionalRef<LevelManager> levelManager;  // the scene's level controller; a hole plays without one
    int32_t minFirstMoleAppear = 0;  // seconds, inclusive
    int32_t maxFirstMoleAppear = 0;  // seconds, exclusive
    platform::OptionalRef<platform::AudioSource> sfxSource;  // on the hole or above it; silent without one
    bool hitted = false;  // the current mole has been killed or burnt
    bool isFeint = false;

    template <class V>
    void Reflect(V& v) {
        v("soundManager", soundManager);
        v("spritesNumbers", spritesNumbers);
        v("scoreFx", scoreFx);
        v("greenPlusSign", greenPlusSign);
        v("redMinusSign", redMinusSign);
        v("moleContainer", moleContainer);
    }

    // Catalogues and level, handed over by the level controller before the hole's first frame.
    void SetMoleSprites(const std::vector<MoleTypeSprites>& sprites) { moleSprites_ = sprites; }
    void SetLootDefinition(const std::vector<LootDefinition>& definitions) { lootDefinition_ = definitions; }
    void SetCurrentLevel(const LevelDefinition* level);
    bool IsPaused() const;

    // Values a punch (burnt: by the dynamite) and starts its reaction; returns the points.
    int32_t Hit(bool burnt);
    int32_t BurnInHell() { return Hit(true); }

    void PlayRandomPunch();
    void PlayMetalPunch();
    void PlayRockerDead();
    void PlayHehehe();
    void PlayRandomPain();

protected:
    void Awake() override;
    void Update() override;

private:
    platform::Routine MoleAppears();
    void MoleGoesDown();
    platform::Routine ShowHittedMole(bool burnt);
    platform::Routine ShowScoreFxRoutine(int32_t score);
    void SetLootSprite(LootGroup& lootGroup, const LootDefinition& lootDefinition);
    void PlayClip(platform::AudioClip clip, float volume);
    platform::Animator* MoleAnimator() const;
    // Before the hole's first mole, and once a mole has sunk back below the hole.
    bool MoleIsDown() const;
    bool LevelEnded() const;
    void SetAnim(const char* name, bool value) const;

    std::vector<MoleTypeSprites> moleSprites_;
    std::vector<LootDefinition> lootDefinition_;
    const LevelDefinition* currentLevel_ = nullptr;
};

}  // namespace thwackery
