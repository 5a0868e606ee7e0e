/*
 * Keeps one clip plane in step with a holder transform that hangs on a chain bone, and writes it
 * to the materials of the body, hands and accessories. Each tick a grinder's blade may pull the
 * holder down, and then the plane is read back from the holder and sent out. PlaceAt and MoveMask
 * move the holder themselves and send the plane at once. ActiveBones must be filled before ticks
 * do anything, and maskPlacedB decides whether they send the plane.
 */
#include "slicing/MaskCutterController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Material.h"
#include "platform/scene/Renderer.h"
#include "runner/PersScript.h"
#include "track/ObstacleScript.h"
#include "track/ObstacleStateHandler.h"

namespace holdrun {
namespace {

constexpr glm::vec3 kFarAway{0.0f, 1000.0f, 0.0f};
const glm::vec3 kUp{0.0f, 1.0f, 0.0f};

// Both vectors must have unit length. The sum (1 + d, cross) points along the half-angle rotation,
// so normalizing it is enough. For opposite vectors that sum shrinks to zero, hence the half turn
// about X, which is right because PlaceAt passes kUp, perpendicular to X.
glm::quat FromTo(const glm::vec3& from, const glm::vec3& to) {
    const float d = glm::dot(from, to);
    if (d < -0.9999f) return glm::angleAxis(glm::pi<float>(), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec3 c = glm::cross(from, to);
    return glm::normalize(glm::quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace

void MaskCutterController::DescribeFields(FieldVisitor& v) {
    v.Reference("Player", Player);
    v.Reference("positionParent", positionParent);
    v.Reference("plane", plane);
    v.Setting("maskColor", maskColor);
    for (Handle<Transform>& b : ActiveBones) v.Reference("ActiveBones", b);
    v.State("currentBoneIndex", currentBoneIndex);
    v.Reference("cuttedBone", cuttedBone);
    v.State("cutPoint", cutPoint);
    v.State("crowlB", crowlB);
    v.State("deleteAllAccess", deleteAllAccess);
    v.State("maskPlaneNormal", maskPlaneNormal);
    v.State("maskPlanePosition", maskPlanePosition);
    v.State("CutPlanePosition", CutPlanePosition);
    v.State("prevPos", prevPos);
    v.Reference("currentRenderer", currentRenderer);
    v.Reference("left_Hand_SMR", left_Hand_SMR);
    v.Reference("right_Hand_SMR", right_Hand_SMR);
    for (Handle<Renderer>& r : accessories_SMRs) v.Reference("accessories_SMRs", r);
    v.Reference("VerticalGrindBladeTransform", VerticalGrindBladeTransform);
    v.Reference("CurrentGrindObstacle", CurrentGrindObstacle);
    v.Reference("stateHandler", stateHandler);
    v.State("isInsideObstacle", isInsideObstacle);
    v.State("maskPlacedB", maskPlacedB);
}

// ---------------------------------------------------------------- ticks

void MaskCutterController::LateUpdate() {
    if (!ActiveBones[0]) return;
    PersScript* runner = Player.Get();
    Transform* blade = VerticalGrindBladeTransform.Get();
    if (blade && runner) {
        const ObstacleStateHandler* handler = stateHandler.Get();
        // Without a handler this is false, so the blade is let go below just as if the runner had
        // passed EndDistance.
        isInsideObstacle = handler && runner->overallDistance < handler->EndDistance;
        // Only ever down while inside: a grinder's blade rising again does not give the body back.
        if (isInsideObstacle && blade->position().y < CutPlanePosition.y) {
            // After ResetMask the stored height is 1000, so the first blade position below that is
            // taken.
            CutPlanePosition = blade->position();
            SetWorldPos(CutPlanePosition);
        }
        const ObstacleScript* obstacle = CurrentGrindObstacle.Get();
        const Transform* holder = positionParent.Get();
        // With the blade at 1.0 the holder must be at 0.9 or higher. Once the blade has risen
        // further above the cut, the haptic is not started again.
        if (obstacle && obstacle->isClosing && isInsideObstacle && holder &&
            holder->position().y >= blade->position().y - 0.1f) {
            runner->StartGrinderHaptic();
        } else if (!isInsideObstacle) {
            runner->StopGrinderHaptic();
            runner->stopToGrindB = false;
            // Dropping the blade makes later ticks skip this block, so the stop calls run once per
            // grinder. The holder stays where the cut left it.
            VerticalGrindBladeTransform = Handle<Transform>();
        }
    }
    // The holder rides on a bone that can move between ticks, so the plane is sent again even when
    // no blade moved it.
    if (maskPlacedB) ApplyPlaneValues();
}

// ---------------------------------------------------------------- operations

void MaskCutterController::ResetMask() {
    maskPlacedB = false;
    currentBoneIndex = -1;
    VerticalGrindBladeTransform = Handle<Transform>();
    CutPlanePosition = prevPos = kFarAway;
    if (Transform* holder = positionParent.Get()) {
        // Kept inside the body, parked far above it: the copy carries it, and nothing is clipped.
        if (const PersScript* runner = Player.Get()) holder->SetParent(runner->transform(), false);
        holder->SetLocalPosition(kFarAway);
        holder->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    if (Transform* p = plane.Get())
        if (auto* r = p->gameObject()->GetComponent<Renderer>())
            for (auto& m : r->sharedMaterials)
                if (m) m->SetColor("_MidColor", maskColor);
    // Passed explicitly because maskPlacedB is now false and LateUpdate would not send it; this
    // also works without a holder.
    ApplyPlaneValues(kFarAway, kUp);
}

void MaskCutterController::ApplyPlaneValues() {
    const Transform* holder = positionParent.Get();
    if (!holder) return;
    ApplyPlaneValues(holder->position(), holder->up());
}

void MaskCutterController::ApplyPlaneValues(const glm::vec3& position, const glm::vec3& normal) {
    // Stored before the pushes, since PushTo reads these two fields.
    maskPlanePosition = position;
    maskPlaneNormal = normal;
    PushTo(currentRenderer.Get());
    PushTo(left_Hand_SMR.Get());
    PushTo(right_Hand_SMR.Get());
    for (const Handle<Renderer>& r : accessories_SMRs) PushTo(r.Get());
}

void MaskCutterController::PushTo(Renderer* renderer) const {
    if (!renderer) return;
    for (const auto& m : renderer->sharedMaterials) {
        if (!m) continue;
        m->SetVector("_PlaneNormal", glm::vec4(maskPlaneNormal, 0.0f));
        m->SetVector("_PlanePosition", glm::vec4(maskPlanePosition, 0.0f));
    }
}

void MaskCutterController::SetBones(const std::array<Handle<Transform>, kChainLength>& bones) {
    ActiveBones = bones;
}

// Searches from the top for the first bone whose origin lies below the point along that bone's own
// up axis. With upright bones at 1.0, 1.2, 1.4, 1.6 and 1.8, a point at 1.5 gives index 2. A point
// below them all gives 0.
int MaskCutterController::ChainIndexFor(const glm::vec3& point) const {
    for (int i = kChainLength - 1; i >= 0; --i) {
        const Transform* b = ActiveBones[static_cast<size_t>(i)].Get();
        if (b && glm::dot(point - b->position(), b->up()) > 0.0f) return i;
    }
    return 0;
}

Transform* MaskCutterController::FindCuttedBone(const glm::vec3& point) const {
    return ActiveBones[static_cast<size_t>(ChainIndexFor(point))].Get();
}

void MaskCutterController::ApplyPlane(Transform* bone) {
    Transform* holder = positionParent.Get();
    if (!holder || !bone) return;
    // Callers set the holder's world position first, so changing parent must not disturb it.
    holder->SetParent(bone, true);
    holder->SetSiblingIndex(bone->childCount() - 1);
    maskPlacedB = true;
}

void MaskCutterController::PlaceAt(const glm::vec3& point, const glm::vec3& up, Transform* bone) {
    Transform* holder = positionParent.Get();
    if (!holder) return;
    holder->SetPosition(point);
    holder->SetRotation(FromTo(kUp, glm::normalize(up)));
    ApplyPlane(bone);
    ApplyPlaneValues();
}

void MaskCutterController::MoveMask(float speed, PersScript& runner) {
    Transform* holder = positionParent.Get();
    if (!holder || !maskPlacedB) return;
    const Transform* bone = holder->parent();
    // The step follows the bone the holder is on now; a new bone is chosen only afterwards and
    // steers the next call.
    glm::vec3 p = holder->position() + (bone ? bone->up() : holder->up()) * speed;
    // A regrowth stops just under the hips, where the whole body shows; a last long frame must
    // not carry the plane past it.
    if (const Transform* hips = runner.spineBones[0].Get(); hips && speed < 0.0f) {
        // With upright hips at 1.0 the rest point is 0.9, so a step that lands at 0.85 is put back
        // to 0.9.
        const glm::vec3 rest = hips->position() - kRegrownBelowHips * hips->up();
        if (glm::dot(p - rest, hips->up()) < 0.0f) p = rest;
    }
    holder->SetPosition(p);
    ApplyPlane(FindCuttedBone(p));
    ApplyPlaneValues();
}

void MaskCutterController::SetWorldPos(const glm::vec3& point) {
    Transform* holder = positionParent.Get();
    const int i = ChainIndexFor(point);
    Transform* bone = ActiveBones[static_cast<size_t>(i)].Get();
    if (!holder || !bone) return;
    // Where the bone's up axis, from the bone, meets the horizontal plane through the point.
    const glm::vec3 axis = bone->up();
    const glm::vec3 from = bone->position();
    // For a bone at height 1.0 with axis (0, 0.8, 0.6) and a point at 1.4, t is 0.5 and the holder
    // lands 0.3 along z. A nearly level axis would make t explode, so the holder then sits on the
    // bone's origin.
    const float t = std::fabs(axis.y) > 1e-4f ? (point.y - from.y) / axis.y : 0.0f;
    holder->SetPosition(from + axis * t);
    // No rotation keeps the clip normal at world up however the bone leans. The plane itself is
    // not sent here; LateUpdate does that.
    holder->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ApplyPlane(bone);
    currentBoneIndex = i;
}

// CutPlanePosition is kept, so a second grinder lowers the mask only once its blade passes below
// the earlier cut, unless ResetMask ran between.
void MaskCutterController::FollowGrinder(Transform* blade, ObstacleScript* obstacle,
                                         ObstacleStateHandler* handler) {
    VerticalGrindBladeTransform = blade;
    CurrentGrindObstacle = obstacle;
    stateHandler = handler;
    isInsideObstacle = true;
}

// A null bone or one outside the chain gives 0, the same as the lowest bone. If a bone fills
// several slots, the highest counts.
int MaskCutterController::ChainIndexOf(const Transform* bone) const {
    int found = 0;
    for (int i = 0; i < kChainLength; ++i)
        if (bone && ActiveBones[static_cast<size_t>(i)].Get() == bone) found = i;
    return found;
}

// The cut bone itself is hidden in both cases: for a cut at index 2, crowlB hides 0 to 2,
// otherwise 2 to 4. An unset cuttedBone counts as index 0, which without crowlB hides everything.
bool MaskCutterController::ShouldHideObject(const Transform* bone) const {
    if (deleteAllAccess) return true;
    const int a = ChainIndexOf(bone);
    const int b = ChainIndexOf(cuttedBone.Get());
    return crowlB ? a <= b : a >= b;
}

// cuttedBone, crowlB and deleteAllAccess must be set before this call. It only switches markers
// off, so showing them again is left to the caller.
void MaskCutterController::HideAccessories(PersScript& runner) {
    for (const Handle<Transform>* marker :
         {&runner.headAccessory, &runner.chestAccessory, &runner.spineAccessory, &runner.waistAccessory}) {
        Transform* m = marker->Get();
        if (!m || !m->parent()) continue;
        if (ShouldHideObject(m->parent())) m->gameObject()->SetActive(false);
    }
}

}  // namespace holdrun
