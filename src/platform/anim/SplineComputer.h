#pragma once
// A path in the scene: its control points are the children of a nodes object, so moving that
// object moves the path. Rebuild() re-reads the nodes; evaluation never allocates.
#include "platform/anim/Spline.h"
#include "platform/core/Component.h"

namespace holdrun {

class SplineComputer final : public ComponentOf<SplineComputer> {
  public:
    Handle<Transform> nodesParent;  // control points: its children, in order, in world space
    bool normalizeY = false;        // the end direction handed to the next part is kept level

    void Rebuild();
    const Spline& spline() const { return path; }
    float CalculateLength() const { return path.GetLength(); }
    SplineSample EvaluateAtDistance(float distance) const { return path.EvaluateAtDistance(distance); }
    void DescribeFields(FieldVisitor& v) override {
        v.Reference("nodesParent", nodesParent);
        v.Setting("normalizeY", normalizeY);
    }

  private:
    Spline path;
};

// Moves its object along a path by distance, with a sideways and upward offset.
class SplineFollower final : public ComponentOf<SplineFollower> {
  public:
    Handle<SplineComputer> spline;
    float distance = 0.0f;
    glm::vec2 offset{0.0f};  // x: to the right of the path, y: up from it
    bool applyRotation = true;
    bool applyHeight = true;  // off: the object keeps its own height (it falls or is carried)

    void SetDistance(float d) { distance = d; }
    void FollowNow();  // places the object at once
    SplineSample lastSample{};
    void DescribeFields(FieldVisitor& v) override {
        v.Reference("spline", spline);
        v.State("distance", distance);
        v.Setting("offset", offset);
        v.Setting("applyRotation", applyRotation);
        v.Setting("applyHeight", applyHeight);
    }
};

// Places an object on a path once (markers, the finish), with a rotation offset in degrees.
class SplinePositioner final : public ComponentOf<SplinePositioner> {
  public:
    Handle<SplineComputer> spline;
    float distance = 0.0f;
    glm::vec3 rotationOffset{0.0f};

    void Rebuild();
    void DescribeFields(FieldVisitor& v) override {
        v.Reference("spline", spline);
        v.Setting("distance", distance);
        v.Setting("rotationOffset", rotationOffset);
    }
};

}  // namespace holdrun
