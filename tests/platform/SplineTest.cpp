/*
 * Checks a path laid through control points, which is set with SetPoints and then read by distance
 * in metres, by percent from 0 to 1, or by projecting a point back onto it. Straight lines and a
 * circle give answers known in advance, while a long winding track is compared with itself:
 * distance against percent, and sample against projection. The last tests feed banked, vertical,
 * repeated and NaN points, where each sample must still be finite and carry a usable frame.
 */
#include "platform/anim/Spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace holdrun {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Pins the handedness as well as the lengths and right angles: right is up cross forward, so up +y
// and forward +z give right +x. Swapping the operands would mirror whatever is placed to the side
// of the path.
void ExpectOrthonormalFrame(const SplineSample& s) {
    EXPECT_NEAR(glm::length(s.forward), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(s.up), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(s.forward, s.up), 0.0f, 1e-5f);
    ExpectNear(s.right, glm::cross(s.up, s.forward), 1e-5f);
}

// About 300 m of track: curves left and right, a rise and a dip, control points 12 to 20 m apart.
Spline TrackLike() {
    std::vector<SplinePoint> points;
    float z = 0.0f;
    for (int i = 0; z < 300.0f; ++i) {
        points.push_back({{9.0f * std::sin(z / 23.0f), 2.0f * std::sin(z / 41.0f), z}});
        // The gaps cycle through 12, 16 and 20 m, so the control points are unevenly spaced and a
        // curve parameter alone would not advance evenly with distance. The last point lands at z
        // = 288, since the next would be at 300.
        z += 12.0f + 8.0f * float(i % 3) / 2.0f;
    }
    Spline spline;
    spline.SetPoints(points);
    return spline;
}

TEST(SplineTest, TwoPointsAreAStraightLine) {
    Spline spline;
    spline.SetPoints({{{1, 2, 3}}, {{1, 2, 13}}});
    EXPECT_NEAR(spline.GetLength(), 10.0f, 1e-5f);
    // 2.5 m along a 10 m line that starts at z = 3 is z = 5.5, a quarter of the way.
    const SplineSample s = spline.EvaluateAtDistance(2.5f);
    ExpectNear(s.position, {1, 2, 5.5f}, 1e-5f);
    ExpectNear(s.forward, {0, 0, 1}, 1e-6f);
    ExpectNear(s.up, {0, 1, 0}, 1e-6f);
    ExpectNear(s.right, {1, 0, 0}, 1e-6f);
    EXPECT_FLOAT_EQ(s.distance, 2.5f);
    EXPECT_NEAR(s.percent, 0.25, 1e-7);

    spline.SetPoints({{{0, 0, 0}}, {{3, 0, 4}}});
    EXPECT_NEAR(spline.GetLength(), 5.0f, 1e-5f);
    // 60% of 5 m is 3 m along the direction (0.6, 0, 0.8), hence (1.8, 0, 2.4).
    ExpectNear(spline.EvaluateAtPercent(0.6).position, {1.8f, 0, 2.4f}, 1e-5f);
}

TEST(SplineTest, CircleThroughPointsHasTheCircleLength) {
    constexpr float kRadius = 20.0f;
    constexpr int kCount = 48;
    std::vector<SplinePoint> points;
    // Runs to kCount inclusive, so 49 points make 48 pieces and the last point falls back on the
    // first. The spline is still an open path with two ends.
    for (int i = 0; i <= kCount; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * float(i) / kCount;
        points.push_back({{kRadius * std::cos(angle), 0.0f, kRadius * std::sin(angle)}});
    }
    Spline spline;
    spline.SetPoints(points);
    EXPECT_NEAR(spline.GetLength(), 2.0f * std::numbers::pi_v<float> * kRadius, 0.02f);
    for (int i = 0; i <= 200; ++i) {
        // At angle 0 the position is (20, 0, 0) and travel is toward +z, so right is +x and its
        // dot product with the position is positive, as checked below.
        const SplineSample s = spline.EvaluateAtPercent(i / 200.0);
        // The mirrored end tangents bend the first and last pieces slightly off the circle.
        const bool endPiece = i < 200 / kCount + 1 || i > 200 - 200 / kCount - 1;
        // One piece covers about 200 / 48, or 4 samples in whole numbers, so the looser tolerance
        // applies to samples 0 to 4 and 196 to 200.
        EXPECT_NEAR(glm::length(s.position), kRadius, endPiece ? 0.03f : 0.002f) << i;
        ExpectOrthonormalFrame(s);
        // Round the circle counter-clockwise seen from above: the inside is on the left.
        EXPECT_GT(glm::dot(s.right, s.position), 0.0f) << i;
    }
}

