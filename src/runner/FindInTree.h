#pragma once
// The first object named `name` in `root`'s tree (root included), depth first.
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace holdrun {

inline Transform* FindInTree(Transform* root, std::string_view name) {
    if (!root) return nullptr;
    if (root->gameObject()->GetName() == name) return root;
    for (Transform* child : root->GetChildren())
        if (Transform* found = FindInTree(child, name)) return found;
    return nullptr;
}

}  // namespace holdrun
