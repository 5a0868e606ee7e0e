/*
 * Answers questions about a cut target through its mesh handle and passes a finished cut on to the
 * listeners of OnCutted. When the handle yields null, the target counts as not skinned and its
 * name is empty.
 */
#include "slicing/CutterTarget.h"

#include "platform/core/GameObject.h"
#include "platform/scene/SkinnedMeshRenderer.h"

namespace holdrun {

bool CutterTarget::NeedsConvertLocal() const {
    const Transform* t = mesh.Get();
    return t && t->gameObject()->GetComponent<SkinnedMeshRenderer>() != nullptr;
}

std::string CutterTarget::Name() const {
    const Transform* t = mesh.Get();
    return t ? t->gameObject()->GetName() : std::string();
}

void CutterTarget::DescribeFields(FieldVisitor& v) {
    v.Reference("persScript", persScript);
    v.Reference("mesh", mesh);
}

void CutterTarget::Cutted(const std::vector<GameObject*>& cuttedObjects) {
    OnCutted.Invoke(*this, cuttedObjects);
}

}  // namespace holdrun
