/*
 * Drives a hole with coroutines: Update turns the start flag into one run of MoleAppears, which
 * loops through choosing a mole, raising it, waiting and lowering it. Hit is called from outside
 * while that loop sleeps; it values the punch and, when the mole is killed or burnt, starts
 * ShowHittedMole alongside. They share currentMoleDefinition, hitted and the animator's flags, so
 * a change to one has to be checked against the others. Awake has to run first, because it fills
 * the references to the mole, loot and effect pictures that later code uses without a check.
 */
#include "level/HoleAndMoleBehavior.h"

#include "config/LootSettings.h"
#include "config/MolesSettings.h"
#include "level/LevelManager.h"
#include "level/LootGroup.h"
#include "level/MoleHitFlash.h"
#include "level/PowerUpManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Found.h"
#include "platform/physics/Physics.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace thwackery {
using platform::Random;
using platform::WaitForSeconds;

// Keeps the level by pointer, so the level has to outlive its use here, but copies its mole list.
// A null level leaves that list empty.
void HoleAndMoleBehavior::SetCurrentLevel(const LevelDefinition* level) {
    currentLevel_ = level;
    molesDefinitions = level ? level->molesDefinitions : std::vector<MoleTypeDefinition>{};
}

bool HoleAndMoleBehavior::IsPaused() const {
    const LevelManager* lm = levelManager.get();
    return lm && lm->IsPaused();
}

bool HoleAndMoleBehavior::LevelEnded() const {
    const LevelManager* lm = levelManager.get();
    return lm && lm->LevelEnded();
}

platform::Animator* HoleAndMoleBehavior::MoleAnimator() const {
    return mole->gameObject().GetComponent<platform::Animator>();
}

bool HoleAndMoleBehavior::MoleIsDown() const {
    if (!currentMoleDefinition) return true;  // no mole has come up yet
    // Back below the hole: its animator rests in the state it starts in.
    const platform::Animator* a = MoleAnimator();
    // Without a usable animator the mole counts as up, so once one has been chosen its hit area
    // stays on.
    if (!a || !a->controller || a->controller->states.empty()) return false;
    const auto rest = static_cast<std::size_t>(a->controller->defaultState);
    return rest < a->controller->states.size() && a->currentStateName() == a->controller->states[rest].name;
}

void HoleAndMoleBehavior::SetAnim(const char* name, bool value) const {
    if (auto* a = MoleAnimator()) a->SetBool(name, value);
}

// Set-up before the hole's first frame: the parts of the template are taken by position.
void HoleAndMoleBehavior::Awake() {
    levelManager = platform::RefTo(world().FindObjectOfType<LevelManager>());
    auto renderers = gameObject().GetComponentsInChildren<platform::SpriteRenderer>();
    // The highest index taken below is 5, hence six. Reordering the template's renderers changes
    // which picture plays which part; 0 and 2 are not used here.
    if (renderers.size() < 6)
        throw platform::ConfigError("the hole needs at least six sprite renderers, found " + std::to_string(renderers.size()));
    mole = platform::RefTo(renderers[1]);
    loot = platform::RefTo(renderers[4]);
    lootSign = platform::RefTo(renderers[5]);
    powEffect = platform::RefTo(renderers[3]);
    sfxSource = platform::RefTo(GetComponentInParent<platform::AudioSource>());
    dirtDigAudioSource = platform::RefTo(mole->gameObject().GetComponent<platform::AudioSource>());
    if (auto* dig = dirtDigAudioSource.get(); dig && soundManager) dig->clip = soundManager->moleAppearClip;
    if (auto* fx = scoreFx.get()) {
        auto fxRenderers = fx->GetComponentsInChildren<platform::SpriteRenderer>();
        if (fxRenderers.size() < 2) throw platform::ConfigError("the score pop-up needs two sprite renderers");
        scoreSign = platform::RefTo(fxRenderers[0]);
        scoreNumber = platform::RefTo(fxRenderers[1]);
        fx->SetActive(false);
    }
    powEffect->SetEnabled(false);
    // No hit area until the first mole comes up; Update keeps it in step with the mole from then on.
    if (auto* box = mole->gameObject().GetComponent<platform::BoxCollider>()) box->SetEnabled(false);
    isFeint = false;
    // The upper bound is exclusive, so the first mole comes after 1 or 2 seconds.
    minFirstMoleAppear = 1;
    maxFirstMoleAppear = 3;
}

