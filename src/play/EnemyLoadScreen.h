#pragma once
// The optional screen a session's first level opens with: the runners of the race step onto a
// stage one by one, then the level is loaded afresh and plays as usual.
#include <cstddef>
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class EnemyLoadScreen final : public ComponentOf<EnemyLoadScreen> {
  public:
    // ---- settings ----
    Handle<Transform> persParent;                    // model i is child i
    Handle<Transform> placesForPerses;               // model i stands at the pose of child i
    std::vector<float> persesTimes;                  // seconds into the screen at which model i is placed
    float waitTime = 2.5f;                           // the game is loaded once the clock passes this
    std::vector<Handle<GameObject>> coveredObjects;  // the level's interface, hidden under the screen

    // ---- state ----
    // The children as the screen went up: a model or place destroyed later leaves an empty slot
    // rather than shifting the others onto other times and places.
    std::vector<Handle<Transform>> models;
    std::vector<Handle<Transform>> places;
    float timer = 0.0f;
    std::vector<float> placedAt;  // the clock when model i was placed; negative until then
    bool loadingB = false;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void OnEnable() override;

    // ---- ticks ----
    void Update() override;

    // The time after which the game is loaded: never before the last runner has been placed.
    float EndTime() const;

  private:
    void Place(size_t i);
};

}  // namespace holdrun
