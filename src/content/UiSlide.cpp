/*
 * Takes the element's position on waking as its place, then shifts it whenever `offset` changes:
 * 0.5 with the default distance puts it 350 below.
 */
#include "content/UiSlide.h"

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {

void UiSlide::Awake() {
    if (const RectTransform* r = gameObject()->GetComponent<RectTransform>()) rest = r->anchoredPosition();
    applied = 0.0f;
}

void UiSlide::LateUpdate() {
    if (offset == applied) return;  // a layout only when the element moves
    applied = offset;
    if (RectTransform* r = gameObject()->GetComponent<RectTransform>())
        r->SetAnchoredPosition(rest + distance * offset);
}

}  // namespace holdrun
