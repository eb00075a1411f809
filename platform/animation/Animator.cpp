/*
 * Runs a keyframed state machine on a game object and writes the result into the transforms,
 * colours, sprites and active flags of that object and those below it. Parameter setters only
 * store numbers in values_; nothing moves until Step, called each Update, tests the transitions
 * against them, enters at most one new state, advances stateTime_ and then samples the clip. The
 * controller is shared content that is only read here, while values_, state_, stateTime_ and
 * entryValues_ belong to this animator. EnsureValues has to run before values_ or state_ is used,
 * so the setters and Step call it first.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/ui/Ui.h"

namespace platform {

// Linear search by exact name; with duplicate names the first one wins, and -1 means not found.
int AnimatorController::ParamIndex(std::string_view n) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

int AnimatorController::StateIndex(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

void Animator::Awake() { EnsureValues(); }

// Each activation starts over in the default state; parameter values are kept.
void Animator::OnEnable() {
    EnsureValues();
    if (controller && !controller->states.empty()) EnterState(controller->defaultState);
}

void Animator::EnsureValues() {
    // Set up once: a controller without parameters leaves values_ empty, so the state tells too.
    if (!controller || !values_.empty() || state_ >= 0) return;
    // values_ runs parallel to controller->parameters, so a parameter's index serves both. Bools
    // and triggers are held as 0 or 1, integers as floats.
    for (const auto& p : controller->parameters) values_.push_back(p.defaultValue);
    if (controller->states.empty()) {
        state_ = -1;
        stateTime_ = 0;
    } else {
        EnterState(controller->defaultState);
    }
}

namespace {
// A numeric property's value on its object now.
float Read(const GameObject& o, AnimProperty property) {
    switch (property) {
        case AnimProperty::PositionX: return o.localPosition().x;
        case AnimProperty::PositionY: return o.localPosition().y;
        case AnimProperty::PositionZ: return o.localPosition().z;
        // A uniform scale is read from x alone, matching Apply, which writes the same number to x
        // and y.
        case AnimProperty::ScaleX: case AnimProperty::Scale: return o.localScale().x;
        case AnimProperty::ScaleY: return o.localScale().y;
        case AnimProperty::Rotation: return o.localRotation();
        case AnimProperty::Alpha:
            if (auto* sr = o.GetComponent<SpriteRenderer>()) return sr->color.a;
            if (auto* g = o.GetComponent<Graphic>()) return g->color.a;
            return 1;
        case AnimProperty::SpriteImage: case AnimProperty::Active: return 0;
    }
    return 0;
}
}  // namespace

GameObject* Animator::TrackTarget(const AnimTrack& track) {
    return track.path.empty() ? &gameObject() : gameObject().Find(track.path);
}

// The index must be valid for controller->states, since it isn't checked here. Step calls this
// before it samples, so a fromCurrent track captures what the previous state last left on the
// object.
void Animator::EnterState(int state) {
    state_ = state;
    stateTime_ = 0;
    // The tracks that start from where they are take their values now, before the new clip moves them.
    const AnimClip& clip = controller->states[static_cast<std::size_t>(state_)].clip;
    // One slot per track, at the track's own index; tracks that don't start from the current value
    // keep an unused 0.
    entryValues_.assign(clip.tracks.size(), 0.0f);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i)
        if (clip.tracks[i].fromCurrent && !clip.tracks[i].keys.empty())
            if (GameObject* target = TrackTarget(clip.tracks[i]))
                entryValues_[i] = Read(*target, clip.tracks[i].property);
}

// Returns -1 for an unknown name or when there is no controller, and the callers then do nothing
// beyond this warning.
int Animator::Param(std::string_view name) const {
    int i = controller ? controller->ParamIndex(name) : -1;
    if (i < 0)
        Debug::LogWarning("Animator on " + gameObject().Path() + ": parameter '" + std::string(name) + "' does not exist");
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureValues();
    if (int i = Param(name); i >= 0) values_[static_cast<std::size_t>(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
    EnsureValues();
    if (int i = Param(name); i >= 0) values_[static_cast<std::size_t>(i)] = static_cast<float>(value);
}
void Animator::SetFloat(std::string_view name, float value) {
    EnsureValues();
    if (int i = Param(name); i >= 0) values_[static_cast<std::size_t>(i)] = value;
}
// A trigger is a stored 1 that stays set, across frames if need be, until Step takes a transition
// conditioned on it or ResetTrigger clears it.
void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }
bool Animator::GetBool(std::string_view name) const {
    int i = Param(name);
    // A const getter can't call EnsureValues, so the size check covers a read before set-up, which
    // gives false rather than the parameter's default.
    return i >= 0 && static_cast<std::size_t>(i) < values_.size() && values_[static_cast<std::size_t>(i)] != 0;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(name);
    return i >= 0 && static_cast<std::size_t>(i) < values_.size() ? static_cast<int>(values_[static_cast<std::size_t>(i)]) : 0;
}
std::string_view Animator::currentStateName() const {
    return controller && state_ >= 0 ? std::string_view(controller->states[static_cast<std::size_t>(state_)].name) : std::string_view{};
}

// The conditions must all hold; an empty list passes, leaving the exit time, if there is one, to
// decide alone.
bool Animator::ConditionsHold(const AnimTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = values_[static_cast<std::size_t>(c.param)];
        bool ok = false;
        switch (c.mode) {
            case AnimCondition::Mode::If: ok = v != 0; break;
            case AnimCondition::Mode::IfNot: ok = v == 0; break;
            case AnimCondition::Mode::Equals: ok = v == c.threshold; break;
            case AnimCondition::Mode::NotEqual: ok = v != c.threshold; break;
            case AnimCondition::Mode::Greater: ok = v > c.threshold; break;
            case AnimCondition::Mode::Less: ok = v < c.threshold; break;
        }
        if (!ok) return false;
    }
    if (t.hasExitTime && state_ >= 0) {
        const AnimClip& clip = controller->states[static_cast<std::size_t>(state_)].clip;
        // With a 0.5 second clip and stateTime_ at 0.4 this is 0.8, so an exitTime of 1 still
        // waits. A clip without length counts as finished at once.
        float normalised = clip.length > 0 ? stateTime_ / clip.length : 1.0f;
        if (normalised < t.exitTime) return false;
    }
    return true;
}

void Animator::Update() { Step(unscaledTime ? world().time().unscaledDeltaTime : world().time().deltaTime); }

void Animator::Step(float dt) {
    EnsureValues();
    if (!controller || state_ < 0) return;
    // List order is priority: the first transition that passes is taken and the rest wait for a
    // later step. The tests see stateTime_ before dt is added, so an exit time crossed in this
    // step is noticed in the next.
    for (const auto& t : controller->transitions) {
        if (t.from != -1 && t.from != state_) continue;
        if (t.from == -1 && t.to == state_) continue;  // any-state transitions never restart their own target
        if (!ConditionsHold(t)) continue;
        // Only the triggers named by the transition taken are used up; others stay set for later
        // steps.
        for (const auto& c : t.conditions)
            if (controller->parameters[static_cast<std::size_t>(c.param)].type == AnimParamType::Trigger)
                values_[static_cast<std::size_t>(c.param)] = 0;
        EnterState(t.to);
        break;
    }
    const AnimState& s = controller->states[static_cast<std::size_t>(state_)];
    stateTime_ += dt * s.speed;
    // Wrapping keeps the remainder: 1.25 seconds in a 1 second loop becomes 0.25. The length test
    // avoids fmod by zero, which would give NaN.
    if (s.clip.loop && s.clip.length > 0) stateTime_ = std::fmod(stateTime_, s.clip.length);
    Sample();
}

void Animator::Sample() {
    const AnimClip& clip = controller->states[static_cast<std::size_t>(state_)].clip;
    // Only the local time is clamped. In a clip that doesn't loop, stateTime_ runs on past the
    // end, so exit times above 1 can be reached.
    float t = clip.loop || clip.length <= 0 ? stateTime_ : std::min(stateTime_, clip.length);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimTrack& track = clip.tracks[i];
        if (track.keys.empty()) continue;
        // Looked up again at each sample, and a track whose object isn't found is skipped without
        // stopping the others.
        GameObject* target = TrackTarget(track);
        if (!target) continue;
        const auto& keys = track.keys;
        // Finds the first key later than t, so a key exactly at t becomes a with f at 0. This
        // relies on the keys being sorted by time.
        auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const AnimKey& k) { return v < k.time; });
        const AnimKey* a;
        const AnimKey* b;
        float f = 0;
        if (it == keys.begin()) {
            a = b = &keys.front();
        } else if (it == keys.end()) {
            a = b = &keys.back();
        } else {
            a = &*(it - 1);
            b = &*it;
            float span = b->time - a->time;
            // Between keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
            f = span > 0 ? (t - a->time) / span : 1.0f;
        }
        // Stands in for the first key without touching the shared clip, and must outlive the Apply
        // call because a or b may point to it. With an entry value of 3 and a next key of 10, f =
        // 0.5 gives 6.5, whatever the first key says.
        AnimKey entry;
        if (track.fromCurrent && i < entryValues_.size()) {
            entry = keys.front();
            entry.value = entryValues_[i];
            if (a == &keys.front()) a = &entry;
            if (b == &keys.front()) b = &entry;
        }
        Apply(*target, track.property, a, b, f);
    }
}

void Animator::Apply(GameObject& o, AnimProperty property, const AnimKey* a, const AnimKey* b, float f) {
    float v = a->value + (b->value - a->value) * f;
    // Each setter takes the whole vector, so the current one is read first to keep the axes this
    // track doesn't drive.
    const Vec3 at = o.localPosition(), size = o.localScale();
    switch (property) {
        case AnimProperty::PositionX: o.SetLocalPosition({v, at.y, at.z}); break;
        case AnimProperty::PositionY: o.SetLocalPosition({at.x, v, at.z}); break;
        case AnimProperty::PositionZ: o.SetLocalPosition({at.x, at.y, v}); break;
        case AnimProperty::ScaleX: o.SetLocalScale({v, size.y, size.z}); break;
        case AnimProperty::ScaleY: o.SetLocalScale({size.x, v, size.z}); break;
        case AnimProperty::Scale: o.SetLocalScale({v, v, size.z}); break;
        case AnimProperty::Rotation: o.SetLocalRotation(v); break;
        case AnimProperty::Alpha:
            // Both kinds of component are written if present, whereas Read takes the sprite
            // renderer's alpha first.
            if (auto* sr = o.GetComponent<SpriteRenderer>()) sr->color.a = v;
            if (auto* g = o.GetComponent<Graphic>()) g->color.a = v;
            break;
        case AnimProperty::SpriteImage: {
            // Steps instead of blending: the earlier key's sprite holds until the next key's time
            // is reached.
            Sprite s = (f >= 1.0f ? b : a)->sprite;
            if (auto* sr = o.GetComponent<SpriteRenderer>()) sr->sprite = s;
            if (auto* img = o.GetComponent<Image>()) img->sprite = s;
            break;
        }
        case AnimProperty::Active: o.SetActive((f >= 1.0f ? b : a)->value != 0); break;
    }
}

}  // namespace platform
