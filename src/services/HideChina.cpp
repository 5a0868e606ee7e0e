/*
 * Checks the edition on the first enable only and destroys the object if it matches.
 */
#include "services/HideChina.h"

#include "platform/core/Engine.h"
#include "platform/sdk/Sdk.h"

namespace holdrun {

void HideChina::OnEnable() {
    if (checked) return;
    checked = true;
    if (Sdk::Get().IsChinaEdition()) Engine::Get().Destroy(gameObject());
}

}  // namespace holdrun
