#pragma once
// The track's look: the cross-section every part's path mesh sweeps (a floor strip, a raised curb
// on each edge, sides and an underside) and the wider start platform under the runners at the
// start.
#include <memory>
#include <vector>

#include "platform/anim/SplineMesh.h"
#include "platform/scene/Mesh.h"

namespace holdrun {

class TrackMesh {
  public:
    struct Shape {
        float width = 5.0f;  // the floor, curb to curb
        float curbWidth = 0.25f;
        float curbHeight = 0.14f;
        float thickness = 0.6f;
        float step = 0.5f;        // metres between cross-sections
        float uvLength = 5.0f;    // metres of track per floor texture repeat
        float startBack = 7.0f;   // the start platform reaches this far behind the start...
        float startAhead = 2.5f;  // ...and this far ahead of it
        float startWidth = 7.0f;
        float startHeight = 0.17f;  // above the curbs, which end under it
    };
    // Sub-meshes of a part: the floor, the curbs and sides (and the end caps).
    enum ESubMesh { kFloor = 0, kSides = 1 };

    static std::vector<SplineMesh::Channel> Channels(const Shape& shape);
    // Gives a part's path mesh the track's cross-section.
    static void Apply(SplineMesh& mesh, const Shape& shape);
    // The start platform, in the space of the track's start pose (forward +Z, up +Y).
    static std::shared_ptr<Mesh> StartPlatform(const Shape& shape);
};

}  // namespace holdrun
