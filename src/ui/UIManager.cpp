/*
 * Keeps one live registry: a later one destroys its own object and returns at once.
 */
#include "ui/UIManager.h"

#include "platform/core/Engine.h"

namespace holdrun {

void UIManager::Awake() {
    if (UIManager* existing = Instance.Get(); existing && existing != this) {
        Engine::Get().DestroyImmediate(gameObject());
        return;
    }
    Instance = this;
}

}  // namespace holdrun
