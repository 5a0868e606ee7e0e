#pragma once
// One way a glider plane flies off once its runner lets go: while this object is active, the
// plane it belongs to (its parent's parent) climbs away along its own heading, veering to one
// side, and is put away when the flight is over.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class PlaneFlightScript final : public ComponentOf<PlaneFlightScript> {
  public:
    // Settings.
    float speed = 14.0f;  // metres per second, forward
    float climb = 5.0f;   // metres per second, up
    float drift = 0.0f;   // metres per second, to the right (negative: to the left)
    float bankDegrees = 0.0f;
    float flightSeconds = 3.0f;

    // State.
    float flightTimer = 0.0f;
    glm::vec3 velocity{0.0f};

    void OnEnable() override;
    void Update() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    Transform* Plane() const;
};

}  // namespace holdrun
