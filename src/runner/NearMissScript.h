#pragma once
// The runner's near-miss volume: a trigger box on a child of the body. An obstacle's near-miss
// trigger entering it gives its runner the boost.
#include "platform/core/Component.h"

namespace holdrun {

class PersScript;

class NearMissScript final : public ComponentOf<NearMissScript> {
  public:
    Handle<PersScript> persScript;

    void DescribeFields(FieldVisitor& v) override;

    void OnTriggerEnter(Collider& other) override;

    void SwitchOn();
    void SwitchOff();

    // A trigger box with a kinematic body under `body`, hidden until the runner touches down.
    static NearMissScript* AddTo(GameObject& body, PersScript& runner);
};

}  // namespace holdrun
