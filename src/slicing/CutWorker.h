#pragma once
// Where a cut is computed: inline on the main thread, or on a small pool of cutting threads when
// `UseThreads` is set. A job carries only the snapshot, the plane and a request id; its result goes
// to the requesting blade's mailbox, which the blade drains on the main thread in a later tick.
#include <array>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "slicing/CutterMesh.h"
#include "slicing/CutterObject.h"
#include "slicing/CutterPlane.h"
#include "slicing/MeshCut.h"

namespace holdrun {

struct CutResult {
    uint64_t requestId = 0;
    bool success = false;
    bool crashed = false;  // the computation threw: reported as a failed cut
    std::array<slicing::CutterMesh, 2> pieces;
    // The flying piece's outermost points along a fixed set of directions: corners of its convex
    // hull, few enough for its collider to take as they are.
    std::array<std::vector<glm::vec3>, 2> hullPoints;
};

// A blade's two hand-off lists, each appended to by whichever thread computed the cut and moved
// out whole by the blade. Shared with the jobs in flight, so a blade destroyed meanwhile leaves
// them something to post into; a closed mailbox drops what arrives.
class CutMailbox {
  public:
    void Post(CutResult&& result);
    // Moves every result out, cut ones first and failed ones after, each in arrival order.
    void TakeAll(std::vector<CutResult>& cutted, std::vector<CutResult>& failed);
    void Close();
    bool HasResults();

  private:
    std::mutex lock;
    bool closed = false;
    std::vector<CutResult> _cuttedInfoList;
    std::vector<CutResult> _failedCutInfoList;
};

struct CutJob {
    uint64_t requestId = 0;
    slicing::CutterObject snapshot;
    slicing::CutterPlane plane;
    int hullPiece = -1;  // the piece that will fly and needs a collider, if any
    std::shared_ptr<CutMailbox> mailbox;
};

class CutWorker {
  public:
    static inline bool UseThreads = false;

    // Computes at once (inline) or hands the job to the cutting threads.
    void Cut(CutJob&& job);
    // Runs the plane cut and posts the result; on any thread, with that thread's own MeshCut.
    static void CutProc(CutJob& job, slicing::MeshCut& meshCut);
    static void HullPoints(const std::vector<glm::vec3>& vertices, std::vector<glm::vec3>& out);

  private:
    slicing::MeshCut _meshCut;
};

// The cutting threads: started by the first threaded request, stopped and joined when the last
// blade using them goes (a scene load destroys them all), so none runs across a load or past quit.
class ThreadHandler {
  public:
    static constexpr int kMaxThreads = 2;  // a phone has few fast cores; the game needs the others

    static void Acquire();
    static void Release();
    static void EnqueueTask(CutJob&& job);
    static int ThreadCount();

  private:
    struct Pool;
    static Pool& Get();
};

}  // namespace holdrun
