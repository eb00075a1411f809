/*
 * Plays a short hit reaction by moving the object sideways and tinting its sprite over two timed
 * halves.
 */
#include "level/MoleHitFlash.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace thwackery {
namespace {
constexpr platform::Color kFlash{1.0f, 0.55f, 0.45f, 1.0f};
constexpr platform::Color kPlain{1, 1, 1, 1};
void SetLocalX(platform::GameObject& o, float x) {
    const platform::Vec3 p = o.localPosition();
    o.SetLocalPosition({x, p.y, p.z});
}
}  // namespace

void MoleHitFlash::Flash() {
    if (flashing_) {
        StopAllCoroutines();
        // Puts the object back first, since the new routine reads its current x as the rest
        // position; otherwise repeated hits would make it drift.
        SetLocalX(gameObject(), restX_);
    }
    StartCoroutine(FlashRoutine());
}

platform::Routine MoleHitFlash::FlashRoutine() {
    flashing_ = true;
    restX_ = gameObject().localPosition().x;
    auto* picture = gameObject().GetComponent<platform::SpriteRenderer>();
    if (picture) picture->color = kFlash;
    SetLocalX(gameObject(), restX_ + jolt);
    co_await platform::WaitForSeconds(seconds * 0.5f);
    // With rest x 1.0 and jolt 0.08, x goes 1.08, then 0.96, then 1.0.
    SetLocalX(gameObject(), restX_ - jolt * 0.5f);
    co_await platform::WaitForSeconds(seconds * 0.5f);
    SetLocalX(gameObject(), restX_);
    if (picture) picture->color = kPlain;
    flashing_ = false;
}

}  // namespace thwackery
