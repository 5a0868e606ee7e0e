/*
 * Sweeps cross-sections along a path into an indexed mesh. Rebuild works out the end rings shared
 * with neighbouring paths through Seam, lets Append build everything in world space, then moves
 * the result into the object's own space and hands it to the MeshFilter. Append lays a ring of
 * vertices at each chosen distance, joins it to the ring before with quads, and caps open ends.
 * The neighbours' paths are read as they stand, so their SplineComputers must be rebuilt before
 * this runs.
 */
#include "platform/anim/SplineMesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/scene/MeshFilter.h"

namespace holdrun {
namespace {

// The three arrays grow together, so the returned index is good for position, normal and texture
// coordinate alike.
uint32_t Vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// Two triangles a-b-c, a-c-d, turned so their front faces the given side.
void Quad(Mesh& m, int sub, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& outward) {
    auto& idx = m.EditIndices(sub);
    const glm::vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(n, outward) >= 0.0f)
        idx.insert(idx.end(), {a, b, c, a, c, d});
    else
        idx.insert(idx.end(), {a, c, b, a, d, c});
}

// Turns about (0.5, 0), the middle of the edge at the path's origin: (1, 0) turned by 90 degrees
// becomes (0.5, 0.5).
glm::vec2 Rotated(const glm::vec2& uv, float degrees) {
    if (degrees == 0.0f) return uv;
    const float r = glm::radians(degrees), c = std::cos(r), s = std::sin(r);
    const glm::vec2 d = uv - glm::vec2(0.5f, 0.0f);
    return glm::vec2(0.5f, 0.0f) + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

glm::vec3 Across(const SplineSample& s, const glm::vec2& p) {
    return s.position + s.right * p.x + s.up * p.y;
}

// The end face: the outline of every channel's cross-section, as one quad.
void Cap(Mesh& m, int sub, const SplineSample& s, const std::vector<SplineMesh::Channel>& channels,
         const glm::vec3& outward) {
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (const auto& c : channels)
        for (const auto& e : c.edges) {
            lo = glm::min(lo, glm::min(e.a, e.b));
            hi = glm::max(hi, glm::max(e.a, e.b));
        }
    // With no edges lo stays at +infinity and hi at -infinity, so this also catches an empty
    // section; a flat one has no area to close.
    if (!(lo.x < hi.x) || !(lo.y < hi.y)) return;
    const uint32_t a = Vertex(m, Across(s, {lo.x, hi.y}), outward, {0, 0});
    const uint32_t b = Vertex(m, Across(s, {hi.x, hi.y}), outward, {1, 0});
    const uint32_t c = Vertex(m, Across(s, {hi.x, lo.y}), outward, {1, 1});
    const uint32_t d = Vertex(m, Across(s, {lo.x, lo.y}), outward, {0, 1});
    Quad(m, sub, a, b, c, d, outward);
}

}  // namespace

void SplineMesh::DescribeFields(FieldVisitor& v) {
    v.Reference("spline", spline);
    v.Setting("step", step);
    v.Setting("capSubMesh", capSubMesh);
    v.Setting("uvOffset", uvOffset);
    for (glm::vec2& g : gaps) v.Setting("gaps", g);
    v.Reference("previous", previous);
    v.Reference("next", next);
}

// The result depends only on the two paths and their order. The earlier mesh asks with (own, next)
// and the later one with (previous, own), so both get the same ring and no crack opens between
// them.
SplineSample SplineMesh::Seam(const Spline& before, const Spline& after) {
    const SplineSample end = before.EvaluateAtDistance(before.GetLength());
    SplineSample s = after.EvaluateAtDistance(0.0f);
    const glm::vec3 forward = end.forward + s.forward;
    if (glm::dot(forward, forward) < 1e-6f) return s;  // a path doubling back: keep the later's ring
    s.forward = glm::normalize(forward);
    glm::vec3 up = end.up + s.up;
    // Takes out the part of up that lies along forward. If the two ups cancel out, the later
    // path's up is kept.
    up -= s.forward * glm::dot(up, s.forward);
    if (glm::dot(up, up) > 1e-8f) s.up = glm::normalize(up);
    // Right and then up are derived again from forward, so the three axes are square to each other
    // even when up was kept from the later path.
    s.right = glm::normalize(glm::cross(s.up, s.forward));
    s.up = glm::cross(s.forward, s.right);
    return s;
}

void SplineMesh::Append(const Spline& path, const std::vector<Channel>& channels, float step, int capSubMesh,
                        float uvOffset, const std::optional<SplineSample>& start,
                        const std::optional<SplineSample>& end, Mesh& m, std::span<const glm::vec2> gaps) {
    const float length = path.GetLength();
    // Written as negated comparisons so that NaN is refused too. Nothing has been added to the
    // mesh at this point.
    if (!(length > 0.0f) || !(step > 0.0f) || !std::isfinite(length)) return;
    // The count is only ever raised, so a sweep can be appended to a mesh that already holds more
    // sub-meshes.
    int subMeshes = capSubMesh + 1;
    for (const Channel& c : channels) subMeshes = std::max(subMeshes, c.subMesh + 1);
    if (m.subMeshCount() < subMeshes) m.SetSubMeshCount(subMeshes);

    // Rings at even steps, and one at each edge of a gap so the opening is cut where it is asked.
    const int steps = std::max(1, static_cast<int>(std::ceil(length / step)));
    std::vector<float> at;
    at.reserve(static_cast<size_t>(steps) + 1 + 2 * gaps.size());
    // Rounding up keeps rings no further apart than step: length 1.2 with step 0.5 gives 3
    // stretches of 0.4. Computing each distance from i avoids adding up rounding errors.
    for (int i = 0; i <= steps; ++i) at.push_back(length * static_cast<float>(i) / static_cast<float>(steps));
    for (const glm::vec2& g : gaps)
        for (const float edge : {g.x, g.y})
            if (edge > 0.0f && edge < length) at.push_back(edge);
    std::sort(at.begin(), at.end());
    // A gap edge that falls on an even step would give two rings in one place and quads without
    // area, so near-equal distances are merged.
    at.erase(std::unique(at.begin(), at.end(), [](float a, float b) { return b - a < 1e-4f; }), at.end());
    // Gap edges have rings of their own, so a stretch lies wholly inside or outside a gap and its
    // midpoint decides. This also avoids comparing a ring's distance with the edge it sits on.
    auto drawn = [&](size_t segment) {  // the stretch from ring `segment` to the next
        const float mid = 0.5f * (at[segment] + at[segment + 1]);
        return std::none_of(gaps.begin(), gaps.end(),
                            [&](const glm::vec2& g) { return g.x < mid && mid < g.y; });
    };

    const size_t last = at.size() - 1;
    uint32_t previousRing = 0;
    for (size_t i = 0; i <= last; ++i) {
        const float d = at[i];
        SplineSample s = path.EvaluateAtDistance(d);
        if (i == 0 && start) s = *start;
        if (i == last && end) s = *end;
        const auto ring = static_cast<uint32_t>(m.vertices.size());
        for (const Channel& c : channels) {
            // Counting from uvOffset lets the texture run on from the path before: offset 20,
            // distance 5 and uvLength 10 give 2.5.
            const float v = (uvOffset + d) / (c.uvLength > 0.0f ? c.uvLength : 1.0f);
            for (const Edge& e : c.edges) {
                // Each edge has two vertices of its own on every ring, so neighbouring edges keep
                // separate normals and the corner between them stays sharp.
                const glm::vec3 n = SafeNormalize(s.right * e.normal.x + s.up * e.normal.y, s.up);
                Vertex(m, Across(s, e.a), n, Rotated({e.u0, v}, c.uvRotation));
                Vertex(m, Across(s, e.b), n, Rotated({e.u1, v}, c.uvRotation));
            }
        }
        const bool before = i > 0 && drawn(i - 1);
        const bool after = i < last && drawn(i);
        if (before) {
            // k walks the ring in the order its vertices were added, two per edge. Channels with 2
            // and 1 edges make rings of 6 vertices, with k at 0, 2 and 4.
            uint32_t k = 0;
            for (const Channel& c : channels)
                for (size_t e = 0; e < c.edges.size(); ++e, k += 2)
                    Quad(m, c.subMesh, previousRing + k, previousRing + k + 1, ring + k + 1, ring + k,
                         m.normals[ring + k]);
        }
        // A cap goes wherever drawn and undrawn stretches meet. With a gap from 4 to 6 the ring at
        // 4 is capped facing forward and the ring at 6 facing back. The path's own ends are capped
        // only when no shared ring was given.
        if (after && !before && (i > 0 || !start)) Cap(m, capSubMesh, s, channels, -s.forward);
        if (before && !after && (i < last || !end)) Cap(m, capSubMesh, s, channels, s.forward);
        previousRing = ring;
    }
}

// Both bounds are exclusive, as in Append: a gap from 4 to 6 is open at 5 but closed at 4 and at
// 6.
bool SplineMesh::IsOpenAt(float distance) const {
    return std::any_of(gaps.begin(), gaps.end(),
                       [&](const glm::vec2& g) { return g.x < distance && distance < g.y; });
}

void SplineMesh::Rebuild() {
    const SplineComputer* path = spline.Get();
    if (!path) return;
    std::optional<SplineSample> start, end;
    if (const SplineComputer* p = previous.Get()) start = Seam(p->spline(), path->spline());
    if (const SplineComputer* n = next.Get()) end = Seam(path->spline(), n->spline());
    auto mesh = std::make_shared<Mesh>();
    mesh->name = gameObject()->GetName();
    Append(path->spline(), channels, step, capSubMesh, uvOffset, start, end, *mesh, gaps);

    // Append worked in world space, while the filter's mesh is in this object's space. Normals
    // take only the 3x3 part, as a direction must not be shifted by the position, and are made
    // unit length again in case of scale.
    const glm::mat4 toLocal = transform()->worldToLocalMatrix();
    const glm::mat3 toLocalDir = glm::mat3(toLocal);
    for (auto& v : mesh->vertices) v = glm::vec3(toLocal * glm::vec4(v, 1.0f));
    for (auto& n : mesh->normals) n = SafeNormalize(toLocalDir * n, glm::vec3(0, 1, 0));
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    built = mesh;
    MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<MeshFilter>();
    filter->sharedMesh = mesh;
}

}  // namespace holdrun