TEST(SplineTest, EqualDistanceStepsGiveEqualChordsAlongALongTrack) {
    const Spline spline = TrackLike();
    const double length = spline.GetLength();
    ASSERT_GT(length, 290.0);
    ASSERT_LT(length, 330.0);
    // With 2 cm steps a chord is shorter than its arc by far less than a micrometre, so the summed
    // chords measure the path independently of its table.
    constexpr double kStep = 0.02;
    // Summed in double: some 15,000 float additions would bring rounding of their own. The worst
    // chord shows uneven speed at one spot, the worst drift shows small errors that add up along
    // the way.
    double measured = 0.0, worstDrift = 0.0, worstChord = 0.0;
    glm::dvec3 previous(spline.EvaluateAtDistance(0.0f).position);
    for (int i = 1; i * kStep <= length; ++i) {
        // Near 300 m neighbouring floats lie about 0.03 mm apart, which the 0.1 mm chord tolerance
        // has to take in.
        const float distance = static_cast<float>(i * kStep);
        const glm::dvec3 position(spline.EvaluateAtDistance(distance).position);
        const double chord = glm::length(position - previous);
        measured += chord;
        previous = position;
        worstChord = std::max(worstChord, std::abs(chord - kStep));
        worstDrift = std::max(worstDrift, std::abs(measured - double(distance)));
    }
    EXPECT_LT(worstChord, 1e-4);
    EXPECT_LT(worstDrift, 5e-4) << "a distance must be within half a millimetre of the path it names";
}

TEST(SplineTest, DistanceAndPercentRoundTrip) {
    const Spline spline = TrackLike();
    const float length = spline.GetLength();
    for (double p : {0.0, 1e-6, 0.1, 0.3333, 0.5, 0.999, 1.0}) {
        EXPECT_NEAR(spline.DistanceToPercent(spline.PercentToDistance(p)), p, 1e-6);
        const SplineSample byPercent = spline.EvaluateAtPercent(p);
        const SplineSample byDistance = spline.EvaluateAtDistance(float(p * length));
        ExpectNear(byPercent.position, byDistance.position, 1e-4f);
        EXPECT_NEAR(byDistance.percent, p, 1e-6);
    }
    // Out-of-range input for both ways of sampling: below the start gives 0, past the end gives 1,
    // and NaN counts as the start.
    struct Clamp {
        double percent;
        float distance;
        double expectedPercent;
    };
    for (const Clamp& c : {Clamp{-2.0, -5.0f, 0.0}, Clamp{7.0, 1e9f, 1.0}, Clamp{double(kNaN), kNaN, 0.0}}) {
        const SplineSample a = spline.EvaluateAtPercent(c.percent);
        const SplineSample b = spline.EvaluateAtDistance(c.distance);
        EXPECT_EQ(a.percent, c.expectedPercent);
        EXPECT_EQ(b.percent, c.expectedPercent);
        EXPECT_FLOAT_EQ(b.distance, float(c.expectedPercent) * length);
        // The clamped sample must lie on the first or the last control point, picked by the
        // expected percent.
        ExpectNear(a.position,
                   spline.GetPoints()[c.expectedPercent == 0.0 ? 0 : spline.GetPoints().size() - 1].position,
                   1e-4f);
    }
    EXPECT_EQ(spline.DistanceToPercent(kNaN), 0.0);
    EXPECT_EQ(spline.PercentToDistance(double(kNaN)), 0.0f);
}

TEST(SplineTest, PassesThroughItsControlPoints) {
    const Spline spline = TrackLike();
    for (const SplinePoint& p : spline.GetPoints()) {
        // The distance of a control point is not known beforehand, so Project supplies it;
        // evaluating there must lead back to the point.
        const float d = spline.Project(p.position);
        ExpectNear(spline.EvaluateAtDistance(d).position, p.position, 1e-3f);
    }
}

TEST(SplineTest, ProjectFindsTheDistanceOfNearbyPoints) {
    const Spline spline = TrackLike();
    for (float d = 0.0f; d <= spline.GetLength(); d += 7.3f) {
        const SplineSample s = spline.EvaluateAtDistance(d);
        EXPECT_NEAR(spline.Project(s.position), d, 1e-3f);
        // Moving off the path along right and up is perpendicular to it, so the nearest point
        // stays at the same distance as long as the curve is much wider than the offset.
        EXPECT_NEAR(spline.Project(s.position + 1.5f * s.right + 0.5f * s.up), d, 2e-3f) << d;
    }
    const SplineSample start = spline.EvaluateAtDistance(0.0f);
    const SplineSample end = spline.EvaluateAtDistance(spline.GetLength());
    // Points beyond either end project onto that end, not onto an extension of the path.
    EXPECT_EQ(spline.Project(start.position - 10.0f * start.forward), 0.0f);
    EXPECT_NEAR(spline.Project(end.position + 10.0f * end.forward), spline.GetLength(), 1e-3f);
    EXPECT_EQ(spline.Project({kNaN, 0, 0}), 0.0f);
}

