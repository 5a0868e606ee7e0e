/*
 * Moves each platform to the midpoint of its two axis points and leaves its rotation alone, which
 * keeps it level.
 */
#include "track/obstacles/FerrisWheelScript.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace holdrun {

void FerrisWheelScript::LateUpdate() {
    // The three lists run in parallel by index, so an entry without a partner in both others is
    // left out.
    const size_t n = std::min({platforms.size(), axis_1.size(), axis_2.size()});
    for (size_t i = 0; i < n; ++i) {
        Transform* platform = platforms[i].Get();
        const Transform* a = axis_1[i].Get();
        const Transform* b = axis_2[i].Get();
        if (platform && a && b) platform->SetPosition(0.5f * (a->position() + b->position()));
    }
}

void FerrisWheelScript::DescribeFields(FieldVisitor& v) {
    v.Reference("platforms", platforms);
    v.Reference("axis_1", axis_1);
    v.Reference("axis_2", axis_2);
}

}  // namespace holdrun
