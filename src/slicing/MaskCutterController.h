#pragma once
// A runner's cut mask: a plane that the body's materials clip against (the side its normal points
// to is hidden). It follows a vertical grinder's blade down the body, sits at the cut while a
// crawler grows back and slides down the spine as the legs return; reset, it is far above the body.
// The holder lives inside the body's tree, so a copied body carries its own.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class ObstacleScript;
class ObstacleStateHandler;
class PersScript;
class Renderer;
class Transform;

class MaskCutterController final : public ComponentOf<MaskCutterController> {
  public:
    static constexpr int kChainLength = 5;
    static constexpr float kRegrownBelowHips = 0.1f;  // where a regrowth's mask comes to rest

    // ---- settings (the runner template) ----
    Handle<PersScript> Player;
    Handle<Transform> positionParent;  // the mask holder; its up axis is the clip normal
    Handle<Transform> plane;           // the holder's first child
    glm::vec4 maskColor{1.0f};

    // ---- state ----
    std::array<Handle<Transform>, kChainLength> ActiveBones;  // lowest first
    int currentBoneIndex = -1;
    Handle<Transform> cuttedBone;
    glm::vec3 cutPoint{0.0f};
    bool crowlB = false;
    bool deleteAllAccess = false;
    glm::vec3 maskPlaneNormal{0.0f, 1.0f, 0.0f};
    glm::vec3 maskPlanePosition{0.0f, 1000.0f, 0.0f};
    glm::vec3 CutPlanePosition{0.0f, 1000.0f, 0.0f};  // the lowest point a grinder's blade has reached
    glm::vec3 prevPos{0.0f, 1000.0f, 0.0f};
    Handle<Renderer> currentRenderer;
    Handle<Renderer> left_Hand_SMR;
    Handle<Renderer> right_Hand_SMR;
    std::vector<Handle<Renderer>> accessories_SMRs;
    Handle<Transform> VerticalGrindBladeTransform;
    Handle<ObstacleScript> CurrentGrindObstacle;
    Handle<ObstacleStateHandler> stateHandler;
    bool isInsideObstacle = false;
    bool maskPlacedB = false;  // the holder sits on the body: the plane clips

    void DescribeFields(FieldVisitor& v) override;

    // ---- ticks ----
    void LateUpdate() override;

    // ---- operations ----
    void ResetMask();
    void ApplyPlaneValues();
    void ApplyPlaneValues(const glm::vec3& position, const glm::vec3& normal);
    void SetBones(const std::array<Handle<Transform>, kChainLength>& bones);
    Transform* FindCuttedBone(const glm::vec3& point) const;
    void ApplyPlane(Transform* bone);
    // Puts the holder at `point` with its up axis along `up`, on `bone`.
    void PlaceAt(const glm::vec3& point, const glm::vec3& up, Transform* bone);
    // Slides the holder by `speed` metres along its bone's up axis, onto the chain bone it reaches;
    // moving down, never past the runner's rest point under the hips.
    void MoveMask(float speed, PersScript& runner);
    void SetWorldPos(const glm::vec3& point);
    void FollowGrinder(Transform* blade, ObstacleScript* obstacle, ObstacleStateHandler* handler);
    bool ShouldHideObject(const Transform* bone) const;
    // Hides the accessory markers on the side of the cut the body lost.
    void HideAccessories(PersScript& runner);

  private:
    int ChainIndexOf(const Transform* bone) const;
    int ChainIndexFor(const glm::vec3& point) const;
    void PushTo(Renderer* renderer) const;
};

}  // namespace holdrun
