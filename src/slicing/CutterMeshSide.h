#pragma once
// One piece while the cut builds it. Triangles never share vertices: each one appends three.
#include <array>
#include <cstddef>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/BoneWeight.h"
#include "slicing/CutterMesh.h"

namespace holdrun::slicing {

class CutterMeshSide {
  public:
    // One corner with everything a piece keeps per vertex.
    struct Vertex {
        glm::vec3 position{0.0f};
        glm::vec3 normal{0.0f};
        glm::vec2 uv{0.0f};
        BoneWeight boneWeight;
    };

    void SetTargetMesh(const CutterMesh* mesh);
    const CutterMesh* TargetMesh() const { return _targetMesh; }
    bool HasBoneWeights() const { return _copyBoneWeights; }

    // Empties the piece. The lists keep their buffers and their length as room for the next piece, so a
    // cut of the same size as the last one neither allocates nor clears memory.
    void ClearAll();
    // Room for this many vertices, so adding them neither reallocates nor grows a list.
    void MakeRoom(size_t vertexCount);
    // Opens the next sub-mesh's index list, with room for the expected number of indices; the last one
    // opened receives the cap.
    void AddSubMesh(size_t expectedIndices = 0);
    int SubMeshCount() const { return _subMeshCount; }
    // The vertices added so far: only that many entries of each list belong to the piece.
    size_t VertexCount() const { return _vertexCount; }
    size_t IndexCount(int submesh) const {
        return submesh >= 0 && submesh < _subMeshCount ? _subIndexCounts[static_cast<size_t>(submesh)] : 0;
    }

    // Copies one whole triangle of the target mesh.
    void AddTriangle(int p1, int p2, int p3, int submesh);
    // Copies `count` consecutive whole triangles, three corners each, that the caller has checked.
    void CopyTriangles(const int* corners, size_t count, int submesh);
    // Adds a new triangle, turned to face the way faceNormal points.
    void AddTriangle(const std::array<glm::vec3, 3>& points3, const std::array<glm::vec3, 3>& normals3,
                     const std::array<glm::vec2, 3>& uvs3, const std::array<BoneWeight, 3>& boneWeights3,
                     const glm::vec3& faceNormal, int submesh);
    // Adds a new triangle whose corner order is already known: 0, 1, 2, or 2, 1, 0 when reversed.
    void AddTriangle(const std::array<glm::vec3, 3>& points3, const std::array<glm::vec3, 3>& normals3,
                     const std::array<glm::vec2, 3>& uvs3, const std::array<BoneWeight, 3>& boneWeights3,
                     bool reversed, int submesh) {
        if (submesh < 0 || submesh >= _subMeshCount) return;
        const size_t b = AppendIndices(submesh);
        for (size_t k = 0; k < 3; ++k) {
            const size_t c = reversed ? 2 - k : k;
            Vertices[b + k] = points3[c];
            Normals[b + k] = normals3[c];
            UVs[b + k] = uvs3[c];
            if (_copyBoneWeights) BoneWeights[b + k] = boneWeights3[c];
        }
    }

    // The same from three whole corners.
    void AddTriangle(const Vertex& v0, const Vertex& v1, const Vertex& v2, bool reversed, int submesh) {
        if (submesh < 0 || submesh >= _subMeshCount) return;
        const size_t b = AppendIndices(submesh);
        const Vertex* corners[3] = {reversed ? &v2 : &v0, &v1, reversed ? &v0 : &v2};
        for (size_t k = 0; k < 3; ++k) {
            Vertices[b + k] = corners[k]->position;
            Normals[b + k] = corners[k]->normal;
            UVs[b + k] = corners[k]->uv;
            if (_copyBoneWeights) BoneWeights[b + k] = corners[k]->boneWeight;
        }
    }

    // Starts the piece in piece's buffers, taken as room (their content is dropped), so the same buffers,
    // still warm in the cache, serve cut after cut: a caller that passes the same piece every time makes no
    // allocation after the first cut.
    void TakeFrom(CutterMesh& piece);
    // Trims the lists to what was built and hands them to piece.
    void MoveInto(CutterMesh& piece);

    // Past VertexCount() (and past each sub-mesh's IndexCount()) the lists hold stale room.
    std::vector<glm::vec3> Vertices;
    std::vector<glm::vec3> Normals;
    std::vector<glm::vec2> UVs;
    std::vector<int> Triangles;
    std::vector<BoneWeight> BoneWeights;
    // Only the first SubMeshCount() lists are in use; the rest are spare buffers.
    std::vector<std::vector<int>> SubIndices;

  private:
    void SwapWith(CutterMesh& piece);
    // Makes room for three more vertices and their indices; returns the first new vertex.
    size_t AppendIndices(int submesh) {
        const size_t b = _vertexCount;
        _vertexCount = b + 3;
        if (_vertexCount > Vertices.size()) GrowVertices(_vertexCount);
        const size_t s = static_cast<size_t>(submesh);
        const size_t at = _subIndexCounts[s];
        _subIndexCounts[s] = at + 3;
        std::vector<int>& list = SubIndices[s];
        if (at + 3 > list.size()) GrowIndices(list, at + 3);
        int* subIndices = list.data() + at;
        int* triangles = Triangles.data() + b;
        for (size_t k = 0; k < 3; ++k) {
            subIndices[k] = static_cast<int>(b + k);
            triangles[k] = static_cast<int>(b + k);
        }
        return b;
    }
    void GrowVertices(size_t needed);
    static void GrowIndices(std::vector<int>& list, size_t needed);

    const CutterMesh* _targetMesh = nullptr;
    int _subMeshCount = 0;
    size_t _vertexCount = 0;
    std::vector<size_t> _subIndexCounts;
    bool _copyNormals = false;
    bool _copyUVs = false;
    bool _copyBoneWeights = false;
};

}  // namespace holdrun::slicing
