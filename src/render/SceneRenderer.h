#pragma once
// Draws the 3D scene for every enabled camera: the clear, the sky, opaque surfaces (meshes and
// CPU-skinned bodies), then transparent surfaces, line ribbons and particle billboards back to
// front, all fogged and lit by the scene's directional light.
#include <vector>

#include "platform/scene/Camera.h"
#include "platform/scene/Renderer.h"
#include "render/GpuCache.h"
#include "render/RenderStats.h"
#include "render/ShaderLibrary.h"
#include "render/StreamBuffer.h"

namespace holdrun::render {

class SceneRenderer {
  public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(GpuCache& cache, ShaderLibrary& library);  // the library is built
    void Render(int width, int height, int64_t frame, RenderStats& stats);
    // The view-projection of the camera drawn last (on top) this frame; nullptr when none drew.
    const glm::mat4* lastViewProj() const { return drewCameraB ? &topViewProj : nullptr; }

  private:
    struct Item {
        Renderer* renderer;
        const GpuCache::MeshEntry* mesh;
        const Material* material;
        int subMesh;
        int queue;
        float distance;
        glm::mat4 model;
    };
    struct View {
        glm::mat4 viewProj;
        glm::vec3 position;
        glm::vec3 right;
        glm::vec3 up;
        glm::vec4 planes[6];
    };

    void RenderCamera(Camera& camera, int width, int height, int64_t frame, RenderStats& stats);
    void Collect(const View& view, int64_t frame, RenderStats& stats);
    void AddMeshItems(Renderer& r, const GpuCache::MeshEntry* mesh, const glm::mat4& model, int subMeshes,
                      float distance);
    void DrawSky(const View& view, const glm::mat4& invViewProj, RenderStats& stats);
    void DrawSurface(const Item& item, const View& view, RenderStats& stats);
    void DrawStream(const Item& item, const View& view, int64_t frame, RenderStats& stats);
    void SetBlend(const Material* m);
    void SetFrameUniforms(const View& view);
    static bool Visible(const View& view, const Bounds& local, const glm::mat4& model, float& distance);

    GpuCache* gpu = nullptr;
    int64_t frameNow = 0;
    ShaderLibrary* lib = nullptr;
    StreamBuffer stream;
    GLuint emptyVao = 0;
    std::vector<Renderer*> renderers;
    std::vector<Camera*> cameras;
    std::vector<Item> items;
    std::shared_ptr<Texture2D> particleTexture;
    std::shared_ptr<Material> fallbackMaterial;
    glm::mat4 topViewProj{1.0f};
    bool drewCameraB = false;
};

}  // namespace holdrun::render
