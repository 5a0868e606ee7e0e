#pragma once
// The line of slime a crawling runner leaves on the ground. This component sits on the trail's
// follower, which rides on the runner (its carrier or a spine bone); each late tick that the
// follower has moved far enough, a point is laid on the ground below it. Its lines are pooled: a
// new trail takes the oldest line back, so trails after the first few make nothing new.
#include <array>
#include <memory>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class LineRenderer;
class Material;
class Transform;

class CuttedTrailScript final : public ComponentOf<CuttedTrailScript> {
  public:
    static constexpr int kGroundLayer = 9;
    static constexpr int kReservedPoints = 512;  // a whole crawl; a longer one stops there
    static constexpr int kPoolSize = 4;          // trails kept in the track at once, per runner

    // ---- settings ----
    glm::vec4 mainColor{0.55f, 0.85f, 0.45f, 0.8f};
    float minInterPointDist = 0.12f;
    float trailWidth = 0.18f;
    // Where no ground collider answers, the path the runner rides is the ground (the track has no
    // collider of its own); off it, a gap is a gap.
    bool pathIsGround = true;

    // ---- state ----
    Handle<LineRenderer> thisTrail;                    // the line being drawn, empty between trails
    std::array<Handle<LineRenderer>, kPoolSize> pool;  // in the track, outside the body: copies share them
    int nextInPool = 0;
    std::shared_ptr<Material> trailMaterial;  // one for all of this runner's lines
    glm::vec3 previousPointPos{0.0f};
    Handle<Transform> thisParent;
    Handle<Transform> persParent;

    void DescribeFields(FieldVisitor& v) override;

    // ---- ticks ----
    void LateUpdate() override;

    // ---- operations ----
    // A new line under `newParent` (the track part the runner is on; the scene when none).
    void StartTrail(Transform* newParent);
    void EndTrail();

  private:
    LineRenderer* MakeLine(Transform* parent);
    void LayPoint();
};

}  // namespace holdrun
