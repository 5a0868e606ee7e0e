#pragma once
// The animator's parameter set (bool, float, int, trigger) and the state it plays. Triggers stay
// set until a transition consumes them. The states, clips and transitions live in a controller
// that content supplies; without one the animator only keeps parameters and the named state.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class Animator;

enum class EAnimatorParam : uint8_t { Float, Int, Bool, Trigger };

// States, transitions and clips; evaluated once per frame in the animation phase.
class AnimatorController {
  public:
    virtual ~AnimatorController() = default;
    virtual void Evaluate(Animator& animator, float deltaTime) const = 0;
    virtual bool HasState(int stateHash) const = 0;
};

class Animator final : public ComponentOf<Animator> {
  public:
    static int StringToHash(std::string_view name);

    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;

    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    bool IsTriggerSet(std::string_view name) const { return IsTriggerSet(StringToHash(name)); }

    void SetBool(int hash, bool value);
    void SetFloat(int hash, float value);
    void SetInteger(int hash, int value);
    void SetTrigger(int hash);
    void ResetTrigger(int hash);
    bool GetBool(int hash) const;
    float GetFloat(int hash) const;
    int GetInteger(int hash) const;
    bool IsTriggerSet(int hash) const;
    bool ConsumeTrigger(int hash);  // for controllers: true once per set

    // Plays a state by name at once (normalized time 0).
    void Play(std::string_view stateName, int layer = 0);
    void PlayHash(int stateHash, std::string_view stateName = {});
    int currentStateHash() const { return stateHash; }
    const std::string& currentStateName() const { return stateName; }
    bool IsInState(std::string_view name) const { return stateHash == StringToHash(name); }
    float stateTime = 0.0f;  // seconds in the current state, advanced by the controller
    int nextStateHash = 0;   // the state a transition is heading to, 0 when none

    void AnimationUpdate() override;

  private:
    struct Param {
        int hash;
        EAnimatorParam type;
        bool boolValue;
        int intValue;
        float floatValue;
    };
    Param* FindParam(int hash);
    const Param* FindParam(int hash) const;
    Param& Touch(int hash, EAnimatorParam type);

    std::vector<Param> params;
    int stateHash = 0;
    std::string stateName;
};

}  // namespace holdrun
