// Animator: animation state machines. Controllers are content: parameters, states with keyframed clips,
// and transitions (from a state or from any state) on parameter conditions. Evaluated in scaled time, or in
// real time for an animator marked unscaledTime (a screen fade that must not freeze under a pause).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace platform {

class GameObject;

enum class AnimParamType { Bool, Int, Float, Trigger };
enum class AnimProperty { PositionX, PositionY, PositionZ, ScaleX, ScaleY, Scale, Rotation, Alpha, SpriteImage, Active };

struct AnimKey {
    float time = 0;      // seconds into the clip
    float value = 0;     // numeric properties; Active uses 0/1
    Sprite sprite = nullptr;
};

struct AnimTrack {
    std::string path;  // object below the animator's, "" for its own
    AnimProperty property = AnimProperty::PositionY;
    std::vector<AnimKey> keys;  // sorted by time; numbers interpolate linearly, sprites and Active step
    // A numeric track that starts from the property's value as the state is entered, in place of its first
    // key's value: a way down that starts wherever the way up left off.
    bool fromCurrent = false;
};

struct AnimClip {
    float length = 0;  // seconds; the last key's time when not given
    bool loop = false;
    std::vector<AnimTrack> tracks;
};

struct AnimCondition {
    enum class Mode { If, IfNot, Equals, NotEqual, Greater, Less };
    int param = 0;  // index into the controller's parameters
    Mode mode = Mode::If;
    float threshold = 0;
};

struct AnimTransition {
    int from = -1;  // state index, -1 for any state
    int to = 0;
    std::vector<AnimCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state after which the transition may fire
};

struct AnimState {
    std::string name;
    AnimClip clip;
    float speed = 1;
};

struct AnimParam {
    std::string name;
    AnimParamType type = AnimParamType::Bool;
    float defaultValue = 0;
};

struct AnimatorController {
    std::string name;
    std::vector<AnimParam> parameters;
    std::vector<AnimState> states;
    std::vector<AnimTransition> transitions;
    int defaultState = 0;
    int ParamIndex(std::string_view name) const;
    int StateIndex(std::string_view name) const;
};

class Animator : public Component {
public:
    static constexpr ComponentKinds kKind = kind::Animator;
    using KindOf = Animator;
    Animator() { AddKinds(kKind); }
    const AnimatorController* controller = nullptr;
    bool unscaledTime = false;  // steps by real time, so it keeps running while the time scale is 0
    template <class V>
    void Reflect(V& v) {
        v("controller", controller);
        v("unscaledTime", unscaledTime);
    }

    void SetBool(std::string_view name, bool value);
    void SetInteger(std::string_view name, int value);
    void SetFloat(std::string_view name, float value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetBool(std::string_view name) const;
    int GetInteger(std::string_view name) const;
    std::string_view currentStateName() const;
    float stateTime() const { return stateTime_; }

    // Advances by dt seconds: takes at most one transition, then samples the current state's clip.
    void Step(float dt);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void EnsureValues();
    int Param(std::string_view name) const;
    bool ConditionsHold(const AnimTransition& t) const;
    void EnterState(int state);
    GameObject* TrackTarget(const AnimTrack& track);
    void Sample();
    void Apply(GameObject& target, AnimProperty property, const AnimKey* a, const AnimKey* b, float t);

    std::vector<float> values_;
    int state_ = -1;
    float stateTime_ = 0;
    std::vector<float> entryValues_;  // per track of the current state: its value as the state was entered
};

}  // namespace platform
