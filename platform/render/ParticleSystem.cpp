/*
 * Simulates particle bursts in one list: Play appends, Update moves and expires, and SizeAt and
 * ColorAt derive the look from age on demand. Play leaves live particles alone, so bursts can
 * overlap. Positions are copied at emission, so moving the object later does not drag them.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

namespace platform {

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    ++plays_;
    Vec3 origin = gameObject().position();
    // Clamped because a negative count would turn into a huge size_t.
    particles_.reserve(particles_.size() + static_cast<std::size_t>(std::max(burstCount, 0)));
    for (int i = 0; i < burstCount; ++i) {
        // A direction on the unit circle, biased upwards like a blast out of the ground.
        float angle = Random::Range(0.0f, 3.14159265f * 2.0f);
        float speed = Random::Range(minSpeed, maxSpeed);
        Particle p;
        p.position = origin;
        // fabs folds downward angles up: speed 2 at 270 degrees gives y = 2.4, not -2.4.
        p.velocity = {std::cos(angle) * speed, std::fabs(std::sin(angle)) * speed * 1.2f, 0};
        p.spin = Random::Range(-spin, spin);
        particles_.push_back(p);
    }
}

void ParticleSystem::Update() {
    float dt = Time::deltaTime();
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

float ParticleSystem::SizeAt(const Particle& p) const {
    // With lifetime 2, age 0.5 gives t = 0.25, so sizes 1 to 0.2 yield 0.8; a zero lifetime skips
    // the division.
    float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

Color ParticleSystem::ColorAt(const Particle& p) const {
    float t = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1.0f;
    return {startColor.r + (endColor.r - startColor.r) * t, startColor.g + (endColor.g - startColor.g) * t,
            startColor.b + (endColor.b - startColor.b) * t, startColor.a + (endColor.a - startColor.a) * t};
}

}  // namespace platform
