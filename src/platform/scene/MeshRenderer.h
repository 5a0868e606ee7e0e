#pragma once
// Draws the mesh of the MeshFilter on its object, sub-mesh i with material slot i (the last
// material repeats when there are more sub-meshes than slots).
#include "platform/scene/MeshFilter.h"
#include "platform/scene/Renderer.h"

namespace holdrun {

class MeshRenderer final : public ComponentOf<MeshRenderer, Renderer> {
  public:
    MeshRenderer() { rendererKind = ERendererKind::Mesh; }
    const Mesh* mesh() const;
};

}  // namespace holdrun
