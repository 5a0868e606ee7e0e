#pragma once
// Triangle geometry shared by renderers: positions, normals, one uv channel, vertex colours,
// per-vertex bone weights with the bind poses they refer to, and one index list per sub-mesh
// (one per material slot). Meshes are shared through std::shared_ptr; the renderer notices an
// edit by the version number, so code that edits the arrays calls MarkChanged().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/BoneWeight.h"
#include "platform/data/Math.h"

namespace holdrun {

struct Bounds {
    glm::vec3 center{0.0f};
    glm::vec3 extents{0.0f};
    glm::vec3 min() const { return center - extents; }
    glm::vec3 max() const { return center + extents; }
};

class Mesh {
  public:
    Mesh();
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);

    std::string name;
    std::vector<glm::vec3> vertices;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uv;
    std::vector<glm::vec4> colors;  // empty: white
    std::vector<BoneWeight> boneWeights;
    std::vector<glm::mat4> bindposes;
    Bounds bounds;
    bool dynamic = false;  // edited often: the renderer streams it instead of keeping it static

    int subMeshCount() const { return static_cast<int>(subMeshes.size()); }
    void SetSubMeshCount(int count);
    const std::vector<uint32_t>& GetIndices(int subMesh) const;
    void SetIndices(std::vector<uint32_t> indices, int subMesh);
    std::vector<uint32_t>& EditIndices(int subMesh);  // grows the sub-mesh list when needed
    int triangleCount() const;

    void Clear();
    void RecalculateNormals();
    void RecalculateBounds();
    void MarkChanged() { ++changeCount; }

    // Checks that every attribute array matches the vertex count and every index is in range;
    // on failure `why` says which.
    bool IsValid(std::string* why = nullptr) const;

    uint64_t id() const { return uniqueId; }  // never reused, unlike an address
    uint64_t version() const { return changeCount; }

  private:
    std::vector<std::vector<uint32_t>> subMeshes;
    uint64_t uniqueId;
    uint64_t changeCount = 0;
};

}  // namespace holdrun
