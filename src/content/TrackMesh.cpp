/*
 * Describes the track's cross-section as edges for a path mesh to sweep, and builds the start
 * platform as a plain box. Channels turns a Shape into a floor channel and a sides channel, and
 * Apply hands them to a part's mesh with the step and cap material. StartPlatform uses the same
 * Shape, so both agree on thickness.
 */
#include "content/TrackMesh.h"

namespace holdrun {
namespace {

// Grows the three arrays together, which keeps them the same length, and returns the new vertex's
// index for the triangles.
uint32_t Vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A box given by its centre and its three half axes, its faces facing out.
void Box(Mesh& m, int sub, const glm::vec3& c, const glm::vec3& ax, const glm::vec3& ay, const glm::vec3& az,
         float uvScale) {
    const glm::vec3 axes[3] = {ax, ay, az};
    auto& idx = m.EditIndices(sub);
    for (int f = 0; f < 6; ++f) {
        // Faces come in pairs per axis, positive side first. Face 0 has normal +ax with u = ay and
        // v = az; face 1 has -ax with the two swapped.
        const glm::vec3 n = axes[f / 2] * (f % 2 == 0 ? 1.0f : -1.0f);
        glm::vec3 u = axes[(f / 2 + 1) % 3], v = axes[(f / 2 + 2) % 3];
        if (f % 2 == 1) std::swap(u, v);  // keeps u x v along the face's outward normal
        const glm::vec3 center = c + n;
        const glm::vec3 nn = SafeNormalize(n);
        // Texture repeats follow the full edge length: a half axis of 3.5 at scale 0.25 gives 1.75
        // repeats.
        const float lu = glm::length(u) * 2.0f * uvScale, lv = glm::length(v) * 2.0f * uvScale;
        const uint32_t a = Vertex(m, center - u - v, nn, {0.0f, 0.0f});
        const uint32_t b = Vertex(m, center + u - v, nn, {lu, 0.0f});
        const uint32_t cc = Vertex(m, center + u + v, nn, {lu, lv});
        const uint32_t d = Vertex(m, center - u + v, nn, {0.0f, lv});
        idx.insert(idx.end(), {a, b, cc, a, cc, d});
    }
}

}  // namespace

std::vector<SplineMesh::Channel> TrackMesh::Channels(const Shape& s) {
    // With the default shape the floor ends at 2.5 and the curb at 2.75 from the middle.
    const float half = s.width * 0.5f, outer = half + s.curbWidth;
    SplineMesh::Channel floor;
    floor.subMesh = kFloor;
    floor.uvLength = s.uvLength > 0.0f ? s.uvLength : 1.0f;
    floor.edges.push_back({{-half, 0.0f}, {half, 0.0f}, {0.0f, 1.0f}, 0.0f, 1.0f});

    SplineMesh::Channel sides;
    sides.subMesh = kSides;
    sides.uvLength = 2.0f;
    for (const float k : {-1.0f, 1.0f}) {
        // Inner face, top and outer face of the curb, from the floor's edge outward.
        sides.edges.push_back({{k * half, 0.0f}, {k * half, s.curbHeight}, {-k, 0.0f}, 0.0f, 0.1f});
        sides.edges.push_back(
            {{k * half, s.curbHeight}, {k * outer, s.curbHeight}, {0.0f, 1.0f}, 0.1f, 0.2f});
        sides.edges.push_back({{k * outer, s.curbHeight}, {k * outer, -s.thickness}, {k, 0.0f}, 0.2f, 0.6f});
    }
    sides.edges.push_back({{-outer, -s.thickness}, {outer, -s.thickness}, {0.0f, -1.0f}, 0.0f, 1.0f});
    return {floor, sides};
}

void TrackMesh::Apply(SplineMesh& mesh, const Shape& shape) {
    mesh.channels = Channels(shape);
    mesh.step = shape.step;
    mesh.capSubMesh = kSides;
}

std::shared_ptr<Mesh> TrackMesh::StartPlatform(const Shape& s) {
    auto m = std::make_shared<Mesh>();
    m->name = "Start Platform";
    const float len = s.startBack + s.startAhead;
    // By default the box spans -0.6 to 0.17 in height and -7 to 2.5 along Z, so its centre is at
    // (0, -0.215, -2.25).
    const glm::vec3 center(0.0f, (s.startHeight - s.thickness) * 0.5f, (s.startAhead - s.startBack) * 0.5f);
    Box(*m, 0, center, {s.startWidth * 0.5f, 0.0f, 0.0f}, {0.0f, (s.startHeight + s.thickness) * 0.5f, 0.0f},
        {0.0f, 0.0f, len * 0.5f}, 0.25f);
    m->RecalculateBounds();
    return m;
}

}  // namespace holdrun
