/*
 * Registers the engine's built-in component types under their string names, with Play and Stop
 * callable by name on the two types that have them.
 */
#include "platform/EngineTypes.h"

#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/ParticleSystem.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/SpriteRenderer.h"
#include "platform/Ui.h"

namespace platform {

void RegisterEngineTypes() {
    // Makes repeat calls harmless: the flag lasts for the whole process, so the types are added
    // once however many callers ask. It is a plain bool with no locking.
    static bool done = false;
    if (done) return;
    done = true;
    Registry& r = Registry::Get();
    r.Add<Camera>("Camera");
    r.Add<SpriteRenderer>("SpriteRenderer");
    r.Add<SortingGroup>("SortingGroup");
    r.Add<SpriteMask>("SpriteMask");
    r.Add<BoxCollider>("BoxCollider");
    r.Add<Canvas>("Canvas");
    r.Add<Image>("Image");
    r.Add<Text>("Text");
    r.Add<HorizontalLayout>("HorizontalLayout");
    r.Add<PopIn>("PopIn");
    r.Add<Button>("Button");
    r.Add<Animator>("Animator");
    r.Add<ParticleSystem>("ParticleSystem").Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::Stop);
    r.Add<AudioSource>("AudioSource").Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

}  // namespace platform
