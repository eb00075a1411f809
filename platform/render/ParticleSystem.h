// ParticleSystem: a burst of sprite particles (sparks, flames, confetti) flying out of the object's position.
#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/DrawList.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace platform {

class ParticleSystem : public Component {
public:
    static constexpr ComponentKinds kKind = kind::ParticleSystem;
    using KindOf = ParticleSystem;
    ParticleSystem() { AddKinds(kKind); }
    Sprite sprite = nullptr;
    int burstCount = 30;          // particles per Play
    float lifetime = 1.0f;        // seconds, each particle
    float minSpeed = 1.0f;        // world units per second
    float maxSpeed = 3.0f;
    float gravity = -4.0f;        // world units per second squared, along y
    float startSize = 1.0f;       // scale of the sprite at birth
    float endSize = 0.2f;         // and at death
    Color startColor;
    Color endColor{1, 1, 1, 0};
    float spin = 360;             // degrees per second, at most, either way
    int sortingOrder = 0;
    bool playOnAwake = false;

    template <class V>
    void Reflect(V& v) {
        v("sprite", sprite);
        v("burstCount", burstCount);
        v("lifetime", lifetime);
        v("minSpeed", minSpeed);
        v("maxSpeed", maxSpeed);
        v("gravity", gravity);
        v("startSize", startSize);
        v("endSize", endSize);
        v("startColor", startColor);
        v("endColor", endColor);
        v("spin", spin);
        v("sortingOrder", sortingOrder);
        v("playOnAwake", playOnAwake);
    }

    struct Particle {
        Vec3 position, velocity;
        float age = 0, rotation = 0, spin = 0;
    };

    // Emits one burst from the object's current position.
    void Play();
    // Clears every live particle.
    void Stop() { particles_.clear(); }
    bool isPlaying() const { return !particles_.empty(); }
    int plays() const { return plays_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Size and colour of a particle at its age.
    float SizeAt(const Particle& p) const;
    Color ColorAt(const Particle& p) const;

protected:
    void OnEnable() override;
    void Update() override;

private:
    std::vector<Particle> particles_;
    int plays_ = 0;
};

}  // namespace platform
