/*
 * Hands out a renderer's first material, either shared or as a private copy. A flag remembers that
 * slot 0 is already private, so repeated material() calls edit the same copy.
 */
#include "platform/scene/Renderer.h"

namespace holdrun {

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // The result is a reference, so the empty case needs an object that outlives the call.
    static const std::shared_ptr<Material> none;
    return sharedMaterials.empty() ? none : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials.front() = std::move(m);
    // Makes the next material() call copy again, so its edits do not reach the newly shared one.
    ownsFirstMaterial = false;
}

Material* Renderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
    if (!ownsFirstMaterial) {
        const auto& src = sharedMaterials.front();
        sharedMaterials.front() = src ? std::make_shared<Material>(*src) : std::make_shared<Material>();
        ownsFirstMaterial = true;
    }
    return sharedMaterials.front().get();
}

}  // namespace holdrun
