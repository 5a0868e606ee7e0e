/*
 * Turns one animated ratio into the fill of four containers, of which one pair shows at a time.
 */
#include "track/obstacles/HourGlassScript.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/data/Math.h"
#include "platform/scene/MeshRenderer.h"

namespace holdrun {

float HourGlassScript::AmountOf(int index) const {
    const bool firstPair = index < 2;
    // Zero belongs to the second pair. The -1 means hidden, so the configured amounts must not be
    // negative.
    if (firstPair != (ratio < 0.0f)) return -1.0f;
    // At ratio -0.25 the default amounts give container 0 a fill of 0.75 and container 1 a fill of
    // 0.25.
    const float k = Clamp01(std::abs(ratio));
    return Lerp(fillAmounts[static_cast<size_t>(index)], emptyAmounts[static_cast<size_t>(index)], k);
}

void HourGlassScript::LateUpdate() {
    for (int i = 0; i < 4; ++i) {
        MeshRenderer* r = containers[static_cast<size_t>(i)].Get();
        if (!r) continue;
        const float amount = AmountOf(i);
        const bool shown = amount >= 0.0f;
        if (r->IsEnabled() != shown) r->SetEnabled(shown);
        if (!shown) continue;
        r->material()->SetFloat("_FillAmount", amount);
        Transform* t = r->transform();
        const glm::vec3 s = t->localScale();
        // The height stops at 0.02 so the mesh never collapses to zero scale; the material still
        // gets the exact amount.
        t->SetLocalScale({s.x, std::max(amount, 0.02f), s.z});
    }
}

void HourGlassScript::DescribeFields(FieldVisitor& v) {
    v.Reference("containers", containers);
    for (size_t i = 0; i < 4; ++i) {
        v.Setting("fillAmounts[" + std::to_string(i) + "]", fillAmounts[i]);
        v.Setting("emptyAmounts[" + std::to_string(i) + "]", emptyAmounts[i]);
    }
    v.State("ratio", ratio);
}

}  // namespace holdrun
