/*
 * Puts a runner's face on the projector's material in one of three modes. Awake makes the private
 * material and then starts the bake, builds the atlas tiles or draws the face already shown.
 * SetFace switches faces by redrawing the shared texture, swapping in a baked one or choosing a
 * run of tiles, which Update then plays. The baked mode wins when both flags are set. In the baked
 * and atlas modes prevFaceId holds the last accepted request, and during a bake it also keeps a
 * face that is not ready yet.
 */
#include "effects/FaceManager.h"

#include <algorithm>
#include <cstring>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/scene/Renderer.h"

namespace holdrun {
namespace {

constexpr const char* kFaceSlot = "_ShadowTex";
constexpr const char* kFaceSlotST = "_ShadowTex_ST";  // scale x, y; offset x, y

// Starts fully transparent, so nothing of the face shows until DrawFace has filled it.
std::shared_ptr<Texture2D> MakeFaceTexture(const char* name) {
    auto t = std::make_shared<Texture2D>(FaceManager::kFaceTextureSize, FaceManager::kFaceTextureSize);
    t->name = name;
    t->repeat = false;
    t->Fill(glm::vec4(0.0f));
    t->Apply();
    return t;
}

}  // namespace

// Copies settings only. The reference material and the atlas texture stay shared with the source,
// while the working material, the textures and the animation state are left for Awake and SetFace
// to make.
FaceManager::FaceManager(const FaceManager& other)
    : ComponentOf<FaceManager>(other),
      faces(other.faces),
      faceProjector(other.faceProjector),
      projectorMaterialReference(other.projectorMaterialReference),
      useStaticFace(other.useStaticFace),
      useFaceAtlas(other.useFaceAtlas),
      faceAtlasTexture(other.faceAtlasTexture),
      faceAtlasColumns(other.faceAtlasColumns),
      faceAtlasRows(other.faceAtlasRows),
      atlasFaces(other.atlasFaces),
      tileChangeTime(other.tileChangeTime) {}

void FaceManager::DescribeFields(FieldVisitor& v) {
    v.Reference("faces", faces);
    v.Reference("faceProjector", faceProjector);
    v.Setting("useStaticFace", useStaticFace);
    v.Setting("useFaceAtlas", useFaceAtlas);
    v.Setting("faceAtlasColumns", faceAtlasColumns);
    v.Setting("faceAtlasRows", faceAtlasRows);
    v.Setting("tileChangeTime", tileChangeTime);
    v.State("hasAtlasFace", hasAtlasFace);
    v.State("currentAtlasIndex", currentAtlasIndex);
    v.State("tileChangeTimer", tileChangeTimer);
    v.State("prevFaceId", prevFaceId);
}

// ---------------------------------------------------------------- set-up

void FaceManager::Awake() {
    // One static handle for the class, so with several managers it refers to the one that awoke
    // last.
    faceManager = this;
    faceRenderTexture = MakeFaceTexture("Face Render Texture");
    // Works on a copy of the reference material, because the face texture and tile offset set
    // below must not show up on other users of that material.
    faceMaterial = projectorMaterialReference ? std::make_shared<Material>(*projectorMaterialReference)
                                              : std::make_shared<Material>("Holdrun/Transparent");
    faceMaterial->name = "Face";
    faceMaterial->SetTexture(kFaceSlot, faceRenderTexture);
    // Scale 1 and offset 0 show the whole texture; BuildAtlas replaces this with the size of one
    // tile.
    faceMaterial->SetVector(kFaceSlotST, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f));
    if (Renderer* projector = faceProjector.Get()) projector->SetSharedMaterial(faceMaterial);
    if (useStaticFace) {
        StartRoutine(Bake());
    } else if (useFaceAtlas) {
        BuildAtlas();
    } else if (const int shown = ShownFace(); shown >= 0) {
        // With no face object active the texture simply stays transparent.
        DrawFace(shown, *faceRenderTexture);
    }
}

// Spreads the work over frames: one wait at the start and one for each face, so two faces take
// three waits. Faces are baked from the last to the first, and face 1 is left showing at the end.
Routine FaceManager::Bake() {
    ShowOnly(-1);
    co_await NextFrame();
    // Filled with null pointers first, so SetFace can tell a face that is not baked yet from one
    // that is.
    faceTextures.assign(faces.size(), nullptr);
    for (int i = static_cast<int>(faces.size()) - 1; i >= 0; --i) {
        ShowOnly(i);
        co_await NextFrame();
        auto baked = MakeFaceTexture("Baked Face");
        DrawFace(i, *baked);
        faceTextures[static_cast<size_t>(i)] = std::move(baked);
        ShowOnly(-1);
        if (i == 1) ShowOnly(1);
    }
    ShowOnly(1);
    // A face asked for during the bake shows once its texture exists.
    const int wanted = prevFaceId >= 0 ? prevFaceId : 1;
    // SetFace ignores a repeat of prevFaceId, so the waiting request has to be forgotten before it
    // is made again. If face 0 was asked for during the bake, prevFaceId is already 0 and the call
    // below would otherwise do nothing.
    prevFaceId = -1;
    SetFace(wanted);
}

