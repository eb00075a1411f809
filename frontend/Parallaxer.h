// Parallaxer: a band of decorative items from one template drifting leftwards across the screen, from a
// fixed pool made at start-up and recycled once an item has left the screen.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace thwackery {

struct YSpawnRange {
    float min = 0;
    float max = 0;
    template <class V>
    void Reflect(V& v) {
        v("min", min);
        v("max", max);
    }
};

class PoolObject {
public:
    explicit PoolObject(platform::Ref<platform::GameObject> t) : transform(std::move(t)) {}
    void Use() { inUse = true; }
    void Dispose() { inUse = false; }

    platform::Ref<platform::GameObject> transform;  // one of the copies the parallax made below itself
    bool inUse = false;
};

class Parallaxer : public platform::Component {
public:
    const platform::ObjectTemplate* Template = nullptr;
    int32_t poolSize = 0;
    float shiftSpeed = 0;  // world units per second of game time, leftwards
    float spawnRate = 0;   // seconds of game time between two spawns
    YSpawnRange ySpawnRange;
    platform::Vec3 defaultSpawnPosition;  // x: the entry x for the layout's aspect
    bool spawnImmediate = false;
    platform::Vec3 immediateSpawnPosition;  // x: the extra item placed at start-up
    platform::Vec2 targetAspectRatio{16, 9};

    template <class V>
    void Reflect(V& v) {
        v("Template", Template);
        v("poolSize", poolSize);
        v("shiftSpeed", shiftSpeed);
        v("spawnRate", spawnRate);
        v("ySpawnRange", ySpawnRange);
        v("defaultSpawnPosition", defaultSpawnPosition);
        v("spawnImmediate", spawnImmediate);
        v("immediateSpawnPosition", immediateSpawnPosition);
        v("targetAspectRatio", targetAspectRatio);
    }

    static constexpr platform::Vec3 kParkingPosition{1000, 1000, 1000};

    const std::vector<PoolObject>& pool() const { return poolObjects; }

protected:
    void Awake() override { Configure(); }
    void Update() override;

private:
    void Configure();
    void Spawn();
    void SpawnImmediate();
    void Shift();
    void CheckDisposeObject(PoolObject& poolObject);
    platform::GameObject* GetPoolObject();
    // The main camera's aspect over the layout's; recomputed on every use.
    float AspectFactor() const;
    float RandomY() const;

    float spawnTimer = 0;  // seconds
    float targetAspect = 1;
    std::vector<PoolObject> poolObjects;
};

}  // namespace thwackery
