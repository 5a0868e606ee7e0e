#pragma once
// The working set of one cut. A MeshCut keeps one and clears it per cut instead of freeing it, so a
// cut of the same size as the last one makes no heap allocation.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/BoneWeight.h"
#include "slicing/CutPointWelder.h"
#include "slicing/CutterMesh.h"
#include "slicing/CutterMeshSide.h"
#include "slicing/CutterPlane.h"

namespace holdrun::slicing {

class MeshCutData {
  public:
    MeshCutData() = default;
    MeshCutData(const CutterMesh& victimMesh, const CutterPlane& blade);

    // Starts a new cut: every list is emptied, every buffer kept.
    void Reset(const CutterMesh& victimMesh, const CutterPlane& blade);

    const CutterMesh* VictimMesh = nullptr;
    CutterPlane Blade;
    CutterMeshSide LeftSide;
    CutterMeshSide RightSide;
    // Where the plane crosses triangle edges: two per cut triangle, in triangle order; each pair is one
    // segment of a cut outline.
    std::vector<glm::vec3> NewVertices;
    std::vector<BoneWeight> NewBoneWeights;
    // The cap outline being filled, and its points' bone weights.
    std::vector<glm::vec3> CapVertpolygon;
    std::vector<BoneWeight> CapBoneWeightpolygon;

    // Which source attributes can be read for every vertex; a short array reads as zeros.
    bool hasNormals = false;
    bool hasUVs = false;
    bool hasBoneWeights = false;

    // Per source vertex: its signed distance to the plane and its side (see ESide).
    enum ESide : uint8_t { kRight = 0, kLeft = 1, kUnusable = 4 };
    std::vector<float> vertexDistance;
    std::vector<uint8_t> vertexSide;

    // Crossing points, one per split edge. An edge is keyed by its (left, right) corner pair, so the two
    // triangles that share it get the very same point and the outline closes exactly.
    std::vector<uint64_t> edgeKeys;
    std::vector<int> edgePoints;
    std::vector<CutterMeshSide::Vertex> points;
    std::vector<glm::vec3> pointPositions;  // the same positions, packed for welding

    // Per source sub-mesh: how many indices it gives the left and the right piece.
    std::vector<std::array<size_t, 2>> subMeshIndexCounts;
    // Per source triangle, in sub-mesh order: where it goes.
    enum ETriangleClass : uint8_t { kDropped = 0, kWholeLeft = 1, kWholeRight = 2, kCrossing = 3 };
    std::vector<uint8_t> triangleClass;
    // The crossing triangles, as (sub-mesh, offset of the first index), in the order they are met.
    struct CutTriangle {
        int submesh = 0;
        size_t first = 0;
    };
    std::vector<CutTriangle> cutTriangles;

    // One outline segment per cut triangle: its two crossing points, and whether the left piece's cap
    // runs from the first to the second (the right cap runs the other way).
    size_t nextSegment = 0;
    std::vector<int> segmentStart;
    std::vector<int> segmentEnd;
    std::vector<uint8_t> segmentLeftForward;
    std::vector<uint8_t> segmentUsed;

    // Outline graph over the welded points: the segments at each point, packed per point.
    CutPointWelder welder;
    std::vector<int> nodeFirst;
    std::vector<int> nodeCursor;
    std::vector<int> nodeSegments;

    // The outline being filled: its crossing points, and per fan triangle (point i to point i + 1)
    // whether that step runs the left cap's way.
    std::vector<int> capPoints;
    std::vector<uint8_t> capForward;
    std::vector<CutterMeshSide::Vertex> capLeftRim;
    std::vector<CutterMeshSide::Vertex> capRightRim;
    size_t outlineCount = 0;
    glm::vec3 capAcross{0.0f};
    glm::vec3 capUp{0.0f};

    struct BoneSum {
        int bone = 0;
        int order = 0;
        float weight = 0.0f;
    };
    std::vector<BoneSum> boneSums;
    std::vector<int> boneTable;
};

}  // namespace holdrun::slicing