void FaceManager::BuildAtlas() {
    // At least one column and one row, which rules out a division by zero and ensures that tile 0
    // exists for the offset below.
    const int columns = std::max(faceAtlasColumns, 1);
    const int rows = std::max(faceAtlasRows, 1);
    faceTileCoordinates.clear();
    // Tiles are numbered along each row, starting with the row of the highest v offset. With 4
    // columns and 2 rows, tile 0 is at (0, 0.5) and tile 5 at (0.25, 0).
    for (int row = rows - 1; row >= 0; --row)
        for (int column = 0; column < columns; ++column)
            faceTileCoordinates.emplace_back(static_cast<float>(column) / columns,
                                             static_cast<float>(row) / rows);
    faceMaterial->SetTexture(kFaceSlot, faceAtlasTexture);
    faceMaterial->SetVector(kFaceSlotST, glm::vec4(1.0f / columns, 1.0f / rows, faceTileCoordinates[0]));
    ShowOnly(1);
}

// ---------------------------------------------------------------- ticks

void FaceManager::Update() {
    // Nothing plays until SetFace has accepted an atlas face.
    if (!useFaceAtlas || !hasAtlasFace || faceTileCoordinates.empty()) return;
    if (tileChangeTimer >= tileChangeTime) {
        // The clamp protects the lookup alone; the running index still follows the face's own tile
        // range.
        const int tile = std::clamp(currentAtlasIndex, 0, static_cast<int>(faceTileCoordinates.size()) - 1);
        const glm::vec4 st = faceMaterial->GetVector(kFaceSlotST);
        faceMaterial->SetVector(kFaceSlotST,
                                glm::vec4(st.x, st.y, faceTileCoordinates[static_cast<size_t>(tile)]));
        // EndTile is part of the run: a face from 4 to 6 plays 4, 5, 6, 4. The index already names
        // the next tile, since the current one has just been set.
        if (++currentAtlasIndex > currentAtlasFace.EndTile) currentAtlasIndex = currentAtlasFace.StartTile;
        tileChangeTimer = 0.0f;
    } else {
        tileChangeTimer += Time::deltaTime();
    }
}

// ---------------------------------------------------------------- operations

void FaceManager::SetFace(int id) {
    // A repeated request returns early, so asking for the same face every frame does not restart
    // its animation.
    if ((useStaticFace || useFaceAtlas) && id == prevFaceId) return;
    if (!useStaticFace && !useFaceAtlas) {
        // The plain mode compares with the face object that is active, not with prevFaceId, so it
        // also notices a face switched on from elsewhere.
        if (id >= 0 && id < static_cast<int>(faces.size()) && ShownFace() != id) {
            ShowOnly(id);
            DrawFace(id, *faceRenderTexture);
        }
        return;
    }
    if (useStaticFace) {
        // Until the bake has made the textures the request waits in prevFaceId.
        if (id >= 0 && id < static_cast<int>(faceTextures.size()) && faceTextures[static_cast<size_t>(id)])
            faceMaterial->SetTexture(kFaceSlot, faceTextures[static_cast<size_t>(id)]);
    } else {
        // An unknown id leaves before prevFaceId changes, and the current face plays on.
        if (id < 0 || id >= static_cast<int>(atlasFaces.size())) return;
        currentAtlasFace = atlasFaces[static_cast<size_t>(id)];
        hasAtlasFace = true;
        currentAtlasIndex = currentAtlasFace.StartTile;
        // The previous tile stays visible until tileChangeTime has built up again; only then does
        // Update show StartTile.
        tileChangeTimer = 0.0f;
    }
    prevFaceId = id;
}

// If several face objects are active, the lowest id wins.
int FaceManager::ShownFace() const {
    for (size_t i = 0; i < faces.size(); ++i)
        if (const GameObject* f = faces[i].Get(); f && f->activeSelf()) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------- helpers

void FaceManager::ShowOnly(int id) {
    for (size_t i = 0; i < faces.size(); ++i)
        if (GameObject* f = faces[i].Get()) f->SetActive(static_cast<int>(i) == id);
}

void FaceManager::DrawFace(int id, Texture2D& target) const {
    const GameObject* face =
        id >= 0 && id < static_cast<int>(faces.size()) ? faces[static_cast<size_t>(id)].Get() : nullptr;
    const FacePicture* picture = face ? face->GetComponent<FacePicture>() : nullptr;
    const Texture2D* source = picture ? picture->picture.get() : nullptr;
    if (!source || source->width() <= 0 || source->height() <= 0) {
        // A missing face, picture or empty source clears the target, so an earlier face does not
        // linger in a reused texture.
        target.Fill(glm::vec4(0.0f));
        target.Apply();
        return;
    }
    // Nearest texel, a row at a time.
    const int w = target.width(), h = target.height();
    const uint8_t* src = source->pixels().data();
    uint8_t* dst = target.EditPixels().data();
    for (int y = 0; y < h; ++y) {
        // Integer scaling rounds down and stays inside the source: for a 512-row picture and a
        // 1024-row target, row 1023 reads 1023 * 512 / 1024 = 511. Columns work the same way, and
        // a pixel is 4 bytes.
        const int sy = y * source->height() / h;
        const uint8_t* srcRow = src + static_cast<size_t>(sy) * static_cast<size_t>(source->width()) * 4;
        uint8_t* dstRow = dst + static_cast<size_t>(y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) std::memcpy(dstRow + x * 4, srcRow + (x * source->width() / w) * 4, 4);
    }
    target.Apply();
}

}  // namespace holdrun
