#pragma once
// Dresses the level in one of its environments: copies the environment's floor, sky, water, blade
// and obstacle materials into the shared materials the scene renders with, sets the fog and shows
// the environment's scenery. A track action can change the environment during the race; only the
// water and the fog plane follow the change, the rest keeps showing the first environment.
#include <memory>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/scene/Material.h"

namespace holdrun {

class GameObject;
class Image;
class Renderer;
class TrackParentScript;

struct FogDistances {
    float startDistance = 40.0f;
    float endDistance = 170.0f;
};

struct Blade {
    bool enableBlade = true;
    std::shared_ptr<Material> materialBlade1;
    std::shared_ptr<Material> materialBlade2;
};

class ColorScheme final : public ComponentOf<ColorScheme> {
  public:
    static inline Handle<ColorScheme> instance;
    // A random pick that wants water draws at most this many times before it searches the list.
    static constexpr int kMaxWaterDraws = 16;

    // ---- settings: the shared materials the scene renders with ----
    Handle<TrackParentScript> trackParentScript;
    std::shared_ptr<Material> refMaterialFloor, refMaterialSky, refMaterialWater;
    Handle<Renderer> refRendererWater;
    std::shared_ptr<Material> refMaterialBlade_1, refMaterialBlade_2;
    std::shared_ptr<Material> refMaterialObstacle_1, refMaterialObstacle_2;
    std::shared_ptr<Material> fogPlaneMaterial;
    bool hideWaterWithFog = false;
    AnimationCurve fogHideCurve;
    float fogHideMaxValue = 0.33f;

    // ---- settings: the environments, one entry each ----
    std::vector<std::shared_ptr<Material>> materialFloor, materialSky, materialWater;  // water may be null
    std::vector<glm::vec4> colorFog;
    std::vector<FogDistances> fogDistances;
    std::vector<Blade> bladeMaterials;
    std::vector<std::shared_ptr<Material>> obstacle_1_Materials, obstacle_2_Materials;
    std::vector<int> trackUVRotations;
    bool instantiateEnvironment = false;
    std::vector<Handle<GameObject>> enviroments;
    Handle<Renderer> menuPlateMR;
    Handle<Image> cloudBackgroundImage;
    std::vector<int> settingsOrder{0};
    bool setRandomSettingOnStart = false;
    bool setRandomSettingFromListOnStart = false;
    std::vector<int> randomSettingsList;
    bool alwaysUpdate = false;

    // ---- state ----
    int cycledLevel = 1;
    int firstEnv = 0;
    int secondEnv = 0;
    float changeTime = 0.0f;
    float changeTimer = 100.0f;
    float settingRatio = 0.0f;
    float previousSettingRatio = 0.0f;
    bool firstUpdate = true;
    Handle<GameObject> instantiatedEnvironment;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void ForceStart();

    // ---- ticks ----
    void Update() override;

    // ---- operations ----
    void StartSettingChange(int targetEnv, float newChangeTime);
    void ChangeSettingImmediatly(int targetEnv);
    void ChangeSettingImmediatly();
    void ChangeSettingOnButton();
    // Applies firstEnv, with the water and the fog plane at `ratio` of the change toward secondEnv.
    void LerpColorSchemeSnake(float ratio, bool withFloorRotation);
    static void SwichMaterial(Material& ref, const Material& set);
    static void SwichColor(Material& ref, const Material& set);

    int EnvironmentCount() const { return static_cast<int>(materialFloor.size()); }

  private:
    bool HasWater(int env) const;
    int ValidEnv(int env) const;
    int DrawRandomEnvironment();
    void FadeWater(const Material& source, float alphaFactor);
};

}  // namespace holdrun
