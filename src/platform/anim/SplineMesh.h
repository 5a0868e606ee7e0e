#pragma once
// A mesh swept along a path: each channel carries a cross-section (edges given in metres to the
// right of and above the path) from the path's start to its end into a sub-mesh of its own.
// Paths laid end to end share the ring where they meet, so their meshes close without a gap or
// a step; an end that joins nothing is capped.
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/anim/SplineComputer.h"
#include "platform/scene/Mesh.h"

namespace holdrun {

class SplineMesh final : public ComponentOf<SplineMesh> {
  public:
    struct Edge {
        glm::vec2 a{0.0f}, b{0.0f};  // x: right of the path, y: up from it
        glm::vec2 normal{0.0f, 1.0f};
        float u0 = 0.0f, u1 = 1.0f;  // texture across the edge, from a to b
    };
    struct Channel {
        std::vector<Edge> edges;
        int subMesh = 0;
        float uvLength = 1.0f;    // metres of path per texture repeat
        float uvRotation = 0.0f;  // degrees, the texture turned about (0.5, 0)
    };

    // Settings.
    Handle<SplineComputer> spline;
    std::vector<Channel> channels;
    float step = 0.5f;      // metres between rings
    int capSubMesh = 1;     // the faces that close an end joining nothing
    float uvOffset = 0.0f;  // metres of path before this one, so the texture runs on over a seam
    // Stretches of the path (from, to, in metres along it) left open: nothing is swept there and
    // the mesh is capped either side, so what stands below shows through.
    std::vector<glm::vec2> gaps;

    // Set-up: the paths this one meets at its start and its end.
    Handle<SplineComputer> previous;
    Handle<SplineComputer> next;

    // Builds the mesh from the path as it lies now, in this object's space, into a mesh of its own
    // (a copy of the object never draws into its template's mesh).
    void Rebuild();
    bool IsOpenAt(float distance) const;
    const std::shared_ptr<Mesh>& mesh() const { return built; }
    void DescribeFields(FieldVisitor& v) override;

    // The ring two paths share where `before` ends and `after` begins: at the start of `after`,
    // facing between the two directions.
    static SplineSample Seam(const Spline& before, const Spline& after);
    // Appends the sweep of `path` in world space; a given start or end ring replaces the path's
    // own there, and an end without one is capped.
    static void Append(const Spline& path, const std::vector<Channel>& channels, float step, int capSubMesh,
                       float uvOffset, const std::optional<SplineSample>& start,
                       const std::optional<SplineSample>& end, Mesh& out,
                       std::span<const glm::vec2> gaps = {});

  private:
    std::shared_ptr<Mesh> built;
};

}  // namespace holdrun
