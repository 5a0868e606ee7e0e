#include "content/RunnerLookScript.h"

#include "content/RunnerBody.h"
#include "content/SkinLooks.h"
#include "platform/core/GameObject.h"
#include "runner/PersScript.h"
#include "slicing/CuttedTrailScript.h"
#include "slicing/MaskCutterController.h"
#include "track/PlayersParentScript.h"

namespace holdrun {

void RunnerLookScript::Start() {
    const PlayersParentScript* roster = PlayersParentScript::playersParentScript.Get();
    const Transform* carrier = transform()->parent();
    if (!roster || !carrier || carrier->parent() != roster->transform()) return;
    const size_t lane = static_cast<size_t>(carrier->GetSiblingIndex());
    // A lane with a skin wears it: the player's applied skin, a boss's own.
    if (lane < roster->refMaterials.size() && roster->refMaterials[lane] &&
        lane < roster->cuttedColors.size()) {
        SkinLooks::Wear(*gameObject(), roster->refMaterials[lane], roster->cuttedColors[lane]);
        UseCutColor(roster->cuttedColors[lane]);
        return;
    }
    if (!roster->changeMainMaterials || lane >= roster->mainColors.size() ||
        lane >= roster->cuttedColors.size())
        return;
    if (lane == 1 && !roster->changePlayerMaterial) return;
    RunnerBody::SetColors(*gameObject(), roster->mainColors[lane], roster->cuttedColors[lane]);
    UseCutColor(roster->cuttedColors[lane]);
}

// Where the mask clips the body (a regrowth, a grinder) the clipped face shows the colour of a
// cut's caps, and a crawler's trail is of that colour too.
void RunnerLookScript::UseCutColor(const glm::vec4& cutColor) {
    if (auto* runner = gameObject()->GetComponent<PersScript>()) runner->maskColor = cutColor;
    if (auto* mask = gameObject()->GetComponent<MaskCutterController>()) mask->maskColor = cutColor;
    if (auto* trail = gameObject()->GetComponentInChildren<CuttedTrailScript>(true))
        trail->mainColor = glm::vec4(glm::vec3(cutColor), trail->mainColor.a);
}

}  // namespace holdrun
