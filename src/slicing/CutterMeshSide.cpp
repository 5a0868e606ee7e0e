#include "slicing/CutterMeshSide.h"

#include <algorithm>

namespace holdrun::slicing {
namespace {

// Room grows by doubling, so a piece built by single triangles still appends in amortised constant time.
template <typename T>
void GrowTo(std::vector<T>& list, size_t needed) {
    if (list.size() >= needed) return;
    if (list.capacity() < needed) list.reserve(std::max(needed, 2 * list.capacity()));
    list.resize(needed);
}

}  // namespace

void CutterMeshSide::SetTargetMesh(const CutterMesh* mesh) {
    _targetMesh = mesh;
    const size_t count = mesh ? mesh->Vertices.size() : 0;
    // A short attribute array reads as zeros instead of past its end.
    _copyNormals = mesh && mesh->Normals.size() >= count;
    _copyUVs = mesh && mesh->UVs.size() >= count;
    _copyBoneWeights = mesh && mesh->HasBoneWeight() && mesh->BoneWeights.size() >= count;
}

void CutterMeshSide::ClearAll() {
    _vertexCount = 0;
    _subMeshCount = 0;
}

void CutterMeshSide::MakeRoom(size_t vertexCount) {
    GrowVertices(vertexCount);
}

void CutterMeshSide::AddSubMesh(size_t expectedIndices) {
    const size_t slot = static_cast<size_t>(_subMeshCount);
    if (slot >= SubIndices.size()) SubIndices.emplace_back();
    if (slot >= _subIndexCounts.size()) _subIndexCounts.push_back(0);
    _subIndexCounts[slot] = 0;
    GrowTo(SubIndices[slot], expectedIndices);
    ++_subMeshCount;
}

void CutterMeshSide::AddTriangle(const std::array<glm::vec3, 3>& points3,
                                 const std::array<glm::vec3, 3>& normals3,
                                 const std::array<glm::vec2, 3>& uvs3,
                                 const std::array<BoneWeight, 3>& boneWeights3, const glm::vec3& faceNormal,
                                 int submesh) {
    const glm::vec3 c = glm::cross(points3[1] - points3[0], points3[2] - points3[0]);
    // Zero and NaN keep the given order.
    AddTriangle(points3, normals3, uvs3, boneWeights3, glm::dot(faceNormal, c) < 0.0f, submesh);
}

void CutterMeshSide::GrowVertices(size_t needed) {
    GrowTo(Vertices, needed);
    GrowTo(Normals, needed);
    GrowTo(UVs, needed);
    GrowTo(Triangles, needed);
    if (_copyBoneWeights) GrowTo(BoneWeights, needed);
}

void CutterMeshSide::GrowIndices(std::vector<int>& list, size_t needed) {
    GrowTo(list, needed);
}

void CutterMeshSide::TakeFrom(CutterMesh& piece) {
    Vertices.swap(piece.Vertices);
    Normals.swap(piece.Normals);
    UVs.swap(piece.UVs);
    Triangles.swap(piece.Triangles);
    BoneWeights.swap(piece.BoneWeights);
    piece.SwapIndices(SubIndices);
    piece.ClearBoneWeightFlag();
    _vertexCount = 0;
    _subMeshCount = 0;
}

void CutterMeshSide::MoveInto(CutterMesh& piece) {
    Vertices.resize(_vertexCount);
    Normals.resize(_vertexCount);
    UVs.resize(_vertexCount);
    Triangles.resize(_vertexCount);
    BoneWeights.resize(_copyBoneWeights ? _vertexCount : 0);
    const size_t used = static_cast<size_t>(_subMeshCount);
    // Surplus lists are freed only when a body has fewer sub-meshes than the last one cut.
    if (SubIndices.size() > used) SubIndices.resize(used);
    for (size_t s = 0; s < used; ++s) SubIndices[s].resize(_subIndexCounts[s]);

    Vertices.swap(piece.Vertices);
    Normals.swap(piece.Normals);
    UVs.swap(piece.UVs);
    Triangles.swap(piece.Triangles);
    BoneWeights.swap(piece.BoneWeights);
    piece.SwapIndices(SubIndices);
    piece.ClearBoneWeightFlag();
    _vertexCount = 0;
    _subMeshCount = 0;
}

}  // namespace holdrun::slicing
