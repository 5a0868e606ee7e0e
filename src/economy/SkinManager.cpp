#include "economy/SkinManager.h"

#include "platform/core/Engine.h"
#include "platform/data/Preferences.h"
#include "play/SavedKeys.h"

namespace holdrun {

void SkinManager::DescribeFields(FieldVisitor& v) {
    v.Reference("playersParentScript", playersParentScript);
    v.State("skinName", skinName);
}

void SkinManager::Awake() {
    // One per application: a second copy, made by a scene that also holds one, goes away.
    if (skinManager && skinManager.Get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    skinManager = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void SkinManager::ForceStart() {
    skinName = Preferences::GetString(keys::AppliedSkin, keys::kPurpleSkin);
}

}  // namespace holdrun
