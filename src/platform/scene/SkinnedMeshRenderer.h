#pragma once
// A mesh deformed by a skeleton, skinned on the CPU. Skin() is the one skinning routine: the
// draw pass takes its pose from it and BakeMesh() (the snapshot a cut works on) calls it too, so
// the pieces of a cut start exactly where the body was drawn.
//
// Spaces: the mesh's vertices and the bind poses are in the "bake space" of the renderer, its
// object's frame without the object's own scale (bakeToWorld()). Bind pose i maps bake space to
// bone i's space at rest, so a vertex goes to world as bone.localToWorld * bindpose * vertex.
#include <memory>
#include <vector>

#include "platform/core/Transform.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Renderer.h"

namespace holdrun {

class SkinnedMeshRenderer final : public ComponentOf<SkinnedMeshRenderer, Renderer> {
  public:
    SkinnedMeshRenderer() { rendererKind = ERendererKind::SkinnedMesh; }

    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Handle<Transform>> bones;  // bone i of the mesh's bone weights and bind poses
    Handle<Transform> rootBone;

    glm::mat4 bakeToWorld() const;

    // Poses every vertex of the shared mesh by the current bone transforms, in bake space.
    // Bones that are gone or have no bind pose hold their vertices at rest; weights are
    // normalised, and a vertex with no usable weight stays at rest. False without a mesh.
    bool Skin(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const;

    // A snapshot of the current pose: posed positions and normals in bake space, and the shared
    // mesh's uv, colours, bone weights and sub-meshes. Bind poses are left as they are.
    void BakeMesh(Mesh& out) const;

    // The pose the draw pass shows, skinned at most once per frame.
    struct Pose {
        std::vector<glm::vec3> positions;
        std::vector<glm::vec3> normals;
        Bounds bounds;
        int64_t frame = -1;
        uint64_t meshId = 0;
        uint64_t meshVersion = 0;
    };
    const Pose& CurrentPose();

    void DescribeFields(FieldVisitor& v) override {
        v.Reference("bones", bones);
        v.Reference("rootBone", rootBone);
    }

  private:
    mutable std::vector<glm::mat4> skinMatrices;
    // Bad rig data is reported once per process and mesh; these (the mesh last reported) spare
    // building the report on every frame that finds the same fault again.
    mutable uint64_t reportedMissingBone = 0;
    mutable uint64_t reportedBadIndex = 0;
    Pose pose;
};

}  // namespace holdrun
