/*
 * Enters the engine's own component types in the Registry under the names that content writes in
 * "type", which has to happen before any content using them is built.
 */
#include "platform/content/EngineTypes.h"

#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/Physics.h"
#include "platform/content/Registry.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Ui.h"

namespace platform {

void RegisterEngineTypes() {
    // Later calls return at once, so each type is added a single time per process.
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
    r.Add<Button>("Button");
    r.Add<Animator>("Animator");
    // Method gives the names an event call may use; BindEvent rejects a name that isn't registered
    // for the type.
    r.Add<ParticleSystem>("ParticleSystem").Method("Play", &ParticleSystem::Play).Method("Stop", &ParticleSystem::Stop);
    r.Add<AudioSource>("AudioSource").Method("Play", &AudioSource::Play).Method("Stop", &AudioSource::Stop);
}

}  // namespace platform
