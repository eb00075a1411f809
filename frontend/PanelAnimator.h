// PanelAnimator: slides a UI panel in and out along keyframed easing curves (which may overshoot).
#pragma once
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Reflect.h"

namespace thwackery {

// The slide in progress, if any; Update moves the panel only in into or outro.
enum class AnimState : int32_t { none = 0, into = 1, outro = 2 };

class PanelAnimator : public platform::Component {
public:
    // Maps elapsed time from 0 to 1 to progress, where 0 is the starting position and 1 the end.
    platform::AnimationCurve inAnim;
    float inAnimDuration = 0;  // seconds
    // Anchored x and y for a UI panel, otherwise a local position.
    platform::Vec3 inAnimEndPosition;
    platform::AnimationCurve outAnim;
    float outAnimDuration = 0;  // seconds
    platform::Vec3 outAnimEndPosition;
    // Start places the panel at outAnimEndPosition without animating it.
    bool startOffScreen = false;
    // Start does the same and then slides the panel in, whether or not startOffScreen is set.
    bool AnimateInOnStart = false;

    template <class V>
    void Reflect(V& v) {
        v("inAnim", inAnim);
        v("inAnimDuration", inAnimDuration);
        v("inAnimEndPosition", inAnimEndPosition);
        v("outAnim", outAnim);
        v("outAnimDuration", outAnimDuration);
        v("outAnimEndPosition", outAnimEndPosition);
        v("startOffScreen", startOffScreen);
        v("AnimateInOnStart", AnimateInOnStart);
    }

    // Calling this or StartAnimOut during a slide replaces that slide.
    void StartAnimIn();
    void StartAnimOut();
    AnimState animState() const { return animState_; }

protected:
    void Awake() override { animState_ = AnimState::none; }
    void Start() override;
    void Update() override;

private:
    void AnimateIn() { Animate(inAnim, inAnimEndPosition); }
    void AnimateOut() { Animate(outAnim, outAnimEndPosition); }
    void Animate(const platform::AnimationCurve& curve, platform::Vec3 end);
    // A UI panel's local position is its anchored position.
    platform::Vec3 LocalPosition() const;
    // For a UI panel z still goes to the local position, as the anchored one has only x and y.
    void SetLocalPosition(platform::Vec3 p);

    AnimState animState_ = AnimState::none;
    platform::Vec3 animStartPosition;
    float animationStartTime = 0, animationEndTime = 0;  // seconds since the scene loaded
};

}  // namespace thwackery

// A new state needs a row here and a larger array size.
template <>
struct platform::EnumTraits<thwackery::AnimState> {
    using E = thwackery::AnimState;
    static constexpr std::array<std::pair<E, std::string_view>, 3> values{{{E::none, "none"}, {E::into, "into"}, {E::outro, "outro"}}};
};
