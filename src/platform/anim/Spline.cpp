/*
 * Builds a smooth path through a list of points and answers queries on it by distance travelled.
 * SetPoints filters the points into knots, fits one cubic to each neighbouring pair, then measures
 * every cubic into a table of arc-length entries. Evaluate runs from a distance to a segment, to
 * the curve parameter u inside it, to a position and an oriented frame; Project runs the other
 * way, from a world point to u to a distance. The queries only read what SetPoints left behind, so
 * the segments, table and total length must stay in step. The maths is done in doubles and
 * narrowed to float in the results.
 */
#include "platform/anim/Spline.h"

#include <algorithm>
#include <cmath>

#include "platform/data/Log.h"

namespace holdrun {
namespace {

constexpr double kMergeDistance = 1e-5;  // closer points are one point; the curve needs distinct knots
constexpr double kTableStep = 0.5;       // metres between arc-length table entries
// The bounds apply per segment: a chord of 2 m would need 4 steps and gets 8, one of 10 m gets 20,
// and one of 300 m would need 600 and gets 512, so its entries lie further apart than kTableStep.
constexpr uint32_t kMinSamplesPerSegment = 8;
constexpr uint32_t kMaxSamplesPerSegment = 512;

// Five-point Gauss-Legendre on [0, 1].
constexpr double kGaussX[5] = {0.04691007703066800, 0.23076534494715845, 0.5, 0.76923465505284155,
                               0.95308992296933200};
// The weights add up to 1, so a weighted sum of speeds is the mean speed over the interval;
// callers multiply by the interval's width to get a length.
constexpr double kGaussW[5] = {0.11846344252809454, 0.23931433524968324, 0.28444444444444444,
                               0.23931433524968324, 0.11846344252809454};
// Three points suffice inside one table interval, where the speed barely changes.
constexpr double kGauss3X[3] = {0.11270166537925831, 0.5, 0.88729833462074169};
constexpr double kGauss3W[3] = {5.0 / 18.0, 8.0 / 18.0, 5.0 / 18.0};

bool IsFinite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

glm::dvec3 Position(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, const glm::dvec3& d,
                    double u) {
    return ((a * u + b) * u + c) * u + d;
}

glm::dvec3 Derivative(const glm::dvec3& a, const glm::dvec3& b, const glm::dvec3& c, double u) {
    return (3.0 * a * u + 2.0 * b) * u + c;
}

// Any unit vector perpendicular to `forward`, for the rare up that is parallel to the path.
glm::dvec3 AnyPerpendicular(const glm::dvec3& forward) {
    // `forward` must be a unit vector. Switching axis at 0.9 keeps the chosen axis well away from
    // parallel, so the remainder being normalised is never close to zero.
    const glm::dvec3 axis = std::abs(forward.y) < 0.9 ? glm::dvec3(0, 1, 0) : glm::dvec3(0, 0, -1);
    return glm::normalize(axis - forward * glm::dot(axis, forward));
}

// Takes the part of `upHint` along `forward` out, then rebuilds up from the other two axes so all
// three are perpendicular. Forward +z with up +y gives right +x. The caller fills in distance and
// percent.
SplineSample Frame(const glm::dvec3& position, const glm::dvec3& forward, const glm::dvec3& upHint) {
    glm::dvec3 up = upHint - forward * glm::dot(upHint, forward);
    const double upLength = glm::length(up);
    up = upLength > 1e-9 ? up / upLength : AnyPerpendicular(forward);
    const glm::dvec3 right = glm::normalize(glm::cross(up, forward));
    SplineSample sample;
    sample.position = glm::vec3(position);
    sample.forward = glm::vec3(forward);
    sample.right = glm::vec3(right);
    sample.up = glm::vec3(glm::cross(forward, right));
    return sample;
}

}  // namespace

void Spline::SetPoints(std::vector<SplinePoint> newPoints) {
    points = std::move(newPoints);
    segments.clear();
    samples.clear();
    length = 0.0;

    std::vector<glm::dvec3> knots;
    std::vector<glm::dvec3> ups;
    knots.reserve(points.size());
    ups.reserve(points.size());
    bool dropped = false;
    for (const SplinePoint& p : points) {
        if (!IsFinite(p.position)) {
            dropped = true;
            continue;
        }
        const glm::dvec3 position(p.position);
        // Compared with the last kept knot, not the last input point, so a run of tiny steps still
        // yields a knot once it has moved far enough. Only neighbours merge: a path that ends
        // where it began keeps both ends. The up of a merged point is discarded.
        if (!knots.empty() && glm::length(position - knots.back()) < kMergeDistance) continue;
        glm::dvec3 up(p.up);
        const double upLength = IsFinite(p.up) ? glm::length(up) : 0.0;
        // Unit length here keeps a long up vector from outweighing its neighbour when Evaluate
        // blends the two.
        up = upLength > 1e-9 ? up / upLength : glm::dvec3(0, 1, 0);
        knots.push_back(position);
        ups.push_back(up);
    }
    if (dropped)
        Log::Once(ELogLevel::Warning, "Spline.nonfinite", "Spline", "dropped non-finite path points");

    restPosition = knots.empty() ? glm::vec3(0.0f) : glm::vec3(knots.front());
    restUp = ups.empty() ? glm::vec3(0, 1, 0) : glm::vec3(ups.front());
    // With fewer than two knots the segments stay empty and the length 0, which the queries test
    // before they touch the table; Evaluate then answers from the rest pose.
    if (knots.size() < 2) return;

    // Mirrored end points give the first and last pieces a natural end tangent.
    const size_t n = knots.size();
    // Knots at 0 and 3 on an axis give -3 for index -1. The mirrored point is as far from the end
    // as its real neighbour, so the spacings divided by below are never zero.
    auto knot = [&](ptrdiff_t i) -> glm::dvec3 {
        if (i < 0) return 2.0 * knots[0] - knots[1];
        if (i >= static_cast<ptrdiff_t>(n)) return 2.0 * knots[n - 1] - knots[n - 2];
        return knots[static_cast<size_t>(i)];
    };

    segments.reserve(n - 1);
    for (size_t i = 0; i + 1 < n; ++i) {
        const auto si = static_cast<ptrdiff_t>(i);
        const glm::dvec3 p0 = knot(si - 1), p1 = knot(si), p2 = knot(si + 1), p3 = knot(si + 2);
        // Centripetal knot spacing (alpha 0.5) as a cubic Hermite piece: no cusps, no self-loops.
        const double t01 = std::sqrt(glm::length(p1 - p0));
        const double t12 = std::sqrt(glm::length(p2 - p1));
        const double t23 = std::sqrt(glm::length(p3 - p2));
        // The tangents are scaled to this segment's own u range of 0 to 1. Neighbouring segments
        // therefore agree on direction at a shared knot, but their speed per u can differ.
        const glm::dvec3 m1 = p2 - p1 + t12 * ((p1 - p0) / t01 - (p2 - p0) / (t01 + t12));
        const glm::dvec3 m2 = p2 - p1 + t12 * ((p3 - p2) / t23 - (p3 - p1) / (t12 + t23));
        Segment s;
        s.a = 2.0 * p1 - 2.0 * p2 + m1 + m2;
        s.b = -3.0 * p1 + 3.0 * p2 - 2.0 * m1 - m2;
        s.c = m1;
        s.d = p1;
        s.up0 = ups[i];
        s.up1 = ups[i + 1];
        segments.push_back(s);
    }

    for (Segment& s : segments) {
        const double chord = glm::length(Position(s.a, s.b, s.c, s.d, 1.0) - s.d);
        const auto steps = static_cast<uint32_t>(std::clamp(
            std::ceil(chord / kTableStep), double(kMinSamplesPerSegment), double(kMaxSamplesPerSegment)));
        s.start = length;
        s.firstSample = static_cast<uint32_t>(samples.size());
        s.sampleCount = steps + 1;
        double distance = length;
        // Each segment stores its own entry at u = 0, so a shared knot appears twice in the table,
        // once with each side's speed. Distances count from the path start, not the segment start.
        samples.push_back({0.0, distance, glm::length(s.c), s.d});
        for (uint32_t k = 1; k <= steps; ++k) {
            const double u0 = double(k - 1) / steps, u1 = double(k) / steps;
            double piece = 0.0;
            for (int g = 0; g < 5; ++g)
                piece += kGaussW[g] * glm::length(Derivative(s.a, s.b, s.c, u0 + (u1 - u0) * kGaussX[g]));
            distance += piece * (u1 - u0);
            samples.push_back(
                {u1, distance, glm::length(Derivative(s.a, s.b, s.c, u1)), Position(s.a, s.b, s.c, s.d, u1)});
        }
        s.length = distance - length;
        length = distance;
    }
}

const Spline::Segment& Spline::SegmentAt(double distance) const {
    // Finds the first segment starting beyond the distance and steps back one. With starts 0, 4
    // and 9, a distance of 4 lands on the second segment, and anything past 9 on the last. There
    // must be at least one segment.
    auto it = std::upper_bound(segments.begin(), segments.end(), distance,
                               [](double d, const Segment& s) { return d < s.start; });
    return it == segments.begin() ? segments.front() : *(it - 1);
}

// Arc length from the path start to parameter u of a segment: the table entry below u plus a
// quadrature over the rest.
double Spline::DistanceAt(const Segment& s, double u) const {
    const ArcSample* first = samples.data() + s.firstSample;
    const ArcSample* last = first + s.sampleCount - 1;
    // The last entry is left out of the search, so u = 1 is measured from the entry before it
    // across the whole final interval.
    const ArcSample* above =
        std::upper_bound(first, last, u, [](double v, const ArcSample& a) { return v < a.u; });
    const ArcSample& below = *(above == first ? first : above - 1);
    const double span = u - below.u;
    double piece = 0.0;
    for (int g = 0; g < 5; ++g)
        piece += kGaussW[g] * glm::length(Derivative(s.a, s.b, s.c, below.u + span * kGaussX[g]));
    return below.distance + piece * span;
}

// Inverts the arc length inside one table interval: a Hermite guess from the speeds at both table
// entries is usually already exact to a fraction of a micrometre; safeguarded Newton steps finish.
double Spline::ParameterAt(const Segment& s, double distance) const {
    const ArcSample* first = samples.data() + s.firstSample;
    const ArcSample* last = first + s.sampleCount - 1;
    // Searching from the second entry up to, but not including, the last guarantees that both `lo`
    // and `hi` are entries of this segment.
    const ArcSample* above = std::upper_bound(first + 1, last, distance,
                                              [](double d, const ArcSample& a) { return d < a.distance; });
    const ArcSample& lo = *(above - 1);
    const ArcSample& hi = *above;
    const double span = hi.distance - lo.distance;
    if (span <= 0.0) return lo.u;
    const double t = std::clamp((distance - lo.distance) / span, 0.0, 1.0);
    double u = lo.u + (hi.u - lo.u) * t;
    if (lo.speed > 1e-9 && hi.speed > 1e-9) {
        const double t2 = t * t, t3 = t2 * t;
        // Treats u as a function of distance, whose slope is 1 / speed. Near-zero speeds would
        // blow that up, so the linear estimate stands in for them, and also when the guess leaves
        // the interval.
        const double guess = (2 * t3 - 3 * t2 + 1) * lo.u + (t3 - 2 * t2 + t) * span / lo.speed +
                             (-2 * t3 + 3 * t2) * hi.u + (t3 - t2) * span / hi.speed;
        if (guess > lo.u && guess < hi.u) u = guess;
    }
    double uLo = lo.u, uHi = hi.u;
    for (int iteration = 0; iteration < 8; ++iteration) {
        const double du = u - lo.u;
        double piece = 0.0;
        for (int g = 0; g < 3; ++g)
            piece += kGauss3W[g] * glm::length(Derivative(s.a, s.b, s.c, lo.u + du * kGauss3X[g]));
        // Positive when u is too far along. The sign narrows the bracket [uLo, uHi], and a Newton
        // step that would leave the bracket is replaced by its midpoint.
        const double error = lo.distance + piece * du - distance;
        if (std::abs(error) < 1e-7) break;
        if (error > 0.0)
            uHi = u;
        else
            uLo = u;
        const double speed = glm::length(Derivative(s.a, s.b, s.c, u));
        double next = speed > 1e-12 ? u - error / speed : 0.5 * (uLo + uHi);
        if (!(next > uLo && next < uHi)) next = 0.5 * (uLo + uHi);
        u = next;
    }
    return u;
}

SplineSample Spline::Evaluate(double distance, double percent) const {
    if (segments.empty() || length <= 0.0) {
        SplineSample sample = Frame(glm::dvec3(restPosition), glm::dvec3(0, 0, 1), glm::dvec3(restUp));
        sample.distance = 0.0f;
        sample.percent = 0.0;
        return sample;
    }
    const Segment& s = SegmentAt(distance);
    const double u = ParameterAt(s, distance);
    glm::dvec3 tangent = Derivative(s.a, s.b, s.c, u);
    // A vanishing derivative has no direction to normalise, so the segment's chord is used.
    if (glm::length(tangent) < 1e-12) tangent = Position(s.a, s.b, s.c, s.d, 1.0) - s.d;
    const double along = s.length > 0.0 ? std::clamp((distance - s.start) / s.length, 0.0, 1.0) : 0.0;
    // The ups are blended by share of distance rather than by u, so the roll is spread evenly over
    // the length even where u runs unevenly.
    SplineSample sample =
        Frame(Position(s.a, s.b, s.c, s.d, u), glm::normalize(tangent), s.up0 + (s.up1 - s.up0) * along);
    sample.distance = static_cast<float>(distance);
    sample.percent = percent;
    return sample;
}

SplineSample Spline::EvaluateAtPercent(double percent) const {
    // Percent is a fraction from 0 to 1: 0.25 on an 80 m path is 20 m. Clamping would let NaN
    // through, so any non-finite input goes to the path start.
    const double p = std::isfinite(percent) ? std::clamp(percent, 0.0, 1.0) : 0.0;
    return Evaluate(p * length, length > 0.0 ? p : 0.0);
}

SplineSample Spline::EvaluateAtDistance(float distance) const {
    const double d = std::isfinite(distance) ? std::clamp(double(distance), 0.0, length) : 0.0;
    return Evaluate(d, length > 0.0 ? d / length : 0.0);
}

double Spline::DistanceToPercent(float distance) const {
    if (length <= 0.0 || !std::isfinite(distance)) return 0.0;
    return std::clamp(double(distance), 0.0, length) / length;
}

float Spline::PercentToDistance(double percent) const {
    if (!std::isfinite(percent)) return 0.0f;
    return static_cast<float>(std::clamp(percent, 0.0, 1.0) * length);
}

float Spline::Project(const glm::vec3& worldPoint) const {
    if (segments.empty() || length <= 0.0 || !IsFinite(worldPoint)) return 0.0f;
    const glm::dvec3 p(worldPoint);

    // Nearest edge of the table's polyline first, then Newton on the curve itself near it.
    const Segment* best = &segments.front();
    double bestU = 0.0, bestDistance2 = INFINITY;
    // Checks every table edge, so the cost grows with the path's length; on a tie the earlier edge
    // wins.
    for (const Segment& s : segments) {
        for (uint32_t k = 0; k + 1 < s.sampleCount; ++k) {
            const ArcSample& a = samples[s.firstSample + k];
            const ArcSample& b = samples[s.firstSample + k + 1];
            const glm::dvec3 edge = b.position - a.position;
            const double edge2 = glm::dot(edge, edge);
            const double t = edge2 > 0.0 ? std::clamp(glm::dot(p - a.position, edge) / edge2, 0.0, 1.0) : 0.0;
            const glm::dvec3 offset = a.position + edge * t - p;
            const double d2 = glm::dot(offset, offset);
            if (d2 < bestDistance2) {
                bestDistance2 = d2;
                best = &s;
                bestU = a.u + (b.u - a.u) * t;
            }
        }
    }

    const Segment& s = *best;
    double u = bestU;
    for (int iteration = 0; iteration < 6; ++iteration) {
        const glm::dvec3 offset = Position(s.a, s.b, s.c, s.d, u) - p;
        const glm::dvec3 d1 = Derivative(s.a, s.b, s.c, u);
        const glm::dvec3 d2 = 6.0 * s.a * u + 2.0 * s.b;
        // Newton looks for the u where the offset is perpendicular to the tangent; this is the
        // derivative of that dot product. When it is not positive the step could head for a
        // farthest point, so the current u is kept.
        const double slope = glm::dot(d1, d1) + glm::dot(offset, d2);
        if (slope <= 1e-12) break;
        // Clamping keeps the refinement inside the segment the table search chose.
        const double next = std::clamp(u - glm::dot(offset, d1) / slope, 0.0, 1.0);
        const glm::dvec3 nextOffset = Position(s.a, s.b, s.c, s.d, next) - p;
        // A step that ends farther from the point is thrown away, so refining never does worse
        // than the starting u.
        if (glm::dot(nextOffset, nextOffset) > glm::dot(offset, offset)) break;
        const bool settled = std::abs(next - u) < 1e-12;
        u = next;
        if (settled) break;
    }
    return static_cast<float>(std::clamp(DistanceAt(s, u), 0.0, length));
}

}  // namespace holdrun
