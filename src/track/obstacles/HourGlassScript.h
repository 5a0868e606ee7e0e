#pragma once
// An hourglass that shows how far an obstacle's cycle has run: `ratio` runs -1..1 (animated), the
// first pair of containers shows for a negative ratio and the second pair for the rest, each
// filled between its fill and empty amount by |ratio|. The amount goes to the container's
// material as "_FillAmount" and, so the plain lit shader shows it too, to its height.
#include <array>

#include "platform/core/Component.h"

namespace holdrun {

class MeshRenderer;

class HourGlassScript final : public ComponentOf<HourGlassScript> {
  public:
    // Settings.
    std::array<Handle<MeshRenderer>, 4> containers;
    std::array<float, 4> fillAmounts{1.0f, 0.0f, 1.0f, 0.0f};
    std::array<float, 4> emptyAmounts{0.0f, 1.0f, 0.0f, 1.0f};

    // State, animated.
    float ratio = -1.0f;

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

    // The amount container `index` shows for `ratio`; negative when it is hidden.
    float AmountOf(int index) const;
};

}  // namespace holdrun
