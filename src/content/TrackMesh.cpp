#include "content/TrackMesh.h"

#include "platform/core/Engine.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/anim/SplineComputer.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

constexpr float kSeamOverlap = 0.15f;

// Two triangles a-b-c, a-c-d, turned so their front faces the given side.
void Quad(Mesh& m, int sub, uint32_t a, uint32_t b, uint32_t c, uint32_t d, const glm::vec3& outward) {
    auto& idx = m.EditIndices(sub);
    const glm::vec3 n = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(n, outward) >= 0.0f)
        idx.insert(idx.end(), {a, b, c, a, c, d});
    else
        idx.insert(idx.end(), {a, c, b, a, d, c});
}

uint32_t Vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

glm::vec2 Rotated(const glm::vec2& uv, float degrees) {
    if (degrees == 0.0f) return uv;
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    const glm::vec2 d = uv - glm::vec2(0.5f, 0.0f);
    return glm::vec2(0.5f, 0.0f) + glm::vec2(d.x * c - d.y * s, d.x * s + d.y * c);
}

// A box given by its centre, its three half axes and the sub-mesh of its faces.
void Box(Mesh& m, int sub, const glm::vec3& c, const glm::vec3& ax, const glm::vec3& ay, const glm::vec3& az,
         float uvScale) {
    const glm::vec3 axes[3] = {ax, ay, az};
    for (int f = 0; f < 6; ++f) {
        const glm::vec3 n = axes[f / 2] * (f % 2 == 0 ? 1.0f : -1.0f);
        const glm::vec3 u = axes[(f / 2 + 1) % 3], v = axes[(f / 2 + 2) % 3];
        const glm::vec3 center = c + n;
        const glm::vec3 nn = SafeNormalize(n);
        const float lu = glm::length(u) * 2.0f * uvScale, lv = glm::length(v) * 2.0f * uvScale;
        const uint32_t a = Vertex(m, center - u - v, nn, {0.0f, 0.0f});
        const uint32_t b = Vertex(m, center + u - v, nn, {lu, 0.0f});
        const uint32_t cc = Vertex(m, center + u + v, nn, {lu, lv});
        const uint32_t d = Vertex(m, center - u + v, nn, {0.0f, lv});
        Quad(m, sub, a, b, cc, d, nn);
    }
}

}  // namespace

void TrackMesh::AppendPart(const Spline& path, const Shape& s, bool capStart, bool capEnd, Mesh& m) {
    const float length = path.GetLength();
    if (!(length > 0.0f) || !(s.step > 0.0f)) return;
    if (m.subMeshCount() < 3) m.SetSubMeshCount(3);
    const int steps = std::max(1, static_cast<int>(std::ceil(length / s.step)));
    const float half = s.width * 0.5f;
    const float uvLen = s.uvLength > 0.0f ? s.uvLength : 1.0f;
    struct Row {
        uint32_t floorL, floorR;
        uint32_t curb[2]
                     [6];  // per side: inner bottom, inner top, top inner, top outer, outer top, outer bottom
        uint32_t bottomL, bottomR;
        glm::vec3 forward;
    } prev{};
    // Parts meet end to end at an angle; where no cap closes a strip it reaches a little past its
    // end along its own direction, so no crack opens at the seam.
    const float before = capStart ? 0.0f : kSeamOverlap, after = capEnd ? 0.0f : kSeamOverlap;
    for (int i = 0; i <= steps; ++i) {
        const float d =
            -before + (length + before + after) * static_cast<float>(i) / static_cast<float>(steps);
        SplineSample p = path.EvaluateAtDistance(Clamp(d, 0.0f, length));
        p.position += p.forward * (d - Clamp(d, 0.0f, length));
        const glm::vec3 r = p.right, u = p.up;
        const float v = d / uvLen;
        Row row;
        row.forward = p.forward;
        row.floorL = Vertex(m, p.position - r * half, u, Rotated({0.0f, v}, s.uvRotation));
        row.floorR = Vertex(m, p.position + r * half, u, Rotated({1.0f, v}, s.uvRotation));
        for (int side = 0; side < 2; ++side) {
            const float k = side == 0 ? -1.0f : 1.0f;
            const glm::vec3 out = r * k;
            const glm::vec3 in0 = p.position + out * half, in1 = in0 + u * s.curbHeight;
            const glm::vec3 out1 = in1 + out * s.curbWidth,
                            out0 = p.position + out * (half + s.curbWidth) - u * s.thickness;
            const float cv = d / 2.0f;
            row.curb[side][0] = Vertex(m, in0, -out, {0.0f, cv});
            row.curb[side][1] = Vertex(m, in1, -out, {0.1f, cv});
            row.curb[side][2] = Vertex(m, in1, u, {0.1f, cv});
            row.curb[side][3] = Vertex(m, out1, u, {0.2f, cv});
            row.curb[side][4] = Vertex(m, out1, out, {0.2f, cv});
            row.curb[side][5] = Vertex(m, out0, out, {0.6f, cv});
        }
        row.bottomL = Vertex(m, p.position - r * (half + s.curbWidth) - u * s.thickness, -u, {0.0f, v});
        row.bottomR = Vertex(m, p.position + r * (half + s.curbWidth) - u * s.thickness, -u, {1.0f, v});
        if (i > 0) {
            Quad(m, kFloor, prev.floorL, prev.floorR, row.floorR, row.floorL, u);
            for (int side = 0; side < 2; ++side) {
                const glm::vec3 out = r * (side == 0 ? -1.0f : 1.0f);
                const glm::vec3 faces[3] = {-out, u, out};
                for (int f = 0; f < 3; ++f)
                    Quad(m, kSides, prev.curb[side][f * 2], prev.curb[side][f * 2 + 1],
                         row.curb[side][f * 2 + 1], row.curb[side][f * 2], faces[f]);
            }
            Quad(m, kSides, prev.bottomL, prev.bottomR, row.bottomR, row.bottomL, -u);
        }
        const bool cap = (i == 0 && capStart) || (i == steps && capEnd);
        if (cap) {
            // The end face: the cross-section's outline, fanned as quads from floor to underside.
            const glm::vec3 n = i == 0 ? -p.forward : p.forward;
            const glm::vec3 tl = p.position - r * (half + s.curbWidth) + u * s.curbHeight;
            const glm::vec3 tr = p.position + r * (half + s.curbWidth) + u * s.curbHeight;
            const glm::vec3 bl = p.position - r * (half + s.curbWidth) - u * s.thickness;
            const glm::vec3 br = p.position + r * (half + s.curbWidth) - u * s.thickness;
            const uint32_t a = Vertex(m, tl, n, {0, 0}), b = Vertex(m, tr, n, {1, 0});
            const uint32_t c = Vertex(m, br, n, {1, 1}), e = Vertex(m, bl, n, {0, 1});
            Quad(m, kSides, a, b, c, e, n);
        }
        prev = row;
    }
}

