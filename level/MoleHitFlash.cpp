#include "level/MoleHitFlash.h"

#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace thwackery {
namespace {
constexpr platform::Color kFlash{1.0f, 0.55f, 0.45f, 1.0f};
constexpr platform::Color kPlain{1, 1, 1, 1};
}  // namespace

void MoleHitFlash::Flash() {
    if (flashing_) {
        StopAllCoroutines();
        gameObject().localPosition.x = restX_;
    }
    StartCoroutine(FlashRoutine());
}

platform::Routine MoleHitFlash::FlashRoutine() {
    flashing_ = true;
    restX_ = gameObject().localPosition.x;
    auto* picture = gameObject().GetComponent<platform::SpriteRenderer>();
    if (picture) picture->color = kFlash;
    gameObject().localPosition.x = restX_ + jolt;
    co_await platform::WaitForSeconds(seconds * 0.5f);
    gameObject().localPosition.x = restX_ - jolt * 0.5f;
    co_await platform::WaitForSeconds(seconds * 0.5f);
    gameObject().localPosition.x = restX_;
    if (picture) picture->color = kPlain;
    flashing_ = false;
}

}  // namespace thwackery
