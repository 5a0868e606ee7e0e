/*
 * Finds the mesh to draw through the object's MeshFilter, or null without one.
 */
#include "platform/scene/MeshRenderer.h"

#include "platform/core/GameObject.h"

namespace holdrun {

const Mesh* MeshRenderer::mesh() const {
    const MeshFilter* f = gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr;
    return f ? f->sharedMesh.get() : nullptr;
}

}  // namespace holdrun
