#pragma once
// The damaging obstacles' shared contact rule: only a runner's body volume, tagged "Cucumber",
// counts, and the runner is found on it or among its parents.
namespace holdrun {

class Collider;
class PersScript;

namespace RunnerContact {

inline constexpr const char* kBodyTag = "Cucumber";

// The runner whose body volume `other` is, searching the collider's parents; null otherwise.
// With `own`, only when `other` reaches that collider: an obstacle's body also hears about the
// other volumes it carries (near-miss triggers, revive blocks).
PersScript* RunnerOf(const Collider& other, const Collider* own = nullptr);

}  // namespace RunnerContact

}  // namespace holdrun
