/*
 * Each frame's late update copies the loading script's progress, clamped to 0..1, into the bar,
 * unless either handle is empty.
 */
#include "content/LoadingScreenView.h"

#include "play/InitialSceneScript.h"

namespace holdrun {

void LoadingScreenView::LateUpdate() {
    const InitialSceneScript* s = loading.Get();
    Image* fill = barFill.Get();
    if (s && fill) fill->fillAmount = Clamp01(s->loadBarFill);
}

void LoadingScreenView::DescribeFields(FieldVisitor& v) {
    v.Reference("loading", loading);
    v.Reference("barFill", barFill);
}

}  // namespace holdrun
