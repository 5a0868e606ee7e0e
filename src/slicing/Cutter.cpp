/*
 * Carries a cut from request to injury. Cut copies the target's mesh and plane into a job, files a
 * CutterInfo under the same id and hands the job to the worker, which answers through a mailbox
 * both sides share. LateUpdate drains that mailbox in a later frame, matches answers to requests
 * by id, and either builds the pieces or reports the failure. Building the kept piece swaps the
 * runner's body for a copy, so code that runs afterwards finds the runner through its RunnerRef or
 * the copy, and bodyGeneration tells stale requests apart. The injury itself waits in a routine
 * until the end of the frame.
 */
#include "slicing/Cutter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "effects/EmojisManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/data/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshFilter.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "runner/PersScript.h"
#include "slicing/CutterTarget.h"
#include "slicing/CutterTrigger.h"
#include "slicing/MaskCutterController.h"
#include "track/PlayersParentScript.h"

namespace holdrun {
namespace {

constexpr std::string_view kTag = "Cutter";

// Moves the mask plane up to y = 100, facing up. GetMaterials calls this on its fresh copies, so a
// piece does not inherit the plane position of the body it was cut from.
void ResetMaterialMask(Material& m) {
    m.SetVector("_PlaneNormal", glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    m.SetVector("_PlanePosition", glm::vec4(0.0f, 100.0f, 0.0f, 0.0f));
}

// The materials of a piece: one per source sub-mesh, then the source's last material for the cap
// (a body's cut colour, which draws past its last sub-mesh).
std::vector<std::shared_ptr<Material>> PieceMaterials(const std::vector<std::shared_ptr<Material>>& mats,
                                                      int sourceSubMeshes) {
    std::vector<std::shared_ptr<Material>> out;
    // Returning early matters: with no materials, both the clamped index and back() below would
    // read an empty vector.
    if (mats.empty()) return out;
    // The index is clamped, so sub-meshes beyond the list reuse the last material. With materials
    // {A, B} and 3 source sub-meshes the result is {A, B, B} plus B for the cap: one more entry
    // than sourceSubMeshes.
    for (int i = 0; i < sourceSubMeshes; ++i)
        out.push_back(mats[static_cast<size_t>(std::min(i, static_cast<int>(mats.size()) - 1))]);
    out.push_back(mats.back());
    return out;
}

// The space a skinned body is baked in: its mesh object's frame without the object's own scale.
glm::mat4 SnapshotToWorld(const Transform& meshTransform) {
    // LocalPlane inverts this matrix, so it must describe the space TakeSnapshot reads its
    // vertices in: the bake's frame for a skinned renderer, the full object matrix for a plain
    // mesh.
    if (const auto* smr = meshTransform.gameObject()->GetComponent<SkinnedMeshRenderer>())
        return smr->bakeToWorld();
    return meshTransform.localToWorldMatrix();
}

}  // namespace

// Requests in flight, the worker and the two events are not described here; settings, references
// and the two motion vectors are.
void Cutter::DescribeFields(FieldVisitor& v) {
    v.Setting("partIndexToSafe", partIndexToSafe);
    v.Setting("partIndexToCut", partIndexToCut);
    v.Setting("ignoreSliceSound", ignoreSliceSound);
    v.Setting("needCuttedPart", needCuttedPart);
    v.Setting("CuttedImpulseDirection", cuttedImpulseDirection);
    v.Setting("impulseVel", impulseVel);
    v.Setting("cuttedPartLifeTime", cuttedPartLifeTime);
    v.Setting("pushPers", pushPers);
    v.Setting("pushDistance", pushDistance);
    v.Setting("makeDizzy", makeDizzy);
    v.Setting("makeDizzyAfterGrind", makeDizzyAfterGrind);
    v.Setting("deleteAllAccess", deleteAllAccess);
    v.Setting("makeCrowl", makeCrowl);
    v.Setting("makeCrowlJump", makeCrowlJump);
    v.Setting("makeHalf", makeHalf);
    v.Setting("makeHangedInjury", makeHangedInjury);
    v.Setting("crowlDelay", crowlDelay);
    v.Setting("multipleCutter", multipleCutter);
    v.Setting("scriptedBladePSDirection", scriptedBladePSDirection);
    v.Reference("forceProjectorParent", forceProjectorParent);
    v.Setting("_autoDestroyTarget", _autoDestroyTarget);
    v.Reference("playersParentScript", playersParentScript);
    v.Reference("collider", collider);
    v.State("prevPos", prevPos);
    v.State("movementDirection", movementDirection);
}

// ---------------------------------------------------------------- set-up

void Cutter::Awake() {
    Initialize();
}

void Cutter::Start() {
    collider = gameObject()->GetComponent<Collider>();
    if (!collider) collider = gameObject()->GetComponentInChildren<Collider>(true);
    playersParentScript = PlayersParentScript::playersParentScript;
    // Seeds the previous position, so the first LateUpdate measures movement from here and not
    // from the world origin.
    prevPos = transform()->position();
}

// Can be called repeatedly: Awake calls it, and so does each Cut, so a request has a mailbox to
// name even if it comes first. An existing mailbox must not be replaced, because jobs under way
// hold the old one and their answers would no longer reach DrainResults.
void Cutter::Initialize() {
    if (!requests.mailbox) requests.mailbox = std::make_shared<CutMailbox>();
}

// ---------------------------------------------------------------- ticks

// Late, so a body is replaced only once every runner has moved this frame.
void Cutter::LateUpdate() {
    const glm::vec3 p = transform()->position();
    // This is the displacement since the last tick, neither normalised nor divided by the frame
    // time, so its length varies with the frame rate.
    movementDirection = p - prevPos;
    prevPos = p;
    DrainResults();
}

// Jobs hold the mailbox by shared pointer, so it can outlive the blade; closing it comes before
// the requests are forgotten. Dropped requests get neither their callback nor OnFailed. The thread
// handler is released only if this blade acquired it, and clearing the flag keeps that to one
// release per acquire.
void Cutter::OnDestroy() {
    Requests& r = requests;
    if (r.mailbox) r.mailbox->Close();
    if (!r.pending.empty())
        Log::Info(kTag, gameObject()->GetName() + ": " + std::to_string(r.pending.size()) +
                            " cut(s) in flight dropped with the blade");
    r.pending.clear();
    if (r.usesThreads) ThreadHandler::Release();
    r.usesThreads = false;
}

// ---------------------------------------------------------------- operations

slicing::CutterPlane Cutter::LocalPlane(const CutterTarget& target, const glm::vec3& position,
                                        const glm::vec3& normal) {
    const Transform* mesh = target.MeshTransform();
    // A target without a mesh transform gets the identity, so its local plane equals the world
    // plane.
    const glm::mat4 toLocal = mesh ? glm::inverse(SnapshotToWorld(*mesh)) : glm::mat4(1.0f);
    const glm::vec3 localPosition = glm::vec3(toLocal * glm::vec4(position, 1.0f));
    // Normals go by the inverse transpose, so a non-uniform scale keeps them perpendicular.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toLocal)));
    // Example: a mesh scaled (2, 1, 1) has toLocal scale (0.5, 1, 1). The world point (4, 0, 0)
    // becomes (2, 0, 0), and the normal (1, 1, 0) is multiplied by (2, 1, 1) to give (2, 1, 0)
    // before normalising. The world plane x + y = 0 is indeed 2x + y = 0 in mesh coordinates.
    const glm::vec3 localNormal = slicing::CutterPlane::SafeNormalize(normalMatrix * normal);
    return slicing::CutterPlane(localPosition, localNormal, position, normal);
}

// Reads scene objects, so it runs on the main thread before the job is handed over. On false, out
// is left untouched.
bool Cutter::TakeSnapshot(const CutterTarget& target, slicing::CutterObject& out) {
    const Transform* meshTr = target.MeshTransform();
    if (!meshTr) return false;
    const GameObject* go = meshTr->gameObject();
    const Mesh* mesh = nullptr;
    Mesh baked;
    std::vector<glm::mat4> bindposes;
    bool plain = false;
    // A MeshFilter wins over a skinned renderer on the same object, but one without a mesh falls
    // through to the skinned branch.
    if (const auto* filter = go->GetComponent<MeshFilter>(); filter && filter->sharedMesh) {
        mesh = filter->sharedMesh.get();
        plain = true;
    } else if (const auto* smr = go->GetComponent<SkinnedMeshRenderer>(); smr && smr->sharedMesh) {
        smr->BakeMesh(baked);
        mesh = &baked;
        // The baked vertices are already in the present pose, so the mesh's original bind matrices
        // no longer fit them. New ones are worked out from where the bones stand now, which lets
        // the kept piece go on being animated by the same skeleton.
        const glm::mat4 meshToWorld = meshTr->localToWorldMatrix();
        const Transform* own = target.transform();
        const glm::vec3 ownScale = own ? own->localScale() : glm::vec3(1.0f);
        // The body's own object carries the target; its mesh object's scale is what the bake leaves out.
        const glm::vec3 scale = meshTr == own ? ownScale : meshTr->localScale();
        bindposes.reserve(smr->bones.size());
        // A missing bone still gets an entry, the identity, because bone weights refer to bones by
        // position in this list; skipping one would shift the bones after it.
        for (const Handle<Transform>& b : smr->bones) {
            const Transform* bone = b.Get();
            bindposes.push_back(
                bone ? slicing::CutterObject::BindposeFor(bone->worldToLocalMatrix(), meshToWorld, scale)
                     : glm::mat4(1.0f));
        }
    }
    if (!mesh) return false;
    std::vector<std::vector<int>> indices(static_cast<size_t>(mesh->subMeshCount()));
    for (int s = 0; s < mesh->subMeshCount(); ++s) {
        const std::vector<uint32_t>& src = mesh->GetIndices(s);
        indices[static_cast<size_t>(s)].assign(src.begin(), src.end());
    }
    slicing::CutterMesh snapshot(mesh->vertices, mesh->normals, mesh->uv, mesh->boneWeights,
                                 std::move(indices));
    out = slicing::CutterObject(std::move(snapshot), std::move(bindposes), go->GetName(), plain);
    return true;
}

// Returning true means the request was queued, not that anything was cut: the outcome comes later
// through the callback and the events. When it returns false, neither is called and the return
// value is the sole answer.
bool Cutter::Cut(CutterTarget& target, CutterTrigger* cutterTrigger, const glm::vec3& position,
                 const glm::vec3& normal, PersScript* persScript, CutterCallback callback,
                 std::string userdata) {
    Initialize();
    CutJob job;
    if (!TakeSnapshot(target, job.snapshot)) {
        Log::Once(ELogLevel::Warning, "Cutter.NoMesh." + target.Name(), kTag,
                  target.gameObject()->GetName() + ": the target has no mesh to cut; nothing is cut");
        return false;
    }
    CutterInfo info;
    info.requestId = requests.nextRequestId++;
    info.requestFrame = Time::frameCount();
    info.CutterTarget = &target;
    info.CutterPlane = LocalPlane(target, position, normal);
    // Copied now because the job, snapshot included, is moved into the worker at the end;
    // CreateCuttedObjects needs these matrices for the kept piece.
    info.bindposes = job.snapshot.Bindposes();
    info.needsScaleAdjust = job.snapshot.NeedsScaleAdjust;
    info.callback = std::move(callback);
    info.UserData = std::move(userdata);
    info.cutterTrigger = cutterTrigger;
    // Without a runner these fields stay empty. The result then yields no kept piece and no
    // injury, just the flying piece if needCuttedPart is set.
    if (persScript) {
        info.persScript = persScript;
        info.runner = persScript;
        info.bodyGeneration = persScript->bodyGeneration;
    }
    job.requestId = info.requestId;
    job.plane = info.CutterPlane;
    // Names the side whose hull points CutFlyingPart will want, or -1 when no piece flies. A
    // non-zero partIndexToCut counts as 1, the same mapping CreateCuttedObjects uses, and the two
    // must stay in step.
    job.hullPiece = needCuttedPart ? (partIndexToCut == 0 ? 0 : 1) : -1;
    job.mailbox = requests.mailbox;
    // The job has to take its id and plane from info before this move empties it.
    requests.pending.push_back(std::move(info));
    // Acquired once, at the blade's first threaded cut, and held until OnDestroy gives it back.
    if (CutWorker::UseThreads && !requests.usesThreads) {
        ThreadHandler::Acquire();
        requests.usesThreads = true;
    }
    _worker.Cut(std::move(job));
    return true;
}

Transform* Cutter::SearchBone(std::string_view targetName, Transform* rootBone) {
    return PersScript::SearchBone(targetName, rootBone);
}

// ---------------------------------------------------------------- application

void Cutter::DrainResults() {
    // Results too young to apply are compacted to the front of their queue and wait for the next
    // tick. Example: with results X, Y, Z where only Y is too young, Y moves to slot 0, kept ends
    // at 1 and the resize drops the rest. A request made in frame 100 is applied in frame 101 at
    // the earliest.
    Requests& q = requests;
    if (!q.mailbox) return;
    q.mailbox->TakeAll(q._cuttedInfoQueue, q._failedCutInfoQueue);
    std::vector<CutterInfo>& pending = q.pending;
    const int64_t frame = Time::frameCount();
    auto take = [&](std::vector<CutResult>& queue, bool cutted) {
        size_t kept = 0;
        for (size_t i = 0; i < queue.size(); ++i) {
            CutResult& r = queue[i];
            auto it = std::find_if(pending.begin(), pending.end(),
                                   [&](const CutterInfo& p) { return p.requestId == r.requestId; });
            // A result with no matching request is dropped, since kept is not advanced.
            if (it == pending.end()) continue;
            // Never in the frame that asked: the runners of that frame have already moved on it.
            if (it->requestFrame >= frame) {
                if (kept != i) queue[kept] = std::move(r);
                ++kept;
                continue;
            }
            // The request is moved out and erased before it is applied, because the callbacks and
            // events run from there may call Cut, which pushes to pending and can invalidate
            // iterators and references into it.
            CutterInfo info = std::move(*it);
            pending.erase(it);
            if (cutted) {
                info.CutterMeshes = std::move(r.pieces);
                info.hullPoints = std::move(r.hullPoints);
                CreateCuttedObjects(info);
            } else {
                ReportFailed(info, r.crashed);
            }
        }
        queue.resize(kept);
    };
    if (!q._cuttedInfoQueue.empty()) take(q._cuttedInfoQueue, true);
    if (!q._failedCutInfoQueue.empty()) take(q._failedCutInfoQueue, false);
}

// Covers three outcomes: a crashed computation and an unusable plane, which are logged, and a
// plain miss, which is not. The leg injury needs a usable plane strictly below the runner's height
// plus kLegsReach: with the feet at y = 1.0, a plane at 1.5 takes the legs and one at 1.6 does
// not. The trigger is forgotten on the body the request was made against, while the injury goes to
// the body the runner has now.
void Cutter::ReportFailed(CutterInfo& info, bool crashed) {
    CutterTarget* target = info.CutterTarget.Get();
    if (crashed)
        Log::Warning(kTag, gameObject()->GetName() + ": the cut of " +
                               (target ? target->Name() : "a target") +
                               " failed while computing; the body stays whole");
    else if (!info.CutterPlane.IsUsable())
        Log::Warning(kTag, gameObject()->GetName() + ": the blade's plane is not finite; nothing is cut");
    // The plane missed: this blade may try again on a later contact.
    if (PersScript* p = info.persScript.Get()) {
        auto& list = p->alreadyCuttedBy;
        list.erase(std::remove(list.begin(), list.end(), info.cutterTrigger), list.end());
    }
    // A blade low enough to pass under the trunk still takes the legs it met: the runner crawls
    // as if the body had been cut, or a low bar would cost nothing.
    if (PersScript* now = info.runner.Get();
        now && !crashed && makeCrowl && info.CutterPlane.IsUsable() && !now->injuredB &&
        info.CutterPlane.WorldPosition().y < now->transform()->position().y + kLegsReach)
        StartRoutine(MakeDamages(info.CutterPlane.WorldPosition(), Handle<PersScript>(now)));
    // On failure the piece list is null, so a callback must check success before reading it.
    // OnFailed likewise passes null if the target has gone meanwhile.
    if (info.callback) info.callback(false, nullptr, info.CutterPlane, info.UserData);
    OnFailed.Invoke(target ? target->gameObject() : nullptr);
}

void Cutter::CreateCuttedObjects(CutterInfo& info) {
    // A runner whose body another cut has replaced meanwhile: cutting the old body again would make
    // a second copy with a second controller.
    const PersScript* now = info.runner.Get();
    // Example: two blades ask while the body is at generation 3. The first result replaces it with
    // a copy at generation 4; the second request still says 3 and is dropped here.
    if (now && now->bodyGeneration != info.bodyGeneration) {
        Log::Info(kTag,
                  gameObject()->GetName() + ": a cut dropped, the runner's body was replaced before it");
        return;
    }
    CutterTarget* target = info.CutterTarget.Get();
    PersScript* runner = info.persScript.Get();
    if (!target || !target->MeshTransform() || (info.runner && !runner)) {
        Log::Info(kTag, gameObject()->GetName() + ": a cut dropped, its target is gone");
        return;
    }
    // A runner already injured is cut again only by a blade with multipleCutter. Like the two
    // drops above, this leaves without calling the callback or an event.
    if (runner && runner->injuredB && !multipleCutter) return;
    const GameObject* meshObject = target->MeshTransform()->gameObject();
    std::vector<std::shared_ptr<Material>> mats = GetMaterials(*meshObject);
    std::vector<GameObject*> pieces;
    // Zero picks side 0 and other values pick side 1, so a setting out of range cannot index past
    // the two pieces.
    slicing::CutterMesh& kept = info.CutterMeshes[static_cast<size_t>(partIndexToSafe == 0 ? 0 : 1)];
    slicing::CutterMesh& flying = info.CutterMeshes[static_cast<size_t>(partIndexToCut == 0 ? 0 : 1)];
    glm::vec3 center(0.0f);
    if (runner) {
        // The kept piece gets bind matrices because a skeleton will drive it; the flying piece
        // below gets none and becomes a rigid mesh.
        pieces.push_back(CutKeptPart(info, *runner, mats, PieceMesh(kept, &info.bindposes), center));
    }
    // Must happen in this same frame: it still reads the old body's mesh transform and legs, which
    // CutKeptPart has deactivated and marked for destruction at the frame's end.
    if (needCuttedPart)
        pieces.push_back(CutFlyingPart(info, runner, mats, PieceMesh(flying, nullptr), partIndexToCut));
    target->Cutted(pieces);
    OnCutted.Invoke(pieces, info.CutterPlane);
    if (info.callback) info.callback(true, &pieces, info.CutterPlane, info.UserData);
    // The runner is looked up again because the runner pointer now names the old body, while the
    // injury belongs to the copy.
    if (runner) StartRoutine(MakeDamages(center, Handle<PersScript>(info.runner.Get())));
}

// Copies the materials, so changing a piece's mask leaves the source's materials alone. An empty
// slot gets a default material instead of being skipped, which keeps materials aligned with
// sub-meshes.
std::vector<std::shared_ptr<Material>> Cutter::GetMaterials(const GameObject& meshObject) {
    std::vector<std::shared_ptr<Material>> out;
    if (const auto* r = meshObject.GetComponent<Renderer>())
        for (const auto& m : r->sharedMaterials) {
            auto copy = m ? std::make_shared<Material>(*m) : std::make_shared<Material>("Holdrun/Lit");
            ResetMaterialMask(*copy);
            out.push_back(std::move(copy));
        }
    return out;
}

std::shared_ptr<Mesh> Cutter::PieceMesh(const slicing::CutterMesh& piece,
                                        const std::vector<glm::mat4>* bindposes) {
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Split Mesh";
    mesh->vertices = piece.Vertices;
    mesh->normals = piece.Normals;
    mesh->uv = piece.UVs;
    // Weights and bind matrices go in together or not at all. If the weight count does not match
    // the vertex count, the mesh is left unskinned.
    if (bindposes && piece.BoneWeights.size() == piece.Vertices.size()) {
        mesh->boneWeights = piece.BoneWeights;
        mesh->bindposes = *bindposes;
    }
    mesh->SetSubMeshCount(piece.SubMeshCount());
    for (int s = 0; s < piece.SubMeshCount(); ++s) {
        const std::vector<int>& src = piece.GetIndices(s);
        mesh->SetIndices(std::vector<uint32_t>(src.begin(), src.end()), s);
    }
    // The vertices were assigned directly, so the bounds must be worked out from them here.
    mesh->RecalculateBounds();
    return mesh;
}

// Replaces the runner's body with a copy wearing the cut mesh, and reports the cut's centre in
// world space through worldCenter. It returns the object that draws the mesh, not the body's root,
// except when the copy has no fill renderer.
GameObject* Cutter::CutKeptPart(CutterInfo& info, PersScript& runner,
                                const std::vector<std::shared_ptr<Material>>& mats,
                                std::shared_ptr<Mesh> mesh, glm::vec3& worldCenter) {
    Engine& e = Engine::Get();
    GameObject* body = runner.gameObject();
    Transform* carrier = runner.carrier();
    runner.isClone = true;
    // The copy keeps the body's components, skeleton and animator state, with every handle inside
    // the tree pointing into the copy; it ticks where the body ticked.
    GameObject* copyGo = e.Instantiate(*body, carrier);
    e.TakeTickPlaces(*copyGo, *body);
    // Gone at the end of this frame, whatever becomes of this blade meanwhile.
    body->SetActive(false);
    e.Destroy(body);
    PersScript* copy = copyGo->GetComponent<PersScript>();
    // The new number is what makes CreateCuttedObjects drop requests still in flight against the
    // old body.
    copy->bodyGeneration = runner.bodyGeneration + 1;
    copy->SetAllBones();
    CutterTarget* target = copyGo->GetComponent<CutterTarget>();
    Transform* fillTr = target ? target->MeshTransform() : nullptr;
    auto* smr = fillTr ? fillTr->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (!smr) {
        Log::Warning(kTag,
                     body->GetName() + ": the copied body has no fill renderer; the cut shows no piece");
        return copyGo;
    }
    const glm::mat4 bakeToWorld = smr->bakeToWorld();
    smr->sharedMesh = mesh;
    // The last sub-mesh is the cap, so a mesh with 3 sub-meshes has 2 source ones and receives 3
    // materials.
    smr->sharedMaterials = PieceMaterials(mats, mesh->subMeshCount() - 1);
    fillTr->gameObject()->SetLayer(Layers::RunnerBody(carrier->GetSiblingIndex()));
    copy->fill_SMR = smr;
    copy->ResetCutterTarget();

    // The cut centre: the mean of the cap's corners, each corner once.
    glm::vec3 sum(0.0f);
    int count = 0;
    if (mesh->subMeshCount() > 0) {
        const std::vector<uint32_t>& cap = mesh->GetIndices(mesh->subMeshCount() - 1);
        std::vector<glm::vec3> seen;
        seen.reserve(cap.size());
        // Triangles share corners, and counting a corner once per triangle would pull the mean
        // toward the most shared one. A fan over corners at x = 0, 1, 2, 3, 4 lists nine indices
        // averaging about 1.67, while the five distinct corners average 2. Corners match by exact
        // equality, and the linear search makes the cost grow with the square of their number.
        for (uint32_t i : cap) {
            const glm::vec3& p = mesh->vertices[i];
            if (std::find(seen.begin(), seen.end(), p) != seen.end()) continue;
            seen.push_back(p);
            sum += p;
            ++count;
        }
    }
    // An empty cap leaves sum at zero, so the centre falls back to the origin of the bake's frame
    // and nothing is divided by zero.
    worldCenter = glm::vec3(bakeToWorld * glm::vec4(count > 0 ? sum / static_cast<float>(count) : sum, 1.0f));
    copy->cutCenter = worldCenter;
    copy->JustCutted = true;
    copy->halfB = makeHalf;

    // The order counts: the mask receives the copy's renderer and bones before it is asked for the
    // cut bone, and its flags before HideAccessories runs.
    if (MaskCutterController* mask = copy->maskCutter.Get()) {
        mask->currentRenderer = smr;
        mask->ResetMask();
        mask->SetBones(copy->spineBones);
        mask->cutPoint = worldCenter;
        mask->cuttedBone = mask->FindCuttedBone(worldCenter);
        mask->deleteAllAccess = deleteAllAccess;
        mask->crowlB = makeCrowl;
        copy->cuttedBone = mask->cuttedBone;
        mask->HideAccessories(*copy);
        if (makeCrowl && copy->gradualRegeneration) {
            glm::vec3 up = info.CutterPlane.WorldNormal();
            // Despite its name, the vector ends up level or pointing down: a normal of (0, 1, 0)
            // is flipped to (0, -1, 0), and (0, -1, 0) stays. The mask is thus placed the same way
            // whichever side the blade's normal faced.
            if (glm::dot(up, glm::vec3(0.0f, -1.0f, 0.0f)) < 0.0f) up = -up;
            mask->PlaceAt(worldCenter, up, mask->cuttedBone.Get());
            copy->maskPlaneTr = mask->positionParent;
            copy->StartMaskRegeneration();
        }
    }

    // Limbs: the hands go with a dizzying blade, the legs with a crawl or a dripping wound.
    if (Transform* hands = copyGo->transform()->Find("Hands")) hands->gameObject()->SetActive(!makeDizzy);
    if (Transform* legs = copyGo->transform()->Find("Legs"))
        legs->gameObject()->SetActive(!(makeCrowl || makeHangedInjury));
    // Worn shoes would hang in the air under a body that lost its legs: they fly off instead.
    if (makeCrowl || makeHalf || makeHangedInjury || copy->swimB) copy->SwitchShoesOff(true, 5.0f);
    copy->superIdleB = false;
    if (pushPers) copy->ChangeDistanceImmediately(pushDistance, true);
    return fillTr->gameObject();
}

GameObject* Cutter::CutFlyingPart(CutterInfo& info, PersScript* runner,
                                  const std::vector<std::shared_ptr<Material>>& mats,
                                  std::shared_ptr<Mesh> mesh, int index) {
    Engine& e = Engine::Get();
    const CutterTarget* target = info.CutterTarget.Get();
    const Transform* meshTr = target->MeshTransform();
    GameObject* root = e.CreateGameObject("[Cutterd]" + target->Name() + std::to_string(index));
    const glm::vec3 own = meshTr->localScale();
    const glm::vec3 lossy = meshTr->lossyScale();
    // Dividing the world scale by the object's own leaves the scale of its parents, which the bake
    // has not applied to the vertices: lossy 2 with own 0.5 gives 4. An axis with zero own scale
    // uses 1 to avoid the division.
    const glm::vec3 bakeScale(own.x != 0.0f ? lossy.x / own.x : 1.0f, own.y != 0.0f ? lossy.y / own.y : 1.0f,
                              own.z != 0.0f ? lossy.z / own.z : 1.0f);
    root->transform()->SetPositionAndRotation(meshTr->position(), meshTr->rotation());
    root->transform()->SetLocalScale(info.needsScaleAdjust ? lossy : bakeScale);
    root->SetLayer(Layers::kDebris);
    auto* hull = root->AddComponent<MeshCollider>();
    auto hullMesh = std::make_shared<Mesh>();
    hullMesh->name = "Split Hull";
    hullMesh->vertices = std::move(info.hullPoints[static_cast<size_t>(index == 0 ? 0 : 1)]);
    // A solid hull needs at least four points; with fewer, the collider takes the piece's own
    // mesh.
    hull->sharedMesh = hullMesh->vertices.size() >= 4 ? hullMesh : mesh;
    hull->convex = true;
    auto* rb = root->AddComponent<Rigidbody>();
    // Rolling damped, so a round piece comes to rest instead of rolling down the track.
    rb->drag = 0.3f;
    rb->angularDrag = 1.5f;
    const Transform* blade = transform();
    if (cuttedImpulseDirection == CuttedImpulseDirection::LocalUpward)
        rb->SetVelocity(blade->up() * impulseVel);
    else if (cuttedImpulseDirection == CuttedImpulseDirection::LocalForward)
        rb->SetVelocity(blade->forward() * impulseVel);
    // The spin turns about the axis square to the blade's up and forward directions. It applies
    // even with DoNotThrow, which merely leaves the linear velocity unset, and does not depend on
    // impulseVel.
    rb->SetAngularVelocity(glm::cross(blade->up(), blade->forward()) * 40.0f);
    GameObject* fill = e.CreateGameObject("Fill " + std::to_string(index), root->transform());
    fill->SetLayer(Layers::kDebris);
    fill->AddComponent<MeshFilter>()->sharedMesh = mesh;
    fill->AddComponent<MeshRenderer>()->sharedMaterials = PieceMaterials(mats, mesh->subMeshCount() - 1);
    // The legs the kept piece no longer shows go with the flying piece, as they were drawn.
    const Transform* legsTr = runner ? runner->transform()->Find("Legs") : nullptr;
    const auto* legs = legsTr ? legsTr->gameObject()->GetComponent<SkinnedMeshRenderer>() : nullptr;
    if (legs && legs->sharedMesh && (makeCrowl || makeHangedInjury)) {
        // The legs are frozen in their present pose as a plain mesh; weights and bind matrices are
        // cleared because no skeleton comes with the debris.
        auto baked = std::make_shared<Mesh>();
        legs->BakeMesh(*baked);
        baked->boneWeights.clear();
        baked->bindposes.clear();
        baked->name = "Split Legs";
        GameObject* legsGo = e.CreateGameObject("Legs", root->transform());
        legsGo->SetLayer(Layers::kDebris);
        legsGo->transform()->SetPositionAndRotation(legsTr->position(), legsTr->rotation());
        legsGo->AddComponent<MeshFilter>()->sharedMesh = std::move(baked);
        legsGo->AddComponent<MeshRenderer>()->sharedMaterials = GetMaterials(*legsTr->gameObject());
    }
    StartRoutine(DestroyAfter(Handle<GameObject>(root), cuttedPartLifeTime));
    // The track is a path with no collider of its own: the piece lands on a patch of floor laid
    // where the runner stands, which goes with it. Only pieces meet that floor: a runner cut in
    // the air would stand on it instead of landing on the road.
    if (const Transform* carrier = runner ? runner->carrier() : nullptr) {
        // The third argument is true for layers to be ignored, so the loop leaves debris as the
        // one layer that meets this floor. Repeating it for a later piece sets the same values
        // again.
        for (int layer = 0; layer < Layers::kCount; ++layer)
            Physics::IgnoreLayerCollision(Layers::kPieceFloor, layer, layer != Layers::kDebris);
        GameObject* floor = e.CreateGameObject("Cutted Part Floor");
        floor->SetLayer(Layers::kPieceFloor);
        // The box is 0.1 thick and centred 0.05 below the carrier, so its top lies level with the
        // carrier's position. It reaches 2 units to each side.
        floor->transform()->SetPositionAndRotation(carrier->position() - carrier->up() * 0.05f,
                                                   carrier->rotation());
        floor->AddComponent<BoxCollider>()->size = {4.0f, 0.1f, 4.0f};
        StartRoutine(DestroyAfter(Handle<GameObject>(floor), cuttedPartLifeTime));
    }
    return fill;
}

// Takes a handle rather than a pointer, since the object may be destroyed by something else during
// the wait.
Routine Cutter::DestroyAfter(Handle<GameObject> object, float seconds) {
    co_await WaitForSeconds(seconds);
    if (GameObject* go = object.Get()) Engine::Get().Destroy(go);
}

// Parameters are taken by value because the routine outlives the call that started it. After the
// wait the handle is checked again, and a body that is gone gets no injury. ReportFailed also
// starts this routine, passing the plane's position in place of a cap centre.
Routine Cutter::MakeDamages(glm::vec3 worldCenter, Handle<PersScript> persScript) {
    co_await WaitForEndOfFrame();
    PersScript* p = persScript.Get();
    if (!p) co_return;
    EmojisManager::ObstacleHit.Invoke(p);
    if (makeCrowl) {
        // The delayed crawl gets a RunnerRef because another cut may swap the body during the
        // wait. The trail below is set now in both cases, without waiting for the crawl.
        if (crowlDelay > 0.0f)
            StartRoutine(CrowlDelayed(RunnerRef(p)));
        else
            p->Crowl(makeCrowlJump);
        p->SetCuttedTrail(worldCenter, true);
    }
    if (makeDizzy) p->Dizzy(false);
    if (makeDizzyAfterGrind) {
        p->Dizzy(false);
        p->StopToGrind(transform());
    }
    if (makeHalf) p->Half();
    if (makeHangedInjury) p->HangedInjury(worldCenter);
    if (!ignoreSliceSound) {
        if (needCuttedPart)
            p->PlaySliceSound();
        else
            p->PlaySquashSound();
    }
}

Routine Cutter::CrowlDelayed(RunnerRef runner) {
    co_await WaitForSeconds(crowlDelay);
    // The body may have been replaced meanwhile: the runner is whoever is under the carrier now.
    if (PersScript* p = runner.Get()) p->Crowl(crowlDelay, makeCrowlJump, true);
}

}  // namespace holdrun
