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

class SkinnedMeshRenderer;

class RunnerBody {
  public:
    // Object names of the body's renderers, children of the body object.
    static constexpr const char* kFillName = "Body";
    static constexpr const char* kHandsName = "Hands";
    static constexpr const char* kLegsName = "Legs";
    static constexpr const char* kFaceName = "Face";

    // Bodies built while this is set are tagged for the blades ("Cucumber" on the obstacle
    // detector). Off until hurt runners also get back up (the revive wait), since until then a
    // cut runner would crawl for the rest of the race; tests and `--cuts` switch it on.
    static inline bool bladesCutBodies = false;

    // Builds the rig, the four skinned renderers and the runner state machine under `body`
    // (which gets an Animator if it has none), and its obstacle detector. Returns the rig.
    static RunnerRig* Build(GameObject& body, const glm::vec4& bodyColor, const glm::vec4& cutColor);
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
