/*
 * Manages a mesh's identity, index lists and derived data. The id tells meshes apart and the
 * version counts edits: the index setters, Clear, assignment and RecalculateNormals raise it
 * themselves, while direct writes to the public arrays and RecalculateBounds do not.
 */
#include "platform/scene/Mesh.h"

#include <atomic>

namespace holdrun {
namespace {

// The atomic counter gives distinct ids even to meshes created on different threads. Relaxed order
// is enough because no other data depends on it. Ids start at 1.
uint64_t NextMeshId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

Mesh::Mesh() : uniqueId(NextMeshId()) {}

// A copy is a new mesh: it gets its own id and its version starts again at 0.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      vertices(other.vertices),
      normals(other.normals),
      uv(other.uv),
      colors(other.colors),
      boneWeights(other.boneWeights),
      bindposes(other.bindposes),
      bounds(other.bounds),
      dynamic(other.dynamic),
      subMeshes(other.subMeshes),
      uniqueId(NextMeshId()) {}

// Assignment replaces the contents but keeps this mesh's id, so the raised version is what reveals
// the change.
Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    vertices = other.vertices;
    normals = other.normals;
    uv = other.uv;
    colors = other.colors;
    boneWeights = other.boneWeights;
    bindposes = other.bindposes;
    bounds = other.bounds;
    dynamic = other.dynamic;
    subMeshes = other.subMeshes;
    MarkChanged();
    return *this;
}

void Mesh::SetSubMeshCount(int count) {
    subMeshes.resize(static_cast<size_t>(std::max(0, count)));
    MarkChanged();
}

const std::vector<uint32_t>& Mesh::GetIndices(int subMesh) const {
    static const std::vector<uint32_t> none;
    if (subMesh < 0 || subMesh >= subMeshCount()) return none;
    return subMeshes[static_cast<size_t>(subMesh)];
}

// A sub-mesh past the end grows the list, leaving any skipped ones empty; a negative one is
// ignored.
void Mesh::SetIndices(std::vector<uint32_t> indices, int subMesh) {
    if (subMesh < 0) return;
    if (subMesh >= subMeshCount()) subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    subMeshes[static_cast<size_t>(subMesh)] = std::move(indices);
    MarkChanged();
}

// The version goes up before the caller writes, so whoever keeps the reference for later edits
// must call MarkChanged again. Growing the sub-mesh list can invalidate it.
std::vector<uint32_t>& Mesh::EditIndices(int subMesh) {
    const size_t s = static_cast<size_t>(std::max(0, subMesh));
    if (s >= subMeshes.size()) subMeshes.resize(s + 1);
    MarkChanged();
    return subMeshes[s];
}

int Mesh::triangleCount() const {
    size_t n = 0;
    // Divided per sub-mesh, so leftover indices don't combine across lists: 7 and 5 indices count
    // as 2 + 1 triangles.
    for (const auto& s : subMeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

// The name, the dynamic flag and the id survive.
void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    colors.clear();
    boneWeights.clear();
    bindposes.clear();
    subMeshes.clear();
    bounds = {};
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    normals.assign(vertices.size(), glm::vec3(0.0f));
    const uint32_t n = static_cast<uint32_t>(vertices.size());
    for (const auto& s : subMeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const uint32_t a = s[i], b = s[i + 1], c = s[i + 2];
            if (a >= n || b >= n || c >= n) continue;
            // Area-weighted: the cross product's length is twice the area. Clockwise faces are
            // front faces in our left-handed frame, hence (b - a) x (c - a) points outward.
            const glm::vec3 f = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
            // Each corner sums the faces that use it, so shared vertices shade smoothly and
            // duplicated ones keep a hard edge. Corners (0,0,0), (0,1,0), (1,0,0) add (0,0,-1).
            normals[a] += f;
            normals[b] += f;
            normals[c] += f;
        }
    }
    // A vertex that no triangle uses still has a zero sum here, hence the upward fallback.
    for (auto& v : normals) v = SafeNormalize(v, glm::vec3(0, 1, 0));
    MarkChanged();
}

void Mesh::RecalculateBounds() {
    if (vertices.empty()) {
        bounds = {};
        return;
    }
    glm::vec3 lo(vertices[0]), hi(vertices[0]);
    for (const auto& v : vertices) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) continue;
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds.center = (lo + hi) * 0.5f;
    // Extents are half sizes: from -1 to 3 on an axis gives centre 1 and extent 2.
    bounds.extents = (hi - lo) * 0.5f;
}

// Empty attribute arrays count as absent and pass. Checking stops at the first failure, and `why`
// is left untouched on success.
bool Mesh::IsValid(std::string* why) const {
    auto fail = [&](const char* what) {
        if (why) *why = what;
        return false;
    };
    const size_t n = vertices.size();
    if (!normals.empty() && normals.size() != n) return fail("normals do not match the vertex count");
    if (!uv.empty() && uv.size() != n) return fail("uv does not match the vertex count");
    if (!colors.empty() && colors.size() != n) return fail("colors do not match the vertex count");
    if (!boneWeights.empty() && boneWeights.size() != n)
        return fail("bone weights do not match the vertex count");
    for (const auto& s : subMeshes) {
        if (s.size() % 3 != 0) return fail("an index list is not a whole number of triangles");
        for (uint32_t i : s)
            if (i >= n) return fail("an index is past the last vertex");
    }
    return true;
}

}  // namespace holdrun
