/*
 * Builds closed triangle meshes from formulas rather than asset files. The capsule starts as a
 * profile, a list of points running from the top pole to the bottom one, which is then swept
 * around the y axis; the ring heights are read from that same profile, so they equal the vertices'
 * y values exactly. The torus is a grid wrapped in two directions, and the U is assembled from the
 * outer faces of a set of unit cells. Each builder fills parallel vertex arrays, where one index
 * means one vertex, and moves them into a CutterMesh.
 */
#include "MeshFixtures.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

namespace holdrun::slicing {
namespace {

// One point of the outline in the (y, distance from axis) plane. normalY and normalRadius are the
// unit outward normal in that same plane, turned around the axis together with the point.
struct ProfilePoint {
    float y;
    float radius;
    float normalY;
    float normalRadius;
};

// Goes from the top pole down to the bottom one and returns rings + 2 points for rings of 2 or
// more; smaller values still give 4. Capsule relies on the descending order for its winding.
std::vector<ProfilePoint> CapsuleProfile(int rings, float radius, float halfLength) {
    // Each cap takes a quarter of the rings, at least one, and the body gets the rest: 8 rings
    // make 2 + 4 + 2.
    const int capRings = std::max(1, rings / 4);
    const int bodyRings = std::max(0, rings - 2 * capRings);
    const float quarter = std::numbers::pi_v<float> / 2.0f;
    std::vector<ProfilePoint> profile;
    profile.push_back({halfLength + radius, 0.0f, 1.0f, 0.0f});
    for (int k = 1; k <= capRings; ++k) {
        const float theta = quarter * static_cast<float>(k) / static_cast<float>(capRings);
        profile.push_back({halfLength + radius * std::cos(theta), radius * std::sin(theta), std::cos(theta),
                           std::sin(theta)});
    }
    // Dividing by bodyRings + 1 keeps these rings strictly between the caps' equators, which the
    // cap loops already add. With halfLength 0.5 and 4 body rings, y is 0.3, 0.1, -0.1, -0.3.
    for (int m = 1; m <= bodyRings; ++m) {
        const float y =
            halfLength - 2.0f * halfLength * static_cast<float>(m) / static_cast<float>(bodyRings + 1);
        profile.push_back({y, radius, 0.0f, 1.0f});
    }
    // Counts down from the equator, so y keeps falling toward the bottom pole.
    for (int k = capRings; k >= 1; --k) {
        const float theta = quarter * static_cast<float>(k) / static_cast<float>(capRings);
        profile.push_back({-halfLength - radius * std::cos(theta), radius * std::sin(theta), -std::cos(theta),
                           std::sin(theta)});
    }
    profile.push_back({-halfLength - radius, 0.0f, -1.0f, 0.0f});
    return profile;
}

// Bone 0 sits at the top and bone bones - 1 at the bottom. With 4 bones, top 0.75 and height 1.5,
// y = 0 gives f = 1.5, so bones 1 and 2 get half each.
BoneWeight AlongAxis(float y, float top, float height, int bones) {
    BoneWeight w;
    // With fewer than two bones there is no pair to blend, and the upper clamp bound bones - 2
    // below would be negative.
    if (bones < 2) {
        w.weight0 = 1.0f;
        return w;
    }
    const float f = std::clamp((top - y) / height, 0.0f, 1.0f) * static_cast<float>(bones - 1);
    // At the very bottom f equals bones - 1. Holding lo at bones - 2 keeps lo + 1 a real bone,
    // which then takes the full weight because t is 1.
    const int lo = std::clamp(static_cast<int>(std::floor(f)), 0, bones - 2);
    const float t = f - static_cast<float>(lo);
    w.boneIndex0 = lo;
    w.weight0 = 1.0f - t;
    w.boneIndex1 = lo + 1;
    w.weight1 = t;
    return w;
}

}  // namespace

CutterMesh MeshFixtures::Capsule(int columns, int rings, float radius, float halfLength, int bones) {
    const std::vector<ProfilePoint> profile = CapsuleProfile(rings, radius, halfLength);
    const int rows = static_cast<int>(profile.size());
    const float top = halfLength + radius;
    const float height = 2.0f * top;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<BoneWeight> weights;
    for (int p = 0; p < rows; ++p) {
        // Runs one past the last column: the extra vertices repeat column 0's place but carry u =
        // 1, so the texture doesn't run backwards across the last strip.
        for (int j = 0; j <= columns; ++j) {
            // The seam column repeats column 0's angle exactly, so its positions are bit-identical.
            const float phi = 2.0f * std::numbers::pi_v<float> * static_cast<float>(j % columns) /
                              static_cast<float>(columns);
            const ProfilePoint& q = profile[static_cast<size_t>(p)];
            // + 0 keeps the poles at +0 rather than a mix of +0 and -0.
            vertices.emplace_back(q.radius * std::cos(phi) + 0.0f, q.y, q.radius * std::sin(phi) + 0.0f);
            normals.emplace_back(q.normalRadius * std::cos(phi), q.normalY, q.normalRadius * std::sin(phi));
            uvs.emplace_back(static_cast<float>(j) / static_cast<float>(columns),
                             static_cast<float>(p) / static_cast<float>(rows - 1));
            // The weights depend on y alone, so the two copies of a seam vertex get equal weights.
            weights.push_back(AlongAxis(q.y, top, height, bones));
        }
    }
    std::vector<std::vector<int>> subMeshes(2);
    auto at = [&](int p, int j) { return p * (columns + 1) + j; };
    for (int p = 0; p + 1 < rows; ++p) {
        for (int j = 0; j < columns; ++j) {
            std::vector<int>& list = subMeshes[static_cast<size_t>(j % 2)];
            // Row p lies above row p + 1, so a, b, c and b, d, c both face away from the axis. In
            // the first band a and b meet at the pole, in the last c and d do.
            const int a = at(p, j), b = at(p, j + 1), c = at(p + 1, j), d = at(p + 1, j + 1);
            // At the poles one of the two is degenerate.
            if (p > 0) list.insert(list.end(), {a, b, c});
            if (p + 2 < rows) list.insert(list.end(), {b, d, c});
        }
    }
    return CutterMesh(std::move(vertices), std::move(normals), std::move(uvs), std::move(weights),
                      std::move(subMeshes));
}

std::vector<float> MeshFixtures::CapsuleRingHeights(int rings, float radius, float halfLength) {
    std::vector<float> heights;
    for (const ProfilePoint& p : CapsuleProfile(rings, radius, halfLength)) heights.push_back(p.y);
    return heights;
}

// Solves 2 * columns * rings for about twice as many columns as rings. For 1000 it picks 32
// columns and 16 rings, which is 1024 triangles; the smallest result is 3 by 2, or 12 triangles.
CutterMesh MeshFixtures::CapsuleWithTriangles(int triangles) {
    const int columns = std::max(3, static_cast<int>(std::lround(std::sqrt(static_cast<double>(triangles)))));
    const int rings = std::max(2, static_cast<int>(std::lround(triangles / (2.0 * columns))));
    return Capsule(columns, rings, 0.25f, 0.5f, 8);
}

CutterMesh MeshFixtures::Torus(int around, int tube) {
    const float major = 0.5f;
    const float minor = 0.2f;
    const float tau = 2.0f * std::numbers::pi_v<float>;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    for (int i = 0; i <= around; ++i) {
        // The modulo brings the last step back to angle 0 exactly, so the seam's positions match
        // bit for bit; the uvs below use the plain i and j and do reach 1.
        const float u = tau * static_cast<float>(i % around) / static_cast<float>(around);
        for (int j = 0; j <= tube; ++j) {
            const float v = tau * static_cast<float>(j % tube) / static_cast<float>(tube);
            // Distance from the y axis, between 0.3 and 0.7.
            const float ring = major + minor * std::cos(v);
            vertices.emplace_back(ring * std::cos(u), minor * std::sin(v), ring * std::sin(u));
            normals.emplace_back(std::cos(v) * std::cos(u), std::sin(v), std::cos(v) * std::sin(u));
            uvs.emplace_back(static_cast<float>(i) / static_cast<float>(around),
                             static_cast<float>(j) / static_cast<float>(tube));
        }
    }
    std::vector<int> indices;
    auto at = [&](int i, int j) { return i * (tube + 1) + j; };
    for (int i = 0; i < around; ++i) {
        for (int j = 0; j < tube; ++j) {
            const int a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
            indices.insert(indices.end(), {a, c, b, b, c, d});
        }
    }
    return CutterMesh(std::move(vertices), std::move(normals), std::move(uvs), {}, {std::move(indices)});
}

CutterMesh MeshFixtures::UShape(int split) {
    const std::set<std::tuple<int, int, int>> cells = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0},
                                                       {0, 2, 0}, {2, 1, 0}, {2, 2, 0}};
    struct Face {
        glm::ivec3 step;    // toward the neighbour
        glm::ivec3 origin;  // corner of the face in cell units, relative to the cell
        glm::ivec3 e1;
        glm::ivec3 e2;  // e1 x e2 points out
    };
    // For a positive step the origin is the cell's far side, for a negative one its near corner.
    const Face faces[6] = {
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 0, 0}, {0, 1, 0}, {1, 0, 0}},
    };
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<BoneWeight> weights;
    std::vector<int> indices;
    const float k = static_cast<float>(split);
    for (const auto& [x, y, z] : cells) {
        for (const Face& f : faces) {
            // A face shared by two cells is left out, so no walls remain inside. Of the 42 faces
            // of the 7 cells, 30 are kept, giving 60 * split * split triangles.
            if (cells.count({x + f.step.x, y + f.step.y, z + f.step.z})) continue;
            // Positions stay whole numbers of 1 / split until the final division, so corners
            // shared by different faces come out bit-identical.
            const glm::ivec3 corner = (glm::ivec3(x, y, z) + f.origin) * split;
            // Faces share no vertices, since each needs its own flat normal and uvs.
            const int base = static_cast<int>(vertices.size());
            for (int j = 0; j <= split; ++j) {
                for (int i = 0; i <= split; ++i) {
                    const glm::ivec3 g = corner + f.e1 * i + f.e2 * j;
                    vertices.emplace_back(static_cast<float>(g.x) / k, static_cast<float>(g.y) / k,
                                          static_cast<float>(g.z) / k);
                    normals.emplace_back(f.step);
                    uvs.emplace_back(static_cast<float>(i) / k, static_cast<float>(j) / k);
                    BoneWeight w;
                    w.boneIndex0 = x;
                    w.weight0 = 1.0f;
                    weights.push_back(w);
                }
            }
            auto at = [&](int i, int j) { return base + j * (split + 1) + i; };
            for (int j = 0; j < split; ++j) {
                for (int i = 0; i < split; ++i) {
                    indices.insert(indices.end(), {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j),
                                                   at(i + 1, j + 1), at(i, j + 1)});
                }
            }
        }
    }
    return CutterMesh(std::move(vertices), std::move(normals), std::move(uvs), std::move(weights),
                      {std::move(indices)});
}

}  // namespace holdrun::slicing