void HoleAndMoleBehavior::Update() {
    // Clearing the flag keeps it to one appearance loop; left set, it would start another loop
    // every frame.
    if (start) {
        StartCoroutine(MoleAppears());
        start = false;
    }
    // The hit area follows the mole's current picture: its width and height, no depth, over the picture
    // whatever the sprite's pivot. A mole that is down has none.
    if (!mole->sprite) return;
    if (auto* box = mole->gameObject().GetComponent<platform::BoxCollider>()) {
        box->SetEnabled(!MoleIsDown());
        platform::Sprite s = mole->sprite;
        float w = s->unitWidth(), h = s->unitHeight();
        box->size = {w, h, 0};
        // Moves the box from the pivot to the middle of the picture. A sprite 2 wide and 3 high
        // with its pivot at the bottom centre (0.5, 0) gets the centre (0, 1.5).
        box->center = {(0.5f - s->pivotX) * w, (0.5f - s->pivotY) * h, 0};
    }
}

// The loop holds one mole per pass and sleeps between steps, so Hit can change hitted while it
// waits. It returns only from the pause check at the top of a pass.
platform::Routine HoleAndMoleBehavior::MoleAppears() {
    co_await WaitForSeconds(Random::Range(minFirstMoleAppear, maxFirstMoleAppear));
    for (;;) {
        // Appearance step. Once the level has finished the hole stays empty; while the pause menu is open
        // it waits for play to resume (a pause in the very frame the wait ended must not silence the hole).
        if (IsPaused()) {
            if (LevelEnded()) co_return;
            co_await platform::WaitUntil([this] { return !IsPaused() || LevelEnded(); });
            if (LevelEnded()) co_return;
        }
        // Each mole starts with a clean slate: a leftover hitted would make Hit return 0 for it,
        // and leftover punches would make a tough mole fall too soon.
        hitted = false;
        currentMoleDefinition = &LevelDefinition::Choose(molesDefinitions);
        punchesReceived = 0;
        const MoleTypeSprites& entry = MolesSettings::Find(moleSprites_, currentMoleDefinition->moleType);
        // Also replaces the punched or burnt picture that the previous mole may have left.
        mole->sprite = entry.sprite;
        if (auto* a = MoleAnimator()) {
            a->SetBool("goesDown", false);
            a->SetInteger("moleType", static_cast<int>(currentMoleDefinition->moleType));
        }
        int d = Random::Range(0, 100);
        if (auto* dig = dirtDigAudioSource.get()) dig->Play();
        const DifficultyObject* difficulty = currentLevel_ ? currentLevel_->difficulty : nullptr;
        // A feint needs a level difficulty, a low enough draw and a mole type that allows it. It
        // lasts a fixed 0.8 seconds and leaves isOutside false, unlike a full appearance.
        if (difficulty && d <= difficulty->feintProbability && entry.canFeint) {
            isFeint = true;
            SetAnim("goesLittleUp", true);
            co_await WaitForSeconds(0.8);
        } else {
            isFeint = false;
            SetAnim("goesUp", true);
            isOutside = true;
            float stay = currentLevel_ ? currentLevel_->stayOutsideTime : 0;
            // A stay of zero or less, or no level at all, falls back to 2 seconds.
            co_await WaitForSeconds(stay <= 0 ? 2.0 : static_cast<double>(stay));
        }

        // Going-down step.
        if (currentMoleDefinition->moleType == MoleType::Thief && !hitted && !IsPaused()) {
            PlayHehehe();
            if (auto* lm = levelManager.get()) lm->Robbed(1);
        }
        MoleGoesDown();
        int lo = difficulty ? difficulty->minSpawnRate : 1, hi = difficulty ? difficulty->maxSpawnRate : 1;
        // Whole seconds with the upper bound excluded: rates of 2 and 5 give a gap of 2, 3 or 4
        // seconds.
        co_await WaitForSeconds(Random::Range(lo, hi));
    }
}

