#pragma once
// The runner's body, made in code: a skinned, subdivided cucumber with arms, legs and eyes on a
// skeleton whose bones carry the names the runner code looks up. The geometry is built once and
// shared; every body gets its own rig, its own renderers and its own two materials: the fill
// (the skin, drawn by the body, hand and leg meshes) and the cut (the colour of a cut surface).
#include <memory>

#include "content/RunnerRig.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"

namespace holdrun {

class PersScript;
class SkinnedMeshRenderer;

class RunnerBody {
  public:
    // Object names of the body's renderers, children of the body object.
    static constexpr const char* kFillName = "Body";
    static constexpr const char* kHandsName = "Hands";
    static constexpr const char* kLegsName = "Legs";
    static constexpr const char* kFaceName = "Face";

    // Bodies built while this is set can be cut: they carry the `CutterTarget` the blades look
    // for. Off, blades pass through them (`holdrun --no-cuts`).
    static inline bool bladesCutBodies = true;

    // Builds the rig, the four skinned renderers and the runner state machine under `body`
    // (which gets an Animator if it has none), and its obstacle detector. Returns the rig.
    static RunnerRig* Build(GameObject& body, const glm::vec4& bodyColor, const glm::vec4& cutColor);
    // The hands' IK, off until a rope or a plane is taken, and the rope's two hand targets beside
    // the runner's carrier: they ride the path themselves, so a hand stays on the rope as the body
    // moves.
    static void AddHandHolds(PersScript& runner);
    // Recolours a built body: the fill's "_Color", the cut's "_Color" and "_MidColor", and the
    // fill's "_CutColor".
    static void SetColors(GameObject& body, const glm::vec4& bodyColor, const glm::vec4& cutColor);

    // The three runner colours by lane slot (0 left bot, 1 player, 2 right bot) and their cut colours.
    static glm::vec4 LaneColor(int laneSlot);
    static glm::vec4 LaneCutColor(int laneSlot);

    // The shared rest geometry (built on first use).
    static const std::shared_ptr<Mesh>& FillMesh();
    static const std::shared_ptr<Mesh>& HandsMesh();
    static const std::shared_ptr<Mesh>& LegsMesh();
    static const std::shared_ptr<Mesh>& FaceMesh();

    static std::shared_ptr<Material> MakeFillMaterial(const glm::vec4& bodyColor, const glm::vec4& cutColor);
    static std::shared_ptr<Material> MakeCutMaterial(const glm::vec4& cutColor);
};

}  // namespace holdrun
