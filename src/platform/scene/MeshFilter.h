#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "platform/core/Component.h"
#include "platform/scene/Mesh.h"

namespace holdrun {

class MeshFilter final : public ComponentOf<MeshFilter, Component> {
  public:
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace holdrun
