/*
 * Builds procedural meshes by appending vertices and triangles to sub-mesh 0, and makes the
 * objects that show them. Cylinder, Sphere and Capsule go through Lathe, which turns a profile
 * about Y; Box and Disc place their vertices themselves. Every triangle passes through Triangle,
 * which picks the winding from an outward direction. The vertices must be in the mesh before a
 * triangle names them, and bounds are calculated once the vertices are in place.
 */
#include "platform/scene/Shapes.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/scene/MeshFilter.h"
#include "platform/scene/MeshRenderer.h"

namespace holdrun::Shapes {
namespace {

constexpr float kTau = 6.28318530718f;

std::shared_ptr<Mesh> Named(std::string_view name) {
    auto m = std::make_shared<Mesh>();
    m->name = std::string(name);
    return m;
}

// Appends to the three arrays together, which keeps them the same length, and returns the new
// vertex's index for use in triangles.
uint32_t Vertex(Mesh& m, const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    m.vertices.push_back(p);
    m.normals.push_back(n);
    m.uv.push_back(uv);
    return static_cast<uint32_t>(m.vertices.size() - 1);
}

// A triangle wound so that it faces `outward`.
void Triangle(std::vector<uint32_t>& idx, const Mesh& m, uint32_t a, uint32_t b, uint32_t c,
              const glm::vec3& outward) {
    // The sign of this normal against `outward` decides the winding; swapping b and c turns the
    // face over. A triangle of no area gives 0 and keeps the order it came in.
    const glm::vec3 f = glm::cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
    if (glm::dot(f, outward) >= 0.0f)
        idx.insert(idx.end(), {a, b, c});
    else
        idx.insert(idx.end(), {a, c, b});
}

// Splits the quad along the a-c diagonal, so the corners must follow the outline, in either
// direction. A crossed order such as a, c, b, d would fold the halves over each other.
void Quad(std::vector<uint32_t>& idx, const Mesh& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d,
          const glm::vec3& outward) {
    Triangle(idx, m, a, b, c, outward);
    Triangle(idx, m, a, c, d, outward);
}

// A closed profile turned about Y: `ring(i)` gives radius and height of profile point i.
template <class Ring>
std::shared_ptr<Mesh> Lathe(std::string_view name, int rings, int segments, Ring ring) {
    auto m = Named(name);
    auto& idx = m->EditIndices(0);
    for (int r = 0; r <= rings; ++r) {
        const glm::vec3 rh = ring(r);  // radius, height, normal's vertical share
        // The last column repeats the first one's position so that u can reach 1 there; sharing
        // the vertices would run the whole texture backwards across the final segment.
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            // rh.z is the vertical part of a unit normal, and the square root supplies the
            // horizontal part: 0.6 up leaves 0.8 outwards. The max() stops rounding from putting a
            // negative number under the root.
            const glm::vec3 n = glm::normalize(dir * std::sqrt(std::max(0.0f, 1.0f - rh.z * rh.z)) +
                                               glm::vec3(0.0f, rh.z, 0.0f));
            Vertex(*m, dir * rh.x + glm::vec3(0.0f, rh.y, 0.0f), n,
                   {static_cast<float>(s) / static_cast<float>(segments),
                    static_cast<float>(r) / static_cast<float>(rings)});
        }
    }
    // Vertices per ring, the repeated one included: with 24 segments a row is 25, so ring 2 starts
    // at index 50.
    const uint32_t row = static_cast<uint32_t>(segments + 1);
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const uint32_t a = static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
            // The normals of two opposite corners add up to a direction out of the quad; its
            // length does not matter, as only the sign of a dot product is used.
            const glm::vec3 out = m->normals[a] + m->normals[a + row + 1];
            // Drops quads whose two side edges both have no length, as between the two equators of
            // a capsule without a straight part. At a pole only one ring shrinks to a point, so
            // those quads stay, with one of their triangles practically empty.
            if (glm::length(m->vertices[a] - m->vertices[a + row]) < 1e-6f &&
                glm::length(m->vertices[a + 1] - m->vertices[a + row + 1]) < 1e-6f)
                continue;
            Quad(idx, *m, a, a + 1, a + row + 1, a + row, out);
        }
    m->RecalculateBounds();
    return m;
}

