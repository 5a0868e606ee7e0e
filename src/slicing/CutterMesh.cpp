/*
 * Fills and hands over the mesh arrays that a cut reads and produces. A snapshot comes in by move
 * through the constructor or by copy through Snapshot; later the index lists are replaced or
 * swapped as a whole. Whatever changes the lists also resets the stored sub-mesh count, because
 * GetIndices checks its argument against that count and not against the vector.
 */
#include "slicing/CutterMesh.h"

#include <utility>

namespace holdrun::slicing {

// Members initialise in declaration order, so the count is read before the next member moves
// subMeshIndices away. Declaring them the other way round would make the count zero.
CutterMesh::CutterMesh(std::vector<glm::vec3> vertices, std::vector<glm::vec3> normals,
                       std::vector<glm::vec2> uvs, std::vector<BoneWeight> boneWeights,
                       std::vector<std::vector<int>> subMeshIndices)
    : Vertices(std::move(vertices)),
      Normals(std::move(normals)),
      UVs(std::move(uvs)),
      BoneWeights(std::move(boneWeights)),
      _subMeshCount(static_cast<int>(subMeshIndices.size())),
      _subMeshIndices(std::move(subMeshIndices)),
      _hasBoneWeight(!BoneWeights.empty()) {}

void CutterMesh::Snapshot(std::span<const glm::vec3> vertices, std::span<const glm::vec3> normals,
                          std::span<const glm::vec2> uvs, std::span<const BoneWeight> boneWeights,
                          std::span<const std::vector<int>> subMeshIndices) {
    Triangles.clear();
    Vertices.assign(vertices.begin(), vertices.end());
    Normals.assign(normals.begin(), normals.end());
    UVs.assign(uvs.begin(), uvs.end());
    BoneWeights.assign(boneWeights.begin(), boneWeights.end());
    _hasBoneWeight = !BoneWeights.empty();
    // Shrinking frees the surplus lists; a body keeps its sub-mesh count, so that happens once.
    _subMeshIndices.resize(subMeshIndices.size());
    for (size_t i = 0; i < subMeshIndices.size(); ++i) {
        _subMeshIndices[i].assign(subMeshIndices[i].begin(), subMeshIndices[i].end());
    }
    _subMeshCount = static_cast<int>(subMeshIndices.size());
}

const std::vector<int>& CutterMesh::GetIndices(int index) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> kNone;
    if (index < 0 || index >= _subMeshCount) return kNone;
    return _subMeshIndices[static_cast<size_t>(index)];
}

void CutterMesh::SetIndices(std::vector<std::vector<int>> indices) {
    _subMeshIndices = std::move(indices);
    _subMeshCount = static_cast<int>(_subMeshIndices.size());
}

void CutterMesh::SwapIndices(std::vector<std::vector<int>>& indices) {
    // The caller receives the old lists and must reset any count it keeps for them.
    _subMeshIndices.swap(indices);
    _subMeshCount = static_cast<int>(_subMeshIndices.size());
}

}  // namespace holdrun::slicing
