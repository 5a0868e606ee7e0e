#include "content/LoadingScreenView.h"

#include "play/InitialSceneScript.h"

namespace holdrun {

void LoadingScreenView::LateUpdate() {
    const InitialSceneScript* s = loading.Get();
    Image* fill = barFill.Get();
    if (s && fill) fill->fillAmount = Clamp01(s->loadBarFill);
}

void LoadingScreenView::RemapReferences(const CloneMap& map) {
    map.Remap(loading);
    map.Remap(barFill);
}

}  // namespace holdrun
