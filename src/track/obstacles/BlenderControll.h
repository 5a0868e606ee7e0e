#pragma once
// The blender: its rotor spins fast all the time; the lid's cycle closes it over the road, and
// the event `StopMixer` (the lid lifting) lets out every runner under it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Methods.h"
#include "platform/core/Routine.h"

namespace holdrun {

class ClipPlayer;
class PersScript;

class BlenderControll final : public ComponentOf<BlenderControll> {
  public:
    static constexpr float kRotorDegreesPerSecond = 1000.0f;

    // Settings.
    Handle<Transform> rotationTransform;  // the rotor
    Handle<ClipPlayer> animations;        // "AnimationBlenderUV", "AnimationBlenderUVStop2"
    Handle<Transform> freshTransform;     // the visible contents

    // State.
    bool onStartBlend = false;
    std::vector<Handle<PersScript>> persScriptsUnderCap;

    void LateUpdate() override;
    // A runner inside while the lid is down is caught; one blend at a time.
    void OnTriggerStay(Collider& other) override;
    void DescribeFields(FieldVisitor& v) override;
    void DescribeMethods(MethodVisitor& m) override;

    // Clip event.
    void StopMixer();

  private:
    Routine Blend();
};

}  // namespace holdrun