void HoleAndMoleBehavior::MoleGoesDown() {
    SetAnim("goesUp", false);
    SetAnim("goesLittleUp", false);
    SetAnim("goesDown", true);
    isOutside = false;
}

// The order of the cases matters: burning comes first, then the golden glove, so either one earns
// points even from a Prussian, which otherwise costs one. A mole already hit is worth 0, and a
// punch before the first mole throws.
int32_t HoleAndMoleBehavior::Hit(bool burnt) {
    if (hitted) return 0;
    if (!currentMoleDefinition) throw platform::ConfigError("no mole has come up in this hole yet");
    const MoleTypeSprites& entry = MolesSettings::Find(moleSprites_, currentMoleDefinition->moleType);
    const MoleType kind = currentMoleDefinition->moleType;
    auto deathSound = [&] { kind == MoleType::Rocker ? PlayRockerDead() : PlayRandomPunch(); };
    int32_t s = 0;
    if (burnt) {
        StartCoroutine(ShowHittedMole(true));
        s = 1;
    } else if (const LevelManager* lm = levelManager.get();
               lm && lm->powerUpManager && lm->powerUpManager->IsEnabled(PowerUpType::GoldenGlove)) {
        deathSound();
        StartCoroutine(ShowHittedMole(false));
        // With the glove, a one-punch mole that is fully up gives 2 and a tougher one gives 1. A
        // feint starts from 1 here because it is doubled below, so it ends at 2 as well.
        s = entry.punchesRequired == 1 && !isFeint ? 2 : 1;
    } else if (kind == MoleType::Prussian) {
        // No reaction is started and hitted is not set here, so each further punch on the same
        // mole costs another point.
        PlayRandomPain();
        s = -1;
    } else {
        punchesReceived += 1;
        // A mole that requires 3 punches returns 0 for the first two, with a flash when it has
        // that component, and is killed by the third for 1.
        if (punchesReceived < entry.punchesRequired) {
            kind == MoleType::Quaterback ? PlayMetalPunch() : PlayRandomPunch();
            if (auto* flash = mole->gameObject().GetComponent<MoleHitFlash>()) flash->Flash();
            s = 0;
        } else {
            deathSound();
            StartCoroutine(ShowHittedMole(false));
            s = 1;
        }
    }
    // Doubling covers losses as well: a feinting Prussian costs 2.
    if (isFeint) s *= 2;
    if (s != 0) StartCoroutine(ShowScoreFxRoutine(s));
    return s;
}

// --- hit reaction and score pop-up ------------------------------------------------------------

platform::Routine HoleAndMoleBehavior::ShowHittedMole(bool burnt) {
    hitted = true;
    // The burnt reaction only swaps the picture. It leaves the animator alone, so MoleAppears
    // lowers the mole when its stay is over.
    if (burnt) {
        co_await WaitForSeconds(0.3);
        mole->sprite = MolesSettings::Find(moleSprites_, currentMoleDefinition->moleType).burntSprite;
        co_await WaitForSeconds(1.0);
        co_return;
    }
    powEffect->SetEnabled(true);
    co_await WaitForSeconds(0.3);
    powEffect->SetEnabled(false);
    const MoleType kind = currentMoleDefinition->moleType;
    mole->sprite = MolesSettings::Find(moleSprites_, kind).punchedSprite;

    if (kind == MoleType::Dumb && moleContainer) {
        // The resting position is saved before the 0.07 drop and put back exactly, so repeated
        // hits do not make the container creep downwards. The container is tested again after the
        // wait, since it may have gone meanwhile.
        platform::Vec3 rest = moleContainer->localPosition();
        moleContainer->SetLocalPosition({rest.x, rest.y - 0.07f, rest.z});
        co_await WaitForSeconds(1.0);
        if (moleContainer) moleContainer->SetLocalPosition(rest);
    } else if (kind == MoleType::Revezaz) {
        LootGroup* group = loot->gameObject().GetComponentInParent<LootGroup>();
        const LevelManager* lm = levelManager.get();
        const DifficultyObject* difficulty =
            lm && lm->CurrentLevelDefinition() ? lm->CurrentLevelDefinition()->difficulty : nullptr;
        int r = difficulty ? difficulty->revezazRewardProbability : 0;
        int p = difficulty ? difficulty->revezazPunishmentProbability : 0;
        int d = Random::Range(0, 100);
        const LootDefinition* chosen = nullptr;
        // One draw is split into bands. With a reward of 30 and a punishment of 20, draws 0 to 30
        // pick a reward, 31 to 50 a punishment, and higher ones nothing. Without a level
        // difficulty both values are 0.
        if (d <= r) chosen = &LootSettings::PickRandom(lootDefinition_, true);
        else if (d <= r + p) chosen = &LootSettings::PickRandom(lootDefinition_, false);
        if (chosen && group) {
            SetLootSprite(*group, *chosen);
            co_await WaitForSeconds(0.5);
            group->ResetLoot();
            co_await WaitForSeconds(1.0);
        } else {
            co_await WaitForSeconds(1.0);
        }
    } else {
        co_await WaitForSeconds(1.0);
    }
    // Sends a killed mole down without waiting for its stay to end, about 1.3 seconds after an
    // ordinary hit. MoleAppears still finishes its own wait and lowers the mole again, which is
    // also where isOutside is cleared.
    SetAnim("goesUp", false);
    SetAnim("goesDown", true);
    co_await WaitForSeconds(1.0);
}

