#pragma once
// A path through control points: a centripetal Catmull-Rom curve (a straight line for two points),
// parametrised by arc length. The arc-length table is built once in SetPoints; every evaluation
// afterwards is allocation-free. Percent means the fraction of the length, not a curve parameter,
// so equal percent steps are equal distances along the path.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace holdrun {

struct SplinePoint {
    glm::vec3 position{0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};  // interpolated along the path and orthonormalised against its tangent
};

struct SplineSample {
    glm::vec3 position{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};  // cross(up, forward): +X for forward +Z and up +Y
    float distance = 0.0f;
    double percent = 0.0;
};

class Spline {
  public:
    // Non-finite points are dropped and repeated points merged; fewer than two distinct points give
    // a path of length 0 that evaluates to its point (or the origin) facing +Z.
    void SetPoints(std::vector<SplinePoint> points);
    const std::vector<SplinePoint>& GetPoints() const { return points; }
    float GetLength() const { return static_cast<float>(length); }

    SplineSample EvaluateAtPercent(double percent) const;   // percent clamped to [0, 1]
    SplineSample EvaluateAtDistance(float distance) const;  // clamped to [0, length]
    double DistanceToPercent(float distance) const;
    float PercentToDistance(double percent) const;
    float Project(const glm::vec3& worldPoint) const;  // distance of the nearest point on the path

  private:
    // One curve piece C(u) = ((a u + b) u + c) u + d for u in [0, 1], kept in double so that
    // distances summed over a long track stay well under a millimetre.
    struct Segment {
        glm::dvec3 a, b, c, d;
        glm::dvec3 up0, up1;
        double start = 0.0;
        double length = 0.0;
        uint32_t firstSample = 0;
        uint32_t sampleCount = 0;  // table entries including both ends
    };
    struct ArcSample {
        double u = 0.0;
        double distance = 0.0;  // from the start of the path
        double speed = 0.0;     // metres per unit of u
        glm::dvec3 position{0.0};
    };

    SplineSample Evaluate(double distance, double percent) const;
    const Segment& SegmentAt(double distance) const;
    double ParameterAt(const Segment& segment, double distance) const;
    double DistanceAt(const Segment& segment, double u) const;

    std::vector<SplinePoint> points;
    std::vector<Segment> segments;
    std::vector<ArcSample> samples;
    double length = 0.0;
    glm::vec3 restPosition{0.0f};
    glm::vec3 restUp{0.0f, 1.0f, 0.0f};
};

}  // namespace holdrun