void TrackMesh::AppendStartPlatform(const Spline& path, const Shape& s, Mesh& m) {
    if (m.subMeshCount() < 3) m.SetSubMeshCount(3);
    const SplineSample p = path.EvaluateAtDistance(0.0f);
    const float len = s.startBack + s.startAhead;
    const glm::vec3 center = p.position + p.forward * ((s.startAhead - s.startBack) * 0.5f) +
                             p.up * ((s.startHeight - s.thickness) * 0.5f);
    Box(m, kStart, center, p.right * (s.startWidth * 0.5f), p.up * ((s.startHeight + s.thickness) * 0.5f),
        p.forward * (len * 0.5f), 0.25f);
}

void TrackMesh::Update() {
    if (meshBuilt) return;
    const auto* track = gameObject()->GetComponent<TrackParentScript>();
    if (track && !track->isUpdated) return;
    Build();
}

void TrackMesh::Build() {
    meshBuilt = true;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Track";
    mesh->SetSubMeshCount(3);
    std::vector<const SplineComputer*> parts;
    if (const auto* track = gameObject()->GetComponent<TrackParentScript>()) {
        for (const auto& h : track->splineComputers)
            if (const SplineComputer* c = h.Get()) parts.push_back(c);
        shape.uvRotation = track->trackUVRotation;
    }
    for (size_t i = 0; i < parts.size(); ++i)
        AppendPart(parts[i]->spline(), shape, i == 0, i + 1 == parts.size(), *mesh);
    if (!parts.empty()) AppendStartPlatform(parts.front()->spline(), shape, *mesh);
    if (mesh->vertices.empty()) return;

    // The mesh lives on a child of the track, in its space, so it moves if the track does.
    GameObject* go = Engine::Get().CreateGameObject("Track Mesh", transform());
    const glm::mat4 toLocal = go->transform()->worldToLocalMatrix();
    const glm::mat3 toLocalDir = glm::mat3(toLocal);
    for (auto& v : mesh->vertices) v = glm::vec3(toLocal * glm::vec4(v, 1.0f));
    for (auto& n : mesh->normals) n = SafeNormalize(toLocalDir * n, glm::vec3(0, 1, 0));
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    go->AddComponent<MeshFilter>()->sharedMesh = mesh;
    go->AddComponent<MeshRenderer>()->sharedMaterials = {floorMaterial, sideMaterial, startMaterial};
}

}  // namespace holdrun
