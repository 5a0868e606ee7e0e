#pragma once
// One footprint marker of a runner's pool: fades out over `time_` once placed, riding on the
// moving ground it was put on. It follows that ground rather than becoming its child: a change
// of parent makes every canvas lay out again, and prints land on platforms at every step.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class MeshRenderer;

class FootprintScript final : public ComponentOf<FootprintScript> {
  public:
    // ---- settings ----
    float time_ = 3.0f;  // fade duration, seconds
    float maxTransparency = 0.9f;

    // ---- state ----
    Handle<MeshRenderer> meshRenderer;
    float timer = 100.0f;      // past any fade, so a marker never placed stays as it is
    Handle<Transform> ground;  // empty on still ground
    glm::vec3 groundLocalPosition{0.0f};
    glm::quat groundLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};

    void DescribeFields(FieldVisitor& v) override;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

    // Shown fully again, fading from now.
    void ResetFootprint();
    void SetTransparency(float value);
    // Keeps its place on `movingGround` from now on (nullptr: stays where it is).
    void StickTo(Transform* movingGround);
};

}  // namespace holdrun