// A fan round a centre vertex. It adds its own rim instead of using the side's, because the cap's
// flat normal would otherwise be lost and the edge would shade as if rounded.
void Cap(Mesh& m, float radius, float y, int segments, bool up) {
    auto& idx = m.EditIndices(0);
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const uint32_t centre = Vertex(m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.vertices.size());
    // The closing rim vertex repeats the first, so the fan below can use s + 1 without wrapping
    // round.
    for (int s = 0; s <= segments; ++s) {
        const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
        Vertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
               {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s)
        Triangle(idx, m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1, n);
}

}  // namespace

// Each face gets four vertices of its own, 24 in all, so that normals are not shared across an
// edge and the edges shade hard.
std::shared_ptr<Mesh> Box(std::string_view name, const glm::vec3& h, const glm::vec3& c,
                          const glm::vec2& uvScale) {
    auto m = Named(name);
    auto& idx = m->EditIndices(0);
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        // u must lie across the face: Y serves the sides, but the top and bottom take X, as
        // crossing Y with itself would leave v zero.
        const glm::vec3 u = std::fabs(n.y) > 0.5f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 corners[4] = {n - u - v, n + u - v, n + u + v, n - u + v};
        const glm::vec2 uvs[4] = {{0, 0}, {uvScale.x, 0}, {uvScale.x, uvScale.y}, {0, uvScale.y}};
        uint32_t b[4];
        // Corner components are 1 or -1, so the half size scales them onto the box: for n = (1, 0,
        // 0) and h = (2, 1, 3) the first corner (1, -1, -1) lands at (2, -1, -3) from `c`.
        for (int k = 0; k < 4; ++k) b[k] = Vertex(*m, c + corners[k] * h, n, uvs[k]);
        Quad(idx, *m, b[0], b[1], b[2], b[3], n);
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Cylinder(std::string_view name, float radius, float height, int segments) {
    segments = std::max(segments, 3);
    // r is 0 or 1, which puts the two rings at minus and plus half the height. The zero in the
    // third place makes the side normals horizontal.
    auto m = Lathe(name, 1, segments, [&](int r) { return glm::vec3(radius, (r - 0.5f) * height, 0.0f); });
    Cap(*m, radius, 0.5f * height, segments, true);
    Cap(*m, radius, -0.5f * height, segments, false);
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Sphere(std::string_view name, float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    return Lathe(name, rings, segments, [&](int r) {
        // Half a turn from pole to pole: with 12 rings each step is 15 degrees and ring 6 is the
        // equator.
        const float phi = kTau * 0.5f * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the bottom
        // A sphere's normal is its position divided by the radius, so the third value is the
        // height without the radius.
        return glm::vec3(radius * std::sin(phi), -radius * std::cos(phi), -std::cos(phi));
    });
}

std::shared_ptr<Mesh> Capsule(std::string_view name, float radius, float height, int rings, int segments) {
    rings = std::max(rings, 1);
    segments = std::max(segments, 3);
    // Half the straight part: radius 0.5 and height 2 leave 0.5. When the height is less than
    // twice the radius this is 0, and the result is a sphere of the full radius.
    const float half = std::max(0.0f, 0.5f * height - radius);
    // Bottom hemisphere rings, then the top one; the straight side joins them.
    return Lathe(name, 2 * rings + 1, segments, [&](int r) {
        const bool top = r > rings;
        // The equator is used twice, once for each hemisphere: with 6 rings both r = 6 and r = 7
        // give k = 6, a quarter turn, at heights -half and +half. The quads between those two
        // rings are the straight side.
        const int k = top ? r - 1 : r;
        const float phi = kTau * 0.5f * static_cast<float>(k) / static_cast<float>(2 * rings);
        return glm::vec3(radius * std::sin(phi), -radius * std::cos(phi) + (top ? half : -half),
                         -std::cos(phi));
    });
}

std::shared_ptr<Mesh> Disc(std::string_view name, float radius, float thickness, int teeth, float toothDepth,
                           int segments) {
    segments = std::max(segments, 3);
    // Rounds down to a whole number of steps per tooth, so that all teeth come out alike: 48
    // segments and 7 teeth give 6 steps each, 42 in all.
    if (teeth > 0) segments = std::max(segments / teeth, 1) * teeth;
    const int perTooth = teeth > 0 ? segments / teeth : 0;
    auto rimRadius = [&](int s) {
        if (teeth <= 0) return radius;
        // With 6 steps per tooth the added depth falls from 1 through 5/6 to 1/6 of toothDepth,
        // then jumps back to 1 at the next tooth.
        const float along = static_cast<float>(s % perTooth) / static_cast<float>(perTooth);
        return radius + toothDepth * (1.0f - along);  // a sawtooth: steep back, sloped front
    };
    auto m = Named(name);
    auto& idx = m->EditIndices(0);
    const float hy = 0.5f * thickness;
    // The top and bottom faces are fans from the centre. This works with teeth too, as the rim's
    // angle only ever advances and the outline never doubles back.
    for (int side = 0; side < 2; ++side) {
        const float y = side == 0 ? hy : -hy;
        const glm::vec3 n(0.0f, side == 0 ? 1.0f : -1.0f, 0.0f);
        const uint32_t centre = Vertex(*m, {0.0f, y, 0.0f}, n, {0.5f, 0.5f});
        const uint32_t first = static_cast<uint32_t>(m->vertices.size());
        for (int s = 0; s <= segments; ++s) {
            const float a = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const float r = rimRadius(s % segments);
            Vertex(*m, {r * std::cos(a), y, r * std::sin(a)}, n,
                   {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
        }
        for (int s = 0; s < segments; ++s)
            Triangle(idx, *m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s) + 1,
                     n);
    }
    // The rim wall. Each step has four vertices of its own with one flat normal, so the corners of
    // the teeth stay sharp.
    for (int s = 0; s < segments; ++s) {
        const float a0 = kTau * static_cast<float>(s) / static_cast<float>(segments);
        const float a1 = kTau * static_cast<float>(s + 1) / static_cast<float>(segments);
        const float r0 = rimRadius(s), r1 = rimRadius((s + 1) % segments);
        const glm::vec3 p0(r0 * std::cos(a0), 0.0f, r0 * std::sin(a0));
        const glm::vec3 p1(r1 * std::cos(a1), 0.0f, r1 * std::sin(a1));
        // Perpendicular to the rim edge within the XZ plane. p0 + p1 points from the axis to the
        // middle of the edge, so comparing with it tells which of the two perpendiculars faces
        // out.
        glm::vec3 out = glm::cross(p1 - p0, glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::dot(out, p0 + p1) < 0.0f) out = -out;
        // An edge of almost no length has no usable perpendicular, so the direction from the axis
        // stands in.
        out = glm::length(out) > 1e-6f ? glm::normalize(out) : glm::normalize(p0);
        const uint32_t a = Vertex(*m, p0 + glm::vec3(0, hy, 0), out, {0, 1});
        const uint32_t b = Vertex(*m, p1 + glm::vec3(0, hy, 0), out, {1, 1});
        const uint32_t c = Vertex(*m, p1 - glm::vec3(0, hy, 0), out, {1, 0});
        const uint32_t d = Vertex(*m, p0 - glm::vec3(0, hy, 0), out, {0, 0});
        Quad(idx, *m, a, b, c, d, out);
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Material> Lit(std::string_view name, const glm::vec4& color) {
    auto m = std::make_shared<Material>("Holdrun/Lit");
    m->name = std::string(name);
    m->SetMainColor(color);
    return m;
}

// Position and rotation are relative to the parent; the scale is left as created.
GameObject* Empty(std::string_view name, Transform* parent, const glm::vec3& localPosition,
                  const glm::quat& localRotation) {
    GameObject* go = Engine::Get().CreateGameObject(std::string(name), parent);
    go->transform()->SetLocalPositionAndRotation(localPosition, localRotation);
    return go;
}

// Passing the same mesh or material pointer to several calls makes the objects share it. Changing
// one object's look afterwards goes through Renderer::material(), which copies first. No position
// is set here.
GameObject* MeshObject(std::string_view name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material) {
    GameObject* go = Engine::Get().CreateGameObject(std::string(name), parent);
    go->AddComponent<MeshFilter>()->sharedMesh = std::move(mesh);
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
    return go;
}

}  // namespace holdrun::Shapes
