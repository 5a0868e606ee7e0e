/*
 * Keeps animator parameters in a list searched by name hash, and tracks the state being played.
 * The setters go through Touch, which adds a parameter on first use; the getters go through
 * FindParam and give false or 0 for an unknown one. Each frame AnimationUpdate passes the scaled
 * time to the controller, or adds it to stateTime itself when there is none.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Time.h"

namespace holdrun {

int Animator::StringToHash(std::string_view name) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and platforms
    for (char c : name) {
        // Whether char is signed depends on the platform. Without the cast, a byte above 127 could
        // extend its sign and change the hash.
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Animator::Param* Animator::FindParam(int hash) {
    for (Param& p : params)
        if (p.hash == hash) return &p;
    return nullptr;
}

const Animator::Param* Animator::FindParam(int hash) const {
    for (const Param& p : params)
        if (p.hash == hash) return &p;
    return nullptr;
}

// Keeps one entry per hash. Setting it as another type changes only the type; each type has its
// own value member. Use the returned reference at once, since adding a parameter may move the
// list.
Animator::Param& Animator::Touch(int hash, EAnimatorParam type) {
    if (Param* p = FindParam(hash)) {
        p->type = type;
        return *p;
    }
    if (params.capacity() == 0) params.reserve(48);  // the runner's whole vocabulary fits
    params.push_back({hash, type, false, 0, 0.0f});
    return params.back();
}

void Animator::SetBool(int hash, bool value) {
    Touch(hash, EAnimatorParam::Bool).boolValue = value;
}
void Animator::SetFloat(int hash, float value) {
    Touch(hash, EAnimatorParam::Float).floatValue = value;
}
void Animator::SetInteger(int hash, int value) {
    Touch(hash, EAnimatorParam::Int).intValue = value;
}
void Animator::SetTrigger(int hash) {
    Touch(hash, EAnimatorParam::Trigger).boolValue = true;
}

// An unknown hash is ignored and no parameter is created.
void Animator::ResetTrigger(int hash) {
    if (Param* p = FindParam(hash)) p->boolValue = false;
}

bool Animator::GetBool(int hash) const {
    const Param* p = FindParam(hash);
    return p && p->boolValue;
}
float Animator::GetFloat(int hash) const {
    const Param* p = FindParam(hash);
    return p ? p->floatValue : 0.0f;
}
int Animator::GetInteger(int hash) const {
    const Param* p = FindParam(hash);
    return p ? p->intValue : 0;
}
bool Animator::IsTriggerSet(int hash) const {
    const Param* p = FindParam(hash);
    return p && p->type == EAnimatorParam::Trigger && p->boolValue;
}

// Reading clears the trigger, so of two calls after one SetTrigger only the first gets true.
bool Animator::ConsumeTrigger(int hash) {
    Param* p = FindParam(hash);
    if (!p || p->type != EAnimatorParam::Trigger || !p->boolValue) return false;
    p->boolValue = false;
    return true;
}

void Animator::Play(std::string_view name, int /*layer*/) {
    PlayHash(StringToHash(name), name);
}

void Animator::PlayHash(int hash, std::string_view name) {
    stateHash = hash;
    if (!name.empty()) stateName.assign(name);
    stateTime = 0.0f;
    // Starting a state directly drops the transition that was under way.
    nextStateHash = 0;
}

void Animator::AnimationUpdate() {
    const float dt = Time::deltaTime() * speed;
    if (controller) {
        controller->Evaluate(*this, dt);
    } else {
        stateTime += dt;
    }
}

}  // namespace holdrun
