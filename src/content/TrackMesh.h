#pragma once
// The track drawn along its path parts: a floor strip, a raised curb on each edge, sides and an
// underside, and a wider start platform under the runners at the start. It sits on the track's
// root and builds its mesh once the track has assembled its parts (TrackParentScript's
// isUpdated), as only then do the paths lie where they are raced.
#include <memory>

#include "platform/core/Component.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/anim/Spline.h"

namespace holdrun {

class TrackMesh final : public ComponentOf<TrackMesh> {
  public:
    struct Shape {
        float width = 5.0f;  // the floor, curb to curb
        float curbWidth = 0.25f;
        float curbHeight = 0.14f;
        float thickness = 0.6f;
        float step = 0.5f;        // metres between cross-sections
        float uvLength = 5.0f;    // metres of track per floor texture repeat
        float uvRotation = 0.0f;  // degrees, the floor texture turned about its centre
        float startBack = 7.0f;   // the start platform reaches this far behind the start...
        float startAhead = 2.5f;  // ...and this far ahead of it
        float startWidth = 7.0f;
        float startHeight = 0.17f;  // above the curbs, which end under it
    };
    // Sub-meshes: the floor, the curbs and sides, the start platform.
    enum ESubMesh { kFloor = 0, kSides = 1, kStart = 2 };

    Shape shape;
    std::shared_ptr<Material> floorMaterial;
    std::shared_ptr<Material> sideMaterial;
    std::shared_ptr<Material> startMaterial;

    void Update() override;
    bool built() const { return meshBuilt; }

    // Appends the strip of one path part in world space; the caps close the strip's ends.
    static void AppendPart(const Spline& path, const Shape& shape, bool capStart, bool capEnd, Mesh& out);
    // Appends the start platform at the start of `path`.
    static void AppendStartPlatform(const Spline& path, const Shape& shape, Mesh& out);

  private:
    void Build();
    bool meshBuilt = false;
};

}  // namespace holdrun
