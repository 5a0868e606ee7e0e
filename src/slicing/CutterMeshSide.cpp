#include "slicing/CutterMeshSide.h"

namespace holdrun::slicing {
namespace {

template <typename T>
void SwapKeepingCapacity(std::vector<T>& mine, std::vector<T>& theirs) {
    mine.swap(theirs);
    mine.clear();
    // The same room as the buffer handed over, which was reserved for the worst case of this size.
    if (mine.capacity() < theirs.capacity()) mine.reserve(theirs.capacity());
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
    Vertices.clear();
    Normals.clear();
    UVs.clear();
    Triangles.clear();
    BoneWeights.clear();
    for (std::vector<int>& list : SubIndices) list.clear();
    _subMeshCount = 0;
}

void CutterMeshSide::Reserve(size_t vertexCount) {
    Vertices.reserve(vertexCount);
    Normals.reserve(vertexCount);
    UVs.reserve(vertexCount);
    Triangles.reserve(vertexCount);
    if (_copyBoneWeights) BoneWeights.reserve(vertexCount);
}

void CutterMeshSide::AddSubMesh(size_t expectedIndices) {
    const size_t slot = static_cast<size_t>(_subMeshCount);
    if (slot < SubIndices.size()) {
        SubIndices[slot].clear();
    } else {
        SubIndices.emplace_back();
    }
    SubIndices[slot].reserve(expectedIndices);
    ++_subMeshCount;
}

void CutterMeshSide::AppendIndices(int submesh) {
    const int b = static_cast<int>(Vertices.size());
    std::vector<int>& list = SubIndices[static_cast<size_t>(submesh)];
    list.push_back(b);
    list.push_back(b + 1);
    list.push_back(b + 2);
    Triangles.push_back(b);
    Triangles.push_back(b + 1);
    Triangles.push_back(b + 2);
}

void CutterMeshSide::AddTriangle(int p1, int p2, int p3, int submesh) {
    if (!_targetMesh || submesh < 0 || submesh >= _subMeshCount) return;
    const CutterMesh& mesh = *_targetMesh;
    const size_t count = mesh.Vertices.size();
    const size_t corners[3] = {static_cast<size_t>(p1), static_cast<size_t>(p2), static_cast<size_t>(p3)};
    // Negative indices wrap to huge values, so one comparison rejects both ends.
    if (corners[0] >= count || corners[1] >= count || corners[2] >= count) return;
    AppendIndices(submesh);
    for (size_t c : corners) {
        Vertices.push_back(mesh.Vertices[c]);
        Normals.push_back(_copyNormals ? mesh.Normals[c] : glm::vec3(0.0f));
        UVs.push_back(_copyUVs ? mesh.UVs[c] : glm::vec2(0.0f));
        if (_copyBoneWeights) BoneWeights.push_back(mesh.BoneWeights[c]);
    }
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

void CutterMeshSide::AddTriangle(const std::array<glm::vec3, 3>& points3,
                                 const std::array<glm::vec3, 3>& normals3,
                                 const std::array<glm::vec2, 3>& uvs3,
                                 const std::array<BoneWeight, 3>& boneWeights3, bool reversed, int submesh) {
    if (submesh < 0 || submesh >= _subMeshCount) return;
    AppendIndices(submesh);
    for (int k = 0; k < 3; ++k) {
        const size_t c = static_cast<size_t>(reversed ? 2 - k : k);
        Vertices.push_back(points3[c]);
        Normals.push_back(normals3[c]);
        UVs.push_back(uvs3[c]);
        if (_copyBoneWeights) BoneWeights.push_back(boneWeights3[c]);
    }
}

void CutterMeshSide::MoveInto(CutterMesh& piece) {
    SwapKeepingCapacity(Vertices, piece.Vertices);
    SwapKeepingCapacity(Normals, piece.Normals);
    SwapKeepingCapacity(UVs, piece.UVs);
    SwapKeepingCapacity(Triangles, piece.Triangles);
    SwapKeepingCapacity(BoneWeights, piece.BoneWeights);

    const size_t used = static_cast<size_t>(_subMeshCount);
    if (SubIndices.size() > used) SubIndices.resize(used);
    piece.SwapIndices(SubIndices);
    piece.ClearBoneWeightFlag();
    if (SubIndices.size() < used) SubIndices.resize(used);
    for (size_t i = 0; i < used; ++i) {
        SubIndices[i].clear();
        SubIndices[i].reserve(piece.GetIndices(static_cast<int>(i)).capacity());
    }
    _subMeshCount = 0;
}

}  // namespace holdrun::slicing
