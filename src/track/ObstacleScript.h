#pragma once
// An obstacle on the track: its settings, its phase flags (animated by its clips) and where it
// lies. Its settings from the track file are the ObstacleSettings it derives from; the phase
// logic that starts its clips comes with the obstacle model.
#include <vector>

#include "platform/core/Component.h"
#include "track/ObstacleSettings.h"

namespace holdrun {

class CameraSetter;
class ClipPlayer;
class AudioSource;
class GameObject;
class Transform;

enum class EObstacleHitType { Undefined = 0, FromBehind = 1, Frontal = 2 };
enum class EObstacleCuttingType { Undefined = 0, Horizontal = 1, HorizontalBendSafe = 2, Vertical = 3 };

class ObstacleScript final : public ComponentOf<ObstacleScript>, public ObstacleSettings {
  public:
    // Settings.
    EObstacleCuttingType CuttingType = EObstacleCuttingType::Undefined;
    float checkerDeviation = 0.0f;
    Handle<Transform> checkersParent;
    Handle<ClipPlayer> animation;                // the main looping clip; its own player when not set
    std::vector<Handle<ClipPlayer>> animations;  // further clips started with the same phase rules
    float animationOffset = 0.0f;
    float animationSpeed = 0.0f;  // 0 means 1
    bool chainSaw = false;
    Handle<Component> rakerScript;

    // State.
    Handle<CameraSetter> cameraSetter;
    Handle<AudioSource> audioSource;
    float thisAnimationOffset = 0.0f;
    float overallObstacleDistance = 0.0f;
    bool isClosing = false, closed = false, isOpening = false, opened = false, isCharging = false,
         charged = false;
    float animationLength = 0.0f;
    float calculatedAnimationStartTime = 0.0f;
    float squeezeRatio = 0.0f;
    bool mayActivate = true;
    bool stopped = false;

    void DescribeFields(FieldVisitor& v) override {
        v.Setting("kind", kind);
        v.Setting("endOffset", endOffset);
        v.Setting("closeDistance", closeDistance);
        v.Setting("screamStartOffset", screamStartOffset);
        v.Setting("screamEndOffset", screamEndOffset);
        v.Setting("cutDistance", cutDistance);
        v.Setting("nonCutDistance", nonCutDistance);
        v.Setting("sideCutCorrector", sideCutCorrector);
        v.Setting("changeBendSettings", changeBendSettings);
        v.Setting("newBendMultiplier", newBendMultiplier);
        v.Setting("checkerDeviation", checkerDeviation);
        v.Reference("checkersParent", checkersParent);
        v.Reference("animation", animation);
        v.Reference("animations", animations);
        v.Setting("animationOffset", animationOffset);
        v.Setting("animationSpeed", animationSpeed);
        v.Setting("chainSaw", chainSaw);
        v.Reference("rakerScript", rakerScript);
        v.Reference("cameraSetter", cameraSetter);
        v.Reference("audioSource", audioSource);
        v.State("thisAnimationOffset", thisAnimationOffset);
        v.State("overallObstacleDistance", overallObstacleDistance);
        v.State("isClosing", isClosing);
        v.State("closed", closed);
        v.State("isOpening", isOpening);
        v.State("opened", opened);
        v.State("isCharging", isCharging);
        v.State("charged", charged);
        v.State("animationLength", animationLength);
        v.State("calculatedAnimationStartTime", calculatedAnimationStartTime);
        v.State("squeezeRatio", squeezeRatio);
        v.State("mayActivate", mayActivate);
        v.State("stopped", stopped);
    }

    void StopObstacle() { stopped = true; }
};

}  // namespace holdrun
