#pragma once
// One piece while the cut builds it. Triangles never share vertices: each one appends three.
#include <array>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "slicing/BoneWeight.h"
#include "slicing/CutterMesh.h"

namespace holdrun::slicing {

class CutterMeshSide {
  public:
    void SetTargetMesh(const CutterMesh* mesh);
    const CutterMesh* TargetMesh() const { return _targetMesh; }
    bool HasBoneWeights() const { return _copyBoneWeights; }

    // Empties every list but keeps their buffers, so the next cut of the same size does not allocate.
    void ClearAll();
    void Reserve(size_t vertexCount);
    // Opens the next sub-mesh's index list; the last one opened receives the cap.
    void AddSubMesh(size_t expectedIndices = 0);
    int SubMeshCount() const { return _subMeshCount; }

    // Copies one whole triangle of the target mesh.
    void AddTriangle(int p1, int p2, int p3, int submesh);
    // Adds a new triangle, turned to face the way faceNormal points.
    void AddTriangle(const std::array<glm::vec3, 3>& points3, const std::array<glm::vec3, 3>& normals3,
                     const std::array<glm::vec2, 3>& uvs3, const std::array<BoneWeight, 3>& boneWeights3,
                     const glm::vec3& faceNormal, int submesh);
    // Adds a new triangle whose corner order is already known: 0, 1, 2, or 2, 1, 0 when reversed.
    void AddTriangle(const std::array<glm::vec3, 3>& points3, const std::array<glm::vec3, 3>& normals3,
                     const std::array<glm::vec2, 3>& uvs3, const std::array<BoneWeight, 3>& boneWeights3,
                     bool reversed, int submesh);

    // Hands the lists to piece and takes piece's old buffers in exchange, grown to the room of those just
    // handed over: a caller that passes the same piece every time makes no allocation after the first cut.
    void MoveInto(CutterMesh& piece);

    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> UVs;
    std::vector<int> Triangles;
    std::vector<BoneWeight> BoneWeights;
    // Only the first SubMeshCount() lists are in use; the rest are spare buffers.
    std::vector<std::vector<int>> SubIndices;

  private:
    void AppendIndices(int submesh);

    const CutterMesh* _targetMesh = nullptr;
    int _subMeshCount = 0;
    bool _copyNormals = false;
    bool _copyUVs = false;
    bool _copyBoneWeights = false;
};

}  // namespace holdrun::slicing
