#pragma once
// The skins' looks, made in code from the numbers of content/skins/skins.json: each skin's body
// texture and material, its cut material and its accessories' meshes; and the accessories hung,
// hidden, under a body's holders for its skin component to show.
#include <vector>

#include "economy/SkinPreset.h"

namespace holdrun {

class GameObject;
class PersScript;
class PersSkinScript;
class SkinManager;

class SkinLooks {
  public:
    // The skins with their looks, made once per process from the loaded content.
    static const std::vector<SkinPreset>& Presets();
    // Fills the looks of `presets` (textures, materials, meshes).
    static void Make(std::vector<SkinPreset>& presets);
    // The application's skin manager, created with the presets when there is none yet.
    static SkinManager& EnsureSkinManager();
    // Every skin's accessories, hidden, under the holders of `body`, and the skin component that
    // shows them; `runner` is the body's runner, or nullptr for a preview.
    static PersSkinScript* DressBody(GameObject& body, PersScript* runner);
    // The skin's fill material on the body's fill, hand and leg meshes.
    static void Wear(GameObject& body, const std::shared_ptr<Material>& fill, const glm::vec4& cutColor);
};

}  // namespace holdrun