TEST(SplineTest, UpIsInterpolatedAndKeptPerpendicular) {
    Spline spline;
    // An up vector leaning 45 degrees toward +x, given to the middle point only.
    const glm::vec3 banked = glm::normalize(glm::vec3(1, 1, 0));
    spline.SetPoints({{{0, 0, 0}, {0, 1, 0}}, {{0, 0, 10}, banked}, {{0, 5, 20}, {0, 1, 0}}});
    ExpectNear(spline.EvaluateAtDistance(0.0f).up, {0, 1, 0}, 1e-5f);
    // Finds the middle control point through projection, then goes through percent, so both
    // conversions take part.
    const SplineSample middle =
        spline.EvaluateAtPercent(spline.DistanceToPercent(spline.Project({0, 0, 10})));
    // The path is already climbing toward the third point here, so the given up is not
    // perpendicular to forward. The expected up is the given one with its part along forward taken
    // out and its length restored.
    ExpectNear(middle.up, glm::normalize(banked - glm::dot(banked, middle.forward) * middle.forward), 1e-3f);
    for (int i = 0; i <= 50; ++i) ExpectOrthonormalFrame(spline.EvaluateAtPercent(i / 50.0));

    // A climb straight up: the given up is parallel to the path and must be replaced, not normalised to NaN.
    spline.SetPoints({{{0, 0, 0}}, {{0, 10, 0}}});
    const SplineSample climb = spline.EvaluateAtDistance(5.0f);
    ExpectNear(climb.forward, {0, 1, 0}, 1e-6f);
    ExpectOrthonormalFrame(climb);
}

struct Degenerate {
    const char* name;
    std::vector<SplinePoint> points;
    // A negative length means that only finiteness is checked, as for the path that doubles back.
    float length;
    glm::vec3 position;  // at the start
};

TEST(SplineTest, DegenerateInputGivesAFinitePath) {
    // Points with a NaN coordinate do not shape the path: NaN in the middle leaves the 4 m between
    // its neighbours, and a single usable point gives length 0 at that point. With no usable point
    // the position is the origin.
    const std::vector<Degenerate> cases = {
        {"empty", {}, 0.0f, {0, 0, 0}},
        {"one point", {{{1, 2, 3}}}, 0.0f, {1, 2, 3}},
        {"one point three times", {{{1, 2, 3}}, {{1, 2, 3}}, {{1, 2, 3}}}, 0.0f, {1, 2, 3}},
        {"only NaN", {{{kNaN, 0, 0}}, {{0, kNaN, 0}}}, 0.0f, {0, 0, 0}},
        {"NaN and one point", {{{kNaN, 0, 0}}, {{4, 0, 0}}}, 0.0f, {4, 0, 0}},
        {"NaN up", {{{0, 0, 0}, {kNaN, 1, 0}}, {{0, 0, 4}, {0, 0, 0}}}, 4.0f, {0, 0, 0}},
        {"repeated ends", {{{0, 0, 0}}, {{0, 0, 0}}, {{0, 0, 4}}, {{0, 0, 4}}}, 4.0f, {0, 0, 0}},
        {"NaN in the middle", {{{0, 0, 0}}, {{kNaN, kNaN, kNaN}}, {{0, 0, 4}}}, 4.0f, {0, 0, 0}},
        {"back and forth", {{{0, 0, 0}}, {{0, 0, 4}}, {{0, 0, 0}}}, -1.0f, {0, 0, 0}},
    };
    for (const Degenerate& c : cases) {
        SCOPED_TRACE(c.name);
        Spline spline;
        spline.SetPoints(c.points);
        // GetPoints still returns the points as given, including those the path skips.
        EXPECT_EQ(spline.GetPoints().size(), c.points.size());
        if (c.length >= 0.0f) {
            EXPECT_NEAR(spline.GetLength(), c.length, 1e-5f);
        }
        EXPECT_TRUE(std::isfinite(spline.GetLength()));
        ExpectNear(spline.EvaluateAtDistance(0.0f).position, c.position, 1e-6f);
        for (double p : {0.0, 0.25, 0.5, 1.0}) {
            const SplineSample s = spline.EvaluateAtPercent(p);
            EXPECT_TRUE(Finite(s.position) && Finite(s.forward) && Finite(s.up) && Finite(s.right));
            EXPECT_TRUE(std::isfinite(s.distance) && std::isfinite(s.percent));
            ExpectOrthonormalFrame(s);
            // A path without length has no direction of its own, so forward falls back to +z, and
            // percent stays 0 where a division by the length would give NaN.
            if (c.length == 0.0f) {
                ExpectNear(s.forward, {0, 0, 1}, 1e-6f);
                EXPECT_EQ(s.percent, 0.0);
            }
        }
        EXPECT_TRUE(std::isfinite(spline.Project({1, 1, 1})));
        EXPECT_TRUE(std::isfinite(spline.DistanceToPercent(1.0f)));
    }
}

}  // namespace
}  // namespace holdrun
