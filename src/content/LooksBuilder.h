#pragma once
// The level's environments, the runners' faces and the emotion icons, built from the content
// table and procedural pictures. The shared materials it makes are what the track, the obstacles
// and the water render with, so the colour scheme restyles them all at once.
#include <memory>

#include "platform/scene/Material.h"

namespace holdrun {

class ColorScheme;
class GameObject;
class GameManager;
class Transform;

enum class EFaceMode { Projected, Baked, Atlas };

class LooksBuilder {
  public:
    // Shared materials of the game scene being built; empty outside it.
    static inline std::shared_ptr<Material> sharedFloor, sharedBlade1, sharedBlade2, sharedObstacle1,
        sharedObstacle2;
    static inline EFaceMode faceMode = EFaceMode::Atlas;

    // The colour scheme over the environment table, its scenery, the fog plane and the shared
    // water under `water`; handed to the level controller.
    static ColorScheme* BuildColorScheme(GameManager& gm, Transform* water);
    // A built track takes the shared floor, blade and obstacle materials in place of its own.
    static void UseSharedMaterials(GameObject& track);
    // The face on a built runner body: the face pictures, the projector patch on the head and
    // its FaceManager in `mode`. The body's modelled face gives way to it.
    static void BuildFace(GameObject& body, EFaceMode mode);
    // The emotion icons in the corner of `canvas`, with their manager.
    static void BuildEmojis(Transform* canvas);
};

}  // namespace holdrun
