#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "platform/Component.h"
#include "platform/Mesh.h"

namespace holdrun {

class MeshFilter final : public ComponentOf<MeshFilter, Component> {
  public:
    std::shared_ptr<Mesh> sharedMesh;
};

}  // namespace holdrun
