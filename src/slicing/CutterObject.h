#pragma once
// The snapshot of one cut target: its mesh in the pose it was drawn in, the bind poses that let the kept
// piece be skinned to the live skeleton again, and the name of the target's mesh object.
// Taking the snapshot from the engine's renderer is the game layer's job; this holds the result.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "slicing/CutterMesh.h"

namespace holdrun::slicing {

class CutterObject {
  public:
    CutterObject() = default;
    CutterObject(slicing::CutterMesh mesh, std::vector<glm::mat4> bindposes, std::string name,
                 bool needsScaleAdjust);

    const std::vector<glm::mat4>& Bindposes() const { return _bindposes; }
    const std::string& Name() const { return _name; }
    int SubMeshCount() const { return CutterMesh.SubMeshCount(); }

    // Bind pose of one bone for a body baked in its current pose: the bone's world-to-local matrix, times
    // the mesh object's local-to-world matrix, times the inverse of the target's own local scale.
    // A scale axis too small to invert is left unscaled instead of blowing up to infinity.
    static glm::mat4 BindposeFor(const glm::mat4& boneWorldToLocal, const glm::mat4& meshLocalToWorld,
                                 const glm::vec3& targetLocalScale);

    slicing::CutterMesh CutterMesh;
    // A plain (non-skinned) target: the pieces take over the target's local scale.
    bool NeedsScaleAdjust = false;

  private:
    std::vector<glm::mat4> _bindposes;
    std::string _name;
};

}  // namespace holdrun::slicing
