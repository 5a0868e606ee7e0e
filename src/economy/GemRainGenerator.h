#pragma once
// Rains gems over the podium for a few seconds once it is switched on (by the podium's arrival).
// Decoration only: the gems it drops count for nothing.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace holdrun {

class GemRainGenerator final : public ComponentOf<GemRainGenerator> {
  public:
    // ---- settings ----
    Handle<GameObject> gemTemplate;
    Handle<Transform> maxDeviationTr;  // its distance from the generator is the rain's radius
    float minInterSpawnTime = 0.05f;
    float maxInterSpawnTime = 0.15f;
    float spawnTime = 3.0f;  // seconds of rain; each interval is taken from it
    int minGemCount = 1;
    int maxGemCount = 4;  // exclusive
    float gemSize = 0.35f;

    // ---- state ----
    float maxDeviationF = 0.0f;
    float thisInterSpawnTime = 0.0f;
    int spawnedCount = 0;
    bool rainStartedB = false;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;
    void OnEnable() override;

  private:
    Routine Rain();
    void SpawnGems();
    float DrawInterval();
};

}  // namespace holdrun
