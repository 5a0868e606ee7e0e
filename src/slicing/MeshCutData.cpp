/*
 * Returns a cut's working set to its starting state for a given mesh and plane. The constructor
 * goes through the same Reset, so a new set and a reused one start from the same empty lists and
 * counters.
 */
#include "slicing/MeshCutData.h"

namespace holdrun::slicing {

MeshCutData::MeshCutData(const CutterMesh& victimMesh, const CutterPlane& blade) {
    Reset(victimMesh, blade);
}

void MeshCutData::Reset(const CutterMesh& victimMesh, const CutterPlane& blade) {
    // Kept as a pointer, so the mesh must outlive the use of this set.
    VictimMesh = &victimMesh;
    Blade = blade;
    LeftSide.ClearAll();
    RightSide.ClearAll();
    LeftSide.SetTargetMesh(&victimMesh);
    RightSide.SetTargetMesh(&victimMesh);
    const size_t count = victimMesh.Vertices.size();
    // An array has to cover every vertex to count: 99 normals for 100 vertices leave this false.
    hasNormals = victimMesh.Normals.size() >= count;
    hasUVs = victimMesh.UVs.size() >= count;
    hasBoneWeights = LeftSide.HasBoneWeights();
    NewVertices.clear();
    NewBoneWeights.clear();
    CapVertpolygon.clear();
    CapBoneWeightpolygon.clear();
    vertexDistance.clear();
    vertexSide.clear();
    edgeKeys.clear();
    edgePoints.clear();
    pointPositions.clear();
    points.clear();
    subMeshIndexCounts.clear();
    triangleClass.clear();
    cutTriangles.clear();
    nextSegment = 0;
    segmentStart.clear();
    segmentEnd.clear();
    segmentLeftForward.clear();
    segmentUsed.clear();
    nodeFirst.clear();
    nodeCursor.clear();
    nodeSegments.clear();
    capPoints.clear();
    capForward.clear();
    capLeftRim.clear();
    capRightRim.clear();
    outlineCount = 0;
    boneSums.clear();
    boneTable.clear();
}

}  // namespace holdrun::slicing
