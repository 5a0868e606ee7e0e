#include "services/HideChina.h"

#include "platform/Engine.h"
#include "platform/Sdk.h"

namespace holdrun {

void HideChina::OnEnable() {
    if (checked) return;
    checked = true;
    if (Sdk::Get().IsChinaEdition()) Engine::Get().Destroy(gameObject());
}

}  // namespace holdrun
