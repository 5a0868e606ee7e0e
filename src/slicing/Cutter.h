#pragma once
// A cutting blade's side of a cut: it turns a request (cut this runner with this plane) into the
// kept piece, which replaces the runner's body and goes on animating, and the flying piece, then
// deals the blade's injury. A request is applied in a later tick than the one that made it, after
// the runners have moved, whether the plane cut ran inline or on a cutting thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/NotCopied.h"
#include "platform/core/Routine.h"
#include "runner/RunnerRef.h"
#include "slicing/CutWorker.h"

namespace holdrun {

class Collider;
class CutterTarget;
class CutterTrigger;
class GameObject;
class Material;
class Mesh;
class PersScript;
class PlayersParentScript;
class Transform;

enum class CuttedImpulseDirection { DoNotThrow = 0, LocalForward = 1, LocalUpward = 2 };

using CutterCallback = std::function<void(bool success, const std::vector<GameObject*>* cuttedObjects,
                                          const slicing::CutterPlane& plane, const std::string& userdata)>;

// One request, from the moment it is made until it is applied or reported as failed.
struct CutterInfo {
    uint64_t requestId = 0;
    int64_t requestFrame = 0;
    Handle<holdrun::CutterTarget> CutterTarget;
    slicing::CutterPlane CutterPlane;
    std::vector<glm::mat4> bindposes;  // the snapshot's, kept here while the mesh travels
    bool needsScaleAdjust = false;
    CutterCallback callback;
    std::string UserData;
    Handle<PersScript> persScript;  // the body the request was made against
    RunnerRef runner;               // the runner, whatever body it has by the time of the result
    int bodyGeneration = 0;
    Handle<CutterTrigger> cutterTrigger;
    std::array<slicing::CutterMesh, 2> CutterMeshes;
    std::array<std::vector<glm::vec3>, 2> hullPoints;
};

class Cutter final : public ComponentOf<Cutter> {
  public:
    // Metres above a runner's feet a blade's plane may pass and still meet only the legs.
    static constexpr float kLegsReach = 0.6f;

    // ---- settings ----
    int partIndexToSafe = 1;  // 0: the side the plane's normal points to (below the blade), 1: above
    int partIndexToCut = 0;
    bool ignoreSliceSound = false;
    bool needCuttedPart = true;
    CuttedImpulseDirection cuttedImpulseDirection = CuttedImpulseDirection::LocalUpward;
    float impulseVel = 3.0f;
    float cuttedPartLifeTime = 8.0f;  // seconds a flying piece lies about before it is cleared
    bool pushPers = false;
    float pushDistance = 0.0f;
    bool makeDizzy = false;
    bool makeDizzyAfterGrind = false;
    bool deleteAllAccess = false;
    bool makeCrowl = true;
    bool makeCrowlJump = false;
    bool makeHalf = false;
    bool makeHangedInjury = false;
    float crowlDelay = 0.0f;
    bool multipleCutter = false;
    glm::vec3 scriptedBladePSDirection{0.0f};
    Handle<Transform> forceProjectorParent;
    bool _autoDestroyTarget = true;

    // ---- set-up and state ----
    Handle<PlayersParentScript> playersParentScript;
    Handle<Collider> collider;
    glm::vec3 prevPos{0.0f};
    glm::vec3 movementDirection{0.0f};

    Event<const std::vector<GameObject*>&, const slicing::CutterPlane&> OnCutted;
    Event<GameObject*> OnFailed;

    void DescribeFields(FieldVisitor& v) override;

    void Awake() override;
    void Start() override;
    void Initialize();

    // ---- ticks ----
    void LateUpdate() override;

    void OnDestroy() override;

    // ---- operations ----
    // Asks for a cut of target by the plane through `position` facing `normal` (world space).
    // False when nothing was asked (no target, nothing to snapshot).
    bool Cut(CutterTarget& target, CutterTrigger* cutterTrigger, const glm::vec3& position,
             const glm::vec3& normal, PersScript* persScript, CutterCallback callback, std::string userdata);

    // The request's main-thread halves, public for the benchmark.
    // The world plane in the space the target's snapshot is taken in: a skinned body is baked
    // without its mesh object's own scale, so its plane is taken there too.
    static slicing::CutterPlane LocalPlane(const CutterTarget& target, const glm::vec3& position,
                                           const glm::vec3& normal);
    static bool TakeSnapshot(const CutterTarget& target, slicing::CutterObject& out);

    static Transform* SearchBone(std::string_view targetName, Transform* rootBone);

    bool AutoDestroyTarget() const { return _autoDestroyTarget; }
    void SetAutoDestroyTarget(bool value) { _autoDestroyTarget = value; }
    size_t pendingCount() const { return requests.pending.size(); }
    bool resultsWaiting() const { return requests.mailbox && requests.mailbox->HasResults(); }

  private:
    void DrainResults();
    void CreateCuttedObjects(CutterInfo& info);
    void ReportFailed(CutterInfo& info, bool crashed);
    GameObject* CutKeptPart(CutterInfo& info, PersScript& runner,
                            const std::vector<std::shared_ptr<Material>>& mats, std::shared_ptr<Mesh> mesh,
                            glm::vec3& worldCenter);
    GameObject* CutFlyingPart(CutterInfo& info, PersScript* runner,
                              const std::vector<std::shared_ptr<Material>>& mats, std::shared_ptr<Mesh> mesh,
                              int index);
    static std::shared_ptr<Mesh> PieceMesh(const slicing::CutterMesh& piece,
                                           const std::vector<glm::mat4>* bindposes);
    static std::vector<std::shared_ptr<Material>> GetMaterials(const GameObject& meshObject);
    Routine MakeDamages(glm::vec3 worldCenter, Handle<PersScript> persScript);
    Routine CrowlDelayed(RunnerRef runner);
    Routine DestroyAfter(Handle<GameObject> object, float seconds);

    // What is in flight belongs to this blade alone: a copied blade starts with none and a mailbox
    // of its own, so results follow the blade that asked.
    struct Requests {
        std::shared_ptr<CutMailbox> mailbox;
        std::vector<CutterInfo> pending;  // requests in flight, by id
        std::vector<CutResult> _cuttedInfoQueue;
        std::vector<CutResult> _failedCutInfoQueue;
        uint64_t nextRequestId = 1;
        bool usesThreads = false;
    };
    CutWorker _worker;
    NotCopied<Requests> requests;
};

}  // namespace holdrun
