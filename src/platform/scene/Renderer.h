#pragma once
// What every drawn component shares: its material slots (one per sub-mesh) and whether it shows.
// Enabled renderers on active objects are listed in Registry<Renderer> for the draw pass.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Registry.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"

namespace holdrun {

enum class ERendererKind : uint8_t { Mesh, SkinnedMesh, Line, Particles };

class Renderer : public ComponentKind<Renderer, Behaviour> {
  public:
    Renderer() = default;
    // A copy shares its original's materials until it asks for its own.
    Renderer(const Renderer& other)
        : ComponentKind(other),
          sharedMaterials(other.sharedMaterials),
          sortingOrder(other.sortingOrder),
          rendererKind(other.rendererKind) {}

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;  // among transparent draws: higher draws later

    ERendererKind kind() const { return rendererKind; }

    // The first slot; nullptr when there is none.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own copy of its first material, made on first use, as editing one
    // renderer's look must not restyle every other renderer that shares the material.
    Material* material();

    void OnEnable() override { registry.Add(this); }
    void OnDisable() override { registry.Remove(); }

    Registry<Renderer> registry;

  protected:
    ERendererKind rendererKind = ERendererKind::Mesh;

  private:
    bool ownsFirstMaterial = false;
};

}  // namespace holdrun
