/*
 * Scrolls a fixed pool of copies of one template along x and reuses them. Configure builds the
 * pool that Update works on; each frame Update shifts the entries, parks those past the exit edge
 * as free again, and on a timer puts a free one at the spawn position.
 */
#include "frontend/Parallaxer.h"

#include "platform/render/Camera.h"
#include "platform/core/ConfigError.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace thwackery {
using platform::Vec3;

void Parallaxer::Configure() {
    targetAspect = targetAspectRatio.x / targetAspectRatio.y;
    poolObjects.clear();
    if (poolSize > 0 && !Template) throw platform::ConfigError(gameObject().Path() + ": the parallax has no template");
    // A negative poolSize has to become 0 before the cast, which would otherwise turn it into a
    // huge size.
    poolObjects.reserve(static_cast<std::size_t>(poolSize > 0 ? poolSize : 0));
    for (int32_t i = 0; i < poolSize; ++i) {
        platform::GameObject* item = platform::Instantiate(Template);
        item->SetParent(&gameObject(), true);
        item->SetPosition(kParkingPosition);
        poolObjects.emplace_back(item->ref());
    }
    if (spawnImmediate) SpawnImmediate();
}

float Parallaxer::AspectFactor() const {
    const platform::Camera* cam = platform::Camera::main();
    if (!cam) throw platform::ConfigError(gameObject().Path() + ": the parallax needs a main camera");
    return cam->aspect() / targetAspect;
}

float Parallaxer::RandomY() const { return platform::Random::Range(ySpawnRange.min, ySpawnRange.max); }

void Parallaxer::Update() {
    Shift();
    spawnTimer += platform::Time::deltaTime();
    // Restarting from 0 drops the excess time, so a long frame still spawns at most one item; the
    // timer also restarts when no entry was free.
    if (spawnTimer > spawnRate) {
        Spawn();
        spawnTimer = 0;
    }
}

void Parallaxer::Shift() {
    const float dx = shiftSpeed * platform::Time::deltaTime();
    for (PoolObject& entry : poolObjects) {
        Vec3 p = entry.transform->position();
        entry.transform->SetPosition({p.x - dx, p.y, p.z});
        CheckDisposeObject(entry);
    }
}

void Parallaxer::CheckDisposeObject(PoolObject& poolObject) {
    // The exit mirrors the spawn point: for a spawn x of 10, a 16:9 target and a camera aspect of
    // 2 the factor is 1.125, so items enter at 11.25 and leave below -11.25.
    const float exitX = -defaultSpawnPosition.x * AspectFactor();
    if (poolObject.transform->position().x < exitX) {
        poolObject.Dispose();
        poolObject.transform->SetPosition(kParkingPosition);
    }
}

// Hands out the first free entry already marked as in use, or null when all are taken, in which
// case the callers skip the spawn.
platform::GameObject* Parallaxer::GetPoolObject() {
    for (PoolObject& entry : poolObjects)
        if (!entry.inUse) {
            entry.Use();
            return &*entry.transform;
        }
    return nullptr;
}

void Parallaxer::Spawn() {
    platform::GameObject* item = GetPoolObject();
    if (!item) return;
    item->SetPosition({defaultSpawnPosition.x * AspectFactor(), RandomY(), 0});
}

void Parallaxer::SpawnImmediate() {
    platform::GameObject* item = GetPoolObject();
    if (!item) return;
    item->SetPosition({immediateSpawnPosition.x * AspectFactor(), RandomY(), 0});
    // Takes a second entry, so an immediate start uses up to two.
    Spawn();
}

}  // namespace thwackery
