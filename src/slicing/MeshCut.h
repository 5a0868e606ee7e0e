#pragma once
// Splits one triangle mesh by one plane into two closed pieces. Plain arrays only, no engine calls
// besides a log line, so one MeshCut per worker may run on any thread.
#include <array>
#include <string_view>

#include "slicing/CutterMesh.h"
#include "slicing/CutterObject.h"
#include "slicing/CutterPlane.h"
#include "slicing/MeshCutData.h"

namespace holdrun::slicing {

enum class EMeshCutLogLevel { Info, Warning };

class MeshCut {
  public:
    using LogHook = void (*)(EMeshCutLogLevel level, std::string_view tag, std::string_view message);
    static constexpr std::string_view kLogTag = "MeshCut";
    static constexpr std::string_view kMissedMessage =
        "No need cutting, because all verticies are in one side.";

    // Where log lines go; nullptr restores the default, which writes "[MeshCut] message" to stderr.
    static void SetLogHook(LogHook hook);
    // Bad input is reported once per process and kind; tests reset that memory.
    static void ResetReports();

    // Cuts victim by blade. On success pieces[0] is the part on the side the normal points to (left),
    // pieces[1] the rest (right); each has the source's sub-meshes plus one cap sub-mesh last.
    // Returns false, leaving pieces as they were, when the plane misses the mesh or cannot cut; the
    // caller then lets the same blade cut this runner again. Pass the same pieces every time: their
    // buffers are swapped with the working set, so repeated cuts do not allocate.
    bool Cut(const CutterObject& victim, const CutterPlane& blade, std::array<CutterMesh, 2>& pieces);
    bool Cut(const CutterMesh& victimMesh, const CutterPlane& blade, std::array<CutterMesh, 2>& pieces);

    // Cap texture mapping per piece: square when true (the default), radial when false.
    bool LeftNormalizedUV() const { return _leftNormalizedUV; }
    bool RightNormalizedUV() const { return _rightNormalizedUV; }
    void SetLeftNormalizedUV(bool square) { _leftNormalizedUV = square; }
    void SetRightNormalizedUV(bool square) { _rightNormalizedUV = square; }

    // The last cut's working set (crossing points, outline segments), valid until the next cut.
    const MeshCutData& Data() const { return _data; }

  private:
    bool ClassifyVertices(MeshCutData& data);
    void FindCrossings(MeshCutData& data);
    void CutFace(int submesh, const bool sides[3], int index1, int index2, int index3, MeshCutData& data);
    int PointOnEdge(int left, int right, MeshCutData& data);
    void Capping(MeshCutData& data);
    void FillCap(MeshCutData& data);

    bool _leftNormalizedUV = true;
    bool _rightNormalizedUV = true;
    MeshCutData _data;
    CutterMesh _aliasedVictim;
};

}  // namespace holdrun::slicing
