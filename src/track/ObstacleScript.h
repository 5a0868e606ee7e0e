#pragma once
// An obstacle on the track: it starts its looping clips in its phase and at the level's speed,
// and carries the distances and phase flags that runners, blades and the camera read.
#include <vector>

#include "platform/core/Component.h"
#include "track/ObstacleSettings.h"

namespace holdrun {

class AudioSource;
class CameraSetter;
class ClipPlayer;

// What a rake obstacle's driver offers its clip events; the rake kind implements it.
class IRakeDriver {
  public:
    virtual ~IRakeDriver() = default;
    virtual void StartWorking() = 0;
    virtual void EndWorking() = 0;
};

// The designer's values are the ObstacleScriptSettings it derives from.
class ObstacleScript final : public ComponentOf<ObstacleScript>, public ObstacleScriptSettings {
  public:
    // Settings and references, in the order a designer reads them.
    Handle<CameraSetter> cameraSetter;  // the marker above, found at enable
    std::vector<bool> isNotSafeBools;
    Handle<GameObject> objectToCheck;
    Handle<Transform> checkersParent;            // its children are spread by checkerDeviation
    Handle<ClipPlayer> animation;                // the main looping clip; its own when not set
    std::vector<Handle<ClipPlayer>> animations;  // more clips started by the same phase rules
    Handle<AudioSource> audioSource;
    Handle<Component> rakerScript;  // a rake's driver (an IRakeDriver); its speed follows the player

    // State.
    float thisAnimationOffset = 0.0f;
    float overallObstacleDistance = 0.0f;  // written by the placement manager
    // Phase flags, animated by the clips.
    bool isClosing = false;
    bool closed = false;
    bool isOpening = false;
    bool opened = false;
    bool isCharging = false;
    bool charged = false;
    float animationLength = 0.0f;
    float calculatedAnimationStartTime = 0.0f;
    float squeezeRatio = 0.0f;
    bool mayActivate = true;
    // The template's speed before the level's factor, taken at the first enable, so showing a
    // hidden obstacle again does not speed it up once more.
    float baseAnimationSpeed = 0.0f;
    bool baseSpeedTakenB = false;

    // Set-up.
    void OnEnable() override { ForceOnEnable(); }
    void ForceOnEnable();
    void StartAnimation(ClipPlayer& player);
    void StopAnimation();
    // A builder's clip player: the first becomes the main clip, later ones follow it in phase.
    void AddAnimation(ClipPlayer& player);
    // The main clip's unwrapped time, seconds (negative before its first pass).
    float animationTime() const;

    // Clip events.
    void ActivateAction();
    void DeactivateAction();
    void SwitchOnActivation() { mayActivate = true; }
    void SwitchOffActivation();
    void StartRake();
    void EndRake();
    void ObstacleWarningStart() {}
    void ObstacleWarningStop() {}

    void DescribeFields(FieldVisitor& v) override;
    void DescribeMethods(MethodVisitor& m) override;

  private:
    float SpeedFactor() const;
    void PlaceCheckers();
};

}  // namespace holdrun
