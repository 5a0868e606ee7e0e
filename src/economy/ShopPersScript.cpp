/*
 * Starts the run animation once, passes the bend ratio to the animator on each update, and clears
 * the cut mask of the runner's materials when asked.
 */
#include "economy/ShopPersScript.h"

#include "economy/SkinManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/Renderer.h"

namespace holdrun {

void ShopPersScript::DescribeFields(FieldVisitor& v) {
    v.Reference("animator", animator);
    v.Setting("bendRatio", bendRatio);
    v.State("startedB", startedB);
}

void ShopPersScript::OnEnable() {
    // The flag outlives a disable, so enabling the object again does not start the clip over.
    if (startedB) return;
    startedB = true;
    if (Animator* a = animator.Get()) a->Play("BestRun");
}

void ShopPersScript::Update() {
    // Written on each update, so a changed `bendRatio` shows at the next one.
    if (Animator* a = animator.Get()) a->SetFloat("BendRatio", bendRatio);
}

void ShopPersScript::ResetMaterialMasks() {
    std::vector<Renderer*> renderers;
    gameObject()->GetComponentsInChildren<Renderer>(renderers, true);
    for (Renderer* r : renderers)
        for (const auto& m : r->sharedMaterials)
            if (m) SkinManager::ClearCutMask(*m);
}

}  // namespace holdrun