void HoleAndMoleBehavior::SetLootSprite(LootGroup& lootGroup, const LootDefinition& lootDefinition) {
    lootGroup.lootDefinition = lootDefinition;
    lootGroup.Activate();
    loot->sprite = lootDefinition.sprite;
    lootSign->sprite = lootDefinition.spriteSign;
    lootGroup.Collect();
}

platform::Routine HoleAndMoleBehavior::ShowScoreFxRoutine(int32_t score) {
    if (!spritesNumbers) throw platform::ConfigError("the hole has no digit catalogue");
    if (score > 0) {
        scoreSign->sprite = greenPlusSign;
        scoreNumber->sprite = spritesNumbers->Find(score, true).sprite;
    } else if (score < 0) {
        // The sign is a separate picture, so the digit is looked up by its positive size: a score
        // of -2 finds 2 in the set chosen by false.
        scoreSign->sprite = redMinusSign;
        scoreNumber->sprite = spritesNumbers->Find(-score, false).sprite;
    }
    // Shown only after both pictures are set, so the previous score does not flash up.
    if (auto* fx = scoreFx.get()) fx->SetActive(true);
    co_await WaitForSeconds(1.0);
    if (auto* fx = scoreFx.get()) fx->SetActive(false);
}

// --- sounds -----------------------------------------------------------------------------------

void HoleAndMoleBehavior::PlayClip(platform::AudioClip clip, float volume) {
    platform::AudioSource* source = sfxSource.get();
    if (!source) return;
    source->clip = clip;
    source->SetVolume(volume);
    source->Play();
}

void HoleAndMoleBehavior::PlayRandomPunch() {
    // Exactly the first ten clips are drawn from, indices 0 to 9; extra ones are not used. Fewer
    // than ten throws, whereas the single-clip sounds below pass a null clip when there is no
    // sound manager.
    if (!soundManager || soundManager->punchAudioClips.size() < 10) throw platform::ConfigError("the sound manager needs 10 punch clips");
    PlayClip(soundManager->punchAudioClips[static_cast<std::size_t>(Random::Range(0, 10))], 1.0f);
}
void HoleAndMoleBehavior::PlayMetalPunch() { PlayClip(soundManager ? soundManager->metalPunch : nullptr, 0.5f); }
void HoleAndMoleBehavior::PlayRockerDead() { PlayClip(soundManager ? soundManager->rockerDead : nullptr, 0.5f); }
void HoleAndMoleBehavior::PlayHehehe() { PlayClip(soundManager ? soundManager->hehehe : nullptr, 1.0f); }
void HoleAndMoleBehavior::PlayRandomPain() {
    if (!soundManager || soundManager->painClips.size() < 2) throw platform::ConfigError("the sound manager needs 2 pain clips");
    PlayClip(soundManager->painClips[static_cast<std::size_t>(Random::Range(0, 2))], 1.8f);
}

}  // namespace thwackery
