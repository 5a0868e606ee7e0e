#pragma once
// A mesh as plain arrays: either a snapshot of a body to cut, or a piece the cut produced.
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/BoneWeight.h"

namespace holdrun::slicing {

class CutterMesh {
  public:
    CutterMesh() = default;
    // Snapshot: the arrays as the body has them this frame, one index list per sub-mesh.
    CutterMesh(std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals, std::vector<glm::vec2> uvs,
               std::vector<BoneWeight> boneWeights, std::vector<std::vector<int>> subMeshIndices);

    // The same snapshot into this object's buffers, so a body cut again and again reuses them.
    void Snapshot(std::span<const glm::vec3> vertices, std::span<const glm::vec3> normals,
                  std::span<const glm::vec2> uvs, std::span<const BoneWeight> boneWeights,
                  std::span<const std::vector<int>> subMeshIndices);

    int SubMeshCount() const { return _subMeshCount; }
    bool HasBoneWeight() const { return _hasBoneWeight; }

    // An index outside 0..SubMeshCount()-1 reads as an empty list.
    const std::vector<int>& GetIndices(int index) const;
    void SetIndices(std::vector<std::vector<int>> indices);
    // Exchanges the index lists with the caller's, so neither side frees its buffers.
    void SwapIndices(std::vector<std::vector<int>>& indices);
    // Produced pieces carry no snapshot flag.
    void ClearBoneWeightFlag() { _hasBoneWeight = false; }

    std::vector<int> Triangles;
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> UVs;
    std::vector<BoneWeight> BoneWeights;

  private:
    int _subMeshCount = 0;
    std::vector<std::vector<int>> _subMeshIndices;
    bool _hasBoneWeight = false;
};

}  // namespace holdrun::slicing
