/*
 * Builds one piece of a cut mesh by appending unshared triangles to lists whose length is mere
 * room, while separate counters say how much is in use. SetTargetMesh chooses the source and the
 * attributes to copy, AddSubMesh opens index lists, and the triangle methods fill both kinds of
 * list. MoveInto trims the lists to the counters and swaps them into the finished piece.
 */
#include "slicing/CutterMeshSide.h"

#include <algorithm>

namespace holdrun::slicing {
namespace {

// Room grows by doubling, so a piece built by single triangles still appends in amortised constant time.
template <typename T>
void GrowTo(std::vector<T>& list, size_t needed) {
    // Never shortens: a longer list keeps its stale tail, which the counters keep out of use.
    if (list.size() >= needed) return;
    // With capacity 12 and 15 needed, this reserves 24 and the length becomes 15, so the next
    // triangle (18) fits without reallocating.
    if (list.capacity() < needed) list.reserve(std::max(needed, 2 * list.capacity()));
    list.resize(needed);
}

}  // namespace

// The mesh is not owned and must outlive its use here. The copy flags are worked out once from its
// array sizes, so call this again if those arrays change.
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
    // Checks the length of every vertex list, whereas appending tests Vertices alone. Call it
    // after SetTargetMesh, since the bone weight list grows only when that has turned weights on.
    GrowVertices(vertexCount);
}

void CutterMeshSide::AddSubMesh(size_t expectedIndices) {
    const size_t slot = static_cast<size_t>(_subMeshCount);
    if (slot >= SubIndices.size()) SubIndices.emplace_back();
    if (slot >= _subIndexCounts.size()) _subIndexCounts.push_back(0);
    // ClearAll leaves old counts behind, so a reused slot has to start from zero here.
    _subIndexCounts[slot] = 0;
    GrowTo(SubIndices[slot], expectedIndices);
    ++_subMeshCount;
}

void CutterMeshSide::AddTriangle(int p1, int p2, int p3, int submesh) {
    if (!_targetMesh || submesh < 0 || submesh >= _subMeshCount) return;
    const size_t count = _targetMesh->Vertices.size();
    const int corners[3] = {p1, p2, p3};
    // Negative indices wrap to huge values, so one comparison rejects both ends.
    for (int c : corners) {
        if (static_cast<size_t>(c) >= count) return;
    }
    CopyTriangles(corners, 1, submesh);
}

// One attribute at a time, so each loop reads one source array and writes one list straight through.
void CutterMeshSide::CopyTriangles(const int* corners, size_t count, int submesh) {
    // Nothing is checked from here on: the target must be set, the sub-mesh open and every corner
    // inside the source vertices.
    const CutterMesh& mesh = *_targetMesh;
    const size_t n = 3 * count;
    const size_t b = _vertexCount;
    _vertexCount = b + n;
    if (_vertexCount > Vertices.size()) GrowVertices(_vertexCount);
    const size_t s = static_cast<size_t>(submesh);
    const size_t at = _subIndexCounts[s];
    _subIndexCounts[s] = at + n;
    if (at + n > SubIndices[s].size()) GrowIndices(SubIndices[s], at + n);

    // Data pointers are taken after both growth steps, because a reallocation would leave earlier
    // ones dangling.
    const glm::vec3* sourceVertices = mesh.Vertices.data();
    glm::vec3* vertices = Vertices.data() + b;
    for (size_t k = 0; k < n; ++k) vertices[k] = sourceVertices[corners[k]];
    glm::vec3* normals = Normals.data() + b;
    if (_copyNormals) {
        const glm::vec3* sourceNormals = mesh.Normals.data();
        for (size_t k = 0; k < n; ++k) normals[k] = sourceNormals[corners[k]];
    } else {
        // The room may hold values of an earlier piece, so a missing attribute has to be
        // overwritten.
        std::fill(normals, normals + n, glm::vec3(0.0f));
    }
    glm::vec2* uvs = UVs.data() + b;
    if (_copyUVs) {
        const glm::vec2* sourceUVs = mesh.UVs.data();
        for (size_t k = 0; k < n; ++k) uvs[k] = sourceUVs[corners[k]];
    } else {
        std::fill(uvs, uvs + n, glm::vec2(0.0f));
    }
    if (_copyBoneWeights) {
        const BoneWeight* sourceWeights = mesh.BoneWeights.data();
        BoneWeight* weights = BoneWeights.data() + b;
        for (size_t k = 0; k < n; ++k) weights[k] = sourceWeights[corners[k]];
    }
    int* triangles = Triangles.data() + b;
    int* subIndices = SubIndices[s].data() + at;
    for (size_t k = 0; k < n; ++k) {
        // With 6 vertices present and two triangles added, b is 6 and both lists receive 6 to 11.
        triangles[k] = static_cast<int>(b + k);
        subIndices[k] = static_cast<int>(b + k);
    }
}

void CutterMeshSide::AddTriangle(const std::array<glm::vec3, 3>& points3,
                                 const std::array<glm::vec3, 3>& normals3,
                                 const std::array<glm::vec2, 3>& uvs3,
                                 const std::array<BoneWeight, 3>& boneWeights3, const glm::vec3& faceNormal,
                                 int submesh) {
    // Points (0,0,0), (1,0,0), (0,1,0) give c = (0,0,1); a faceNormal of (0,0,-1) makes the dot
    // product -1, so the corners are stored as 2, 1, 0.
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

// Buffers trade places, so both sides keep their capacity for the next cut.
void CutterMeshSide::SwapWith(CutterMesh& piece) {
    Vertices.swap(piece.Vertices);
    Normals.swap(piece.Normals);
    UVs.swap(piece.UVs);
    Triangles.swap(piece.Triangles);
    BoneWeights.swap(piece.BoneWeights);
    // The piece takes its sub-mesh count from the number of lists it receives, which is why
    // MoveInto drops the spare ones first.
    piece.SwapIndices(SubIndices);
    piece.ClearBoneWeightFlag();
    _vertexCount = 0;
    _subMeshCount = 0;
}

void CutterMeshSide::TakeFrom(CutterMesh& piece) {
    // Use this before building: both counters go back to zero and anything already added leaves
    // untrimmed.
    SwapWith(piece);
}

void CutterMeshSide::MoveInto(CutterMesh& piece) {
    // The counters do not travel with the piece, so each list's length must be exact before the
    // swap.
    Vertices.resize(_vertexCount);
    Normals.resize(_vertexCount);
    UVs.resize(_vertexCount);
    Triangles.resize(_vertexCount);
    BoneWeights.resize(_copyBoneWeights ? _vertexCount : 0);
    const size_t used = static_cast<size_t>(_subMeshCount);
    // Surplus lists are freed only when a body has fewer sub-meshes than the last one cut.
    if (SubIndices.size() > used) SubIndices.resize(used);
    for (size_t s = 0; s < used; ++s) SubIndices[s].resize(_subIndexCounts[s]);
    SwapWith(piece);
}

}  // namespace holdrun::slicing
