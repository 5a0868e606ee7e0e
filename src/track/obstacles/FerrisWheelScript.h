#pragma once
// Keeps a wheel's platforms level: each one hangs at the midpoint of its two axis points, one on
// each rim, while the rims turn.
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class Transform;

class FerrisWheelScript final : public ComponentOf<FerrisWheelScript> {
  public:
    // Settings.
    std::vector<Handle<Transform>> platforms;
    std::vector<Handle<Transform>> axis_1;
    std::vector<Handle<Transform>> axis_2;

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
