#pragma once
// A runner's face. A projector patch on the front of the head draws the face material, whose
// "_ShadowTex" carries the face: in the plain mode the face object shown is drawn into a 1024²
// texture, in the baked mode each face is drawn once into a texture of its own, and in the atlas
// mode the faces are runs of tiles of one texture, played as a short animation.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/scene/Material.h"

namespace holdrun {

class Renderer;

// A face object's picture: what the face camera would see of it.
class FacePicture final : public ComponentOf<FacePicture> {
  public:
    std::shared_ptr<Texture2D> picture;
};

struct AtlasFaceSettings {
    int StartTile = 0;
    int EndTile = 0;
};

class FaceManager final : public ComponentOf<FaceManager> {
  public:
    static inline Handle<FaceManager> faceManager;
    static constexpr int kFaceTextureSize = 1024;

    // ---- settings ----
    std::vector<Handle<GameObject>> faces;  // by face id: 0 scream, 1 normal
    Handle<Renderer> faceProjector;
    std::shared_ptr<Material> projectorMaterialReference;
    bool useStaticFace = false;
    bool useFaceAtlas = false;
    std::shared_ptr<Texture2D> faceAtlasTexture;
    int faceAtlasColumns = 1;
    int faceAtlasRows = 1;
    std::vector<AtlasFaceSettings> atlasFaces;
    float tileChangeTime = 0.1f;

    // ---- state ----
    std::shared_ptr<Material> faceMaterial;
    std::shared_ptr<Texture2D> faceRenderTexture;
    std::vector<std::shared_ptr<Texture2D>> faceTextures;
    std::vector<glm::vec2> faceTileCoordinates;
    AtlasFaceSettings currentAtlasFace;
    bool hasAtlasFace = false;
    int currentAtlasIndex = 0;
    float tileChangeTimer = 0.0f;
    int prevFaceId = -1;

    FaceManager() = default;
    // A copy makes its own material and textures at its own set-up.
    FaceManager(const FaceManager& other);

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;

    // ---- ticks ----
    void Update() override;

    // ---- operations ----
    void SetFace(int id);
    // The face object shown, or -1.
    int ShownFace() const;

  private:
    Routine Bake();
    void BuildAtlas();
    void ShowOnly(int id);
    // Our face camera: draws the picture of face object `id` into `target`.
    void DrawFace(int id, Texture2D& target) const;
};

}  // namespace holdrun
