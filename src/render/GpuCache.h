#pragma once
// GPU copies of meshes and textures, made on first use and again when the source's version
// changes, dropped once unused for a while. Skinned renderers get their own entry whose
// positions and normals are streamed every frame from the CPU pose.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/scene/Mesh.h"
#include "platform/core/Object.h"
#include "platform/scene/Texture2D.h"
#include "render/GL.h"

namespace holdrun::render {

class GpuCache {
  public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    struct MeshEntry {
        GLuint vao = 0, positions = 0, normals = 0, uvs = 0, colors = 0, indices = 0;
        struct Range {
            uint32_t first;
            uint32_t count;
        };
        std::vector<Range> subMeshes;
        uint64_t sourceId = 0;
        uint64_t sourceVersion = UINT64_MAX;
        uint32_t vertexCount = 0;
        int64_t lastUsed = 0;
        bool valid = false;
    };

    // nullptr when the mesh is invalid (reported once) or empty.
    const MeshEntry* Static(const Mesh& mesh, int64_t frame);
    // `key` names the renderer; positions and normals are its pose this frame.
    const MeshEntry* Skinned(uint64_t key, const Mesh& shared, const std::vector<glm::vec3>& positions,
                             const std::vector<glm::vec3>& normals, int64_t frame);
    GLuint Texture(const Texture2D* texture, int64_t frame);  // nullptr: white
    // The entry of a skinned renderer, by the key Skinned() was given; nullptr when none.
    const MeshEntry* FindSkinned(uint64_t key) const;
    static uint64_t KeyOf(const Object& renderer) {
        return (static_cast<uint64_t>(renderer.GetSlot()) << 32) | renderer.GetGeneration();
    }
    void Sweep(int64_t frame);  // frees what went unused

    size_t meshCount() const { return staticMeshes.size() + skinnedMeshes.size(); }

  private:
    struct TextureEntry {
        GLuint id = 0;
        uint64_t version = UINT64_MAX;
        int64_t lastUsed = 0;
    };
    bool Upload(MeshEntry& e, const Mesh& mesh, bool streamPositions);
    static void Free(MeshEntry& e);

    std::unordered_map<uint64_t, MeshEntry> staticMeshes;
    std::unordered_map<uint64_t, MeshEntry> skinnedMeshes;
    std::unordered_map<uint64_t, TextureEntry> textures;
    std::vector<glm::vec2> scratchUv;
    std::vector<glm::vec4> scratchColor;
    std::vector<glm::vec3> scratchNormal;
};

}  // namespace holdrun::render
