#pragma once
// The finish staircase of a level that is not a boss level: a chain of steps in rainbow groups,
// each holding a gem, and the podium with the trophy and the elevator at its top. It builds
// itself the first time it is enabled, from a step template (child 0 the step's gem, child 1 where
// the next step starts, a collider on the steps' layer) and a podium template (children
// "Elevator", "Trophy", "TrophyGlow", "PodiumTargetPos", "MagicDust", "Podium",
// "GemRainGenerator").
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/Math.h"

namespace holdrun {

class Material;
class Mesh;
class MeshRenderer;
class PersScript;

class StairsScript final : public ComponentOf<StairsScript> {
  public:
    static inline Handle<StairsScript> stairsScript;

    static constexpr int kStepsCount = 43;
    static constexpr int kStepsInGradient = 6;  // a colour covers this many steps and one more

    // ---- settings ----
    Handle<GameObject> stepGO;
    bool colorRainbow = true;
    std::vector<std::shared_ptr<Material>> rainbowColors;
    std::vector<int> multiplierInts;  // one per rainbow colour
    std::shared_ptr<Mesh> multiplierMesh;
    bool faceLook = false;
    bool raiseSteps = false;
    std::shared_ptr<Material> darkMaterial;
    std::shared_ptr<Material> lightMaterial;
    Handle<MeshRenderer> finishMR;
    Handle<GameObject> trophyPanel;

    // ---- state ----
    glm::vec3 placeForNewStep{0.0f};
    int stepsCount = kStepsCount;
    int stepsInGradient = kStepsInGradient;
    int thisStepInGradient = 0;
    int firstMaterialIndex = 0;
    int secondMaterialIndex = 0;
    Handle<GameObject> thisTrophyPanel;
    Handle<Transform> elevator;
    Handle<Transform> trophyTr;
    Handle<Transform> trophyGlow;
    glm::vec3 podiumRunTargetPos{0.0f};
    std::vector<int> gemsCounts;
    std::vector<Handle<Transform>> steps;  // in climbing order
    bool builtB = false;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void OnEnable() override;

    // ---- ticks ----
    void LateUpdate() override;

    // ---- operations ----
    // Aims the player at the top and frees the podium from the staircase.
    void SetTargetPos(PersScript& player);
    void AnimateStep(GameObject& step);
    void RaiseStep(Transform& step);
    Transform* FirstStep() const;
    Transform* PodiumChild(std::string_view name) const;

  private:
    void Build();
    void UpdateMaterials();
    Routine RaiseStepRoutine(Handle<Transform> step);
};

}  // namespace holdrun
