/*
 * Slides a panel from its current position to an end position. StartAnimIn and StartAnimOut record
 * the time window and starting point and set the state; Update then calls Animate until the window
 * has passed and the state returns to none.
 */
#include "frontend/PanelAnimator.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace thwackery {
using platform::Time;
using platform::Vec3;

Vec3 PanelAnimator::LocalPosition() const {
    const auto& o = gameObject();
    return o.isUI() ? Vec3{o.rect.anchoredPosition.x, o.rect.anchoredPosition.y, o.localPosition().z} : o.localPosition();
}

void PanelAnimator::SetLocalPosition(Vec3 p) {
    auto& o = gameObject();
    if (o.isUI()) {
        o.rect.anchoredPosition = {p.x, p.y};
        o.SetLocalPosition({o.localPosition().x, o.localPosition().y, p.z});
    } else {
        o.SetLocalPosition(p);
    }
}

void PanelAnimator::Start() {
    if (startOffScreen) SetLocalPosition(outAnimEndPosition);
    if (AnimateInOnStart) {
        // The panel is moved out first because StartAnimIn takes its current position as the
        // starting point.
        SetLocalPosition(outAnimEndPosition);
        StartAnimIn();
    }
}

void PanelAnimator::StartAnimIn() {
    animState_ = AnimState::none;
    float now = Time::timeSinceLevelLoad();
    animationStartTime = now;
    animationEndTime = now + inAnimDuration;
    animStartPosition = LocalPosition();
    animState_ = AnimState::into;
}

void PanelAnimator::StartAnimOut() {
    animState_ = AnimState::none;
    float now = Time::timeSinceLevelLoad();
    animationStartTime = now;
    animationEndTime = now + outAnimDuration;
    // Starting from the current position lets a panel turn back halfway in without a jump, though
    // it still takes the full outAnimDuration.
    animStartPosition = LocalPosition();
    animState_ = AnimState::outro;
}

void PanelAnimator::Update() {
    if (animState_ == AnimState::into) AnimateIn();
    else if (animState_ == AnimState::outro) AnimateOut();
}

void PanelAnimator::Animate(const platform::AnimationCurve& curve, Vec3 end) {
    float now = Time::timeSinceLevelLoad();
    if (animationEndTime >= now) {
        float span = animationEndTime - animationStartTime;
        // A zero duration gives t = 1 instead of a division by zero.
        float t = span > 0 ? (now - animationStartTime) / span : 1.0f;
        float p = curve.Evaluate(t);
        // From x = -800 to 0, a curve value of 1.1 gives -800 + 800 * 1.1 = 80, past the end.
        SetLocalPosition(animStartPosition + (end - animStartPosition) * p);
    } else {
        // Sets the exact end, which the last frame inside the window may not have reached.
        SetLocalPosition(end);
        animState_ = AnimState::none;
    }
}

}  // namespace thwackery
