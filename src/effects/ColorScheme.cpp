/*
 * Picks an environment for the level and writes its look into shared materials, the global fog and
 * the scenery. Set-up, the tick and the immediate changes share one apply step, which reads the
 * two environment indices and a ratio between them. A timed change only stores its target and
 * restarts a timer; the tick then moves the ratio and applies it. The per-environment lists share
 * one index, and the floor list decides how many environments exist.
 */
#include "effects/ColorScheme.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "platform/scene/RenderSettings.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Image.h"
#include "play/GameSeeds.h"
#include "play/LevelOverride.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

constexpr const char* kWaterColors[] = {"_DepthGradientShallow", "_DepthGradientDeep", "_FoamColor"};
constexpr float kFogOverWater = 0.33f;

// A null on either side is skipped, so the shared material keeps its previous look.
void Copy(const std::shared_ptr<Material>& ref, const std::shared_ptr<Material>& source) {
    if (ref && source) ref->CopyPropertiesFromMaterial(*source);
}

// Gives null for an index outside the list, so a list shorter than the floor list just leaves its
// part of the look unchanged. The pointer refers into the list and must not outlive a change to
// it.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void ColorScheme::DescribeFields(FieldVisitor& v) {
    v.Reference("trackParentScript", trackParentScript);
    v.Reference("refRendererWater", refRendererWater);
    v.Setting("hideWaterWithFog", hideWaterWithFog);
    v.Setting("fogHideMaxValue", fogHideMaxValue);
    v.Setting("instantiateEnvironment", instantiateEnvironment);
    v.Reference("enviroments", enviroments);
    v.Reference("menuPlateMR", menuPlateMR);
    v.Reference("cloudBackgroundImage", cloudBackgroundImage);
    v.Setting("setRandomSettingOnStart", setRandomSettingOnStart);
    v.Setting("setRandomSettingFromListOnStart", setRandomSettingFromListOnStart);
    v.Setting("alwaysUpdate", alwaysUpdate);
    v.State("cycledLevel", cycledLevel);
    v.State("firstEnv", firstEnv);
    v.State("secondEnv", secondEnv);
    v.State("changeTime", changeTime);
    v.State("changeTimer", changeTimer);
    v.State("settingRatio", settingRatio);
    v.State("previousSettingRatio", previousSettingRatio);
    v.State("firstUpdate", firstUpdate);
    v.Reference("instantiatedEnvironment", instantiatedEnvironment);
}

// ---------------------------------------------------------------- set-up

void ColorScheme::ForceStart() {
    instance = this;
    trackParentScript = TrackParentScript::trackParentScript;
    changeTimer = 100.0f;
    settingRatio = 0.0f;
    // An empty order would give the clamp below an upper bound of -1 and leave nothing to index.
    if (settingsOrder.empty()) {
        Log::Once(ELogLevel::Warning, "ColorScheme.order", "ColorScheme",
                  "settingsOrder is empty; every level shows the first environment");
        settingsOrder = {0};
    }
    // Each entry covers twenty levels: level 20 gives 19 / 20 = 0 and level 21 gives 20 / 20 = 1.
    // Levels past the end stay on the last entry, and a level below 1 counts as 1.
    const int block =
        std::clamp((std::max(cycledLevel, 1) - 1) / 20, 0, static_cast<int>(settingsOrder.size()) - 1);
    firstEnv = ValidEnv(LevelOverride::environment >= 0 ? LevelOverride::environment
                                                        : settingsOrder[static_cast<size_t>(block)]);
    // Left unset, a level that never changes environment would fade its water toward environment 0.
    secondEnv = firstEnv;
    // The only call that also sets the track's rotation and floor texture, so trackParentScript
    // has to be assigned before it.
    LerpColorSchemeSnake(0.0f, true);
}

// ---------------------------------------------------------------- ticks

void ColorScheme::Update() {
    if (firstUpdate) {
        firstUpdate = false;
        // A tester's chosen environment is not drawn over.
        if (setRandomSettingOnStart && LevelOverride::environment < 0) {
            firstEnv = DrawRandomEnvironment();
            secondEnv = firstEnv;
            LerpColorSchemeSnake(0.0f, false);
        }
    }
    // With a changeTime of 2, half a second gives a ratio of 0.25. The last step may overshoot,
    // hence the clamp, and a changeTime of 0 never reaches the division.
    if (changeTimer < changeTime) {
        changeTimer += Time::deltaTime();
        settingRatio = Clamp01(changeTimer / changeTime);
    }
    // The exact comparison works because the previous ratio is a plain copy. The look is applied
    // while the ratio moves, including its final step, and then rests unless alwaysUpdate is set.
    if (alwaysUpdate || settingRatio != previousSettingRatio) LerpColorSchemeSnake(settingRatio, false);
    previousSettingRatio = settingRatio;
}

// ---------------------------------------------------------------- operations

void ColorScheme::StartSettingChange(int targetEnv, float newChangeTime) {
    // firstEnv is left alone, so a later change again starts from the first environment's water,
    // not from the previous target's.
    secondEnv = ValidEnv(targetEnv);
    changeTime = newChangeTime;
    changeTimer = 0.0f;
}

void ColorScheme::ChangeSettingImmediatly(int targetEnv) {
    secondEnv = ValidEnv(targetEnv);
    settingRatio = 1.0f;
    LerpColorSchemeSnake(1.0f, false);
}

void ColorScheme::ChangeSettingImmediatly() {
    LerpColorSchemeSnake(settingRatio, false);
}

void ColorScheme::ChangeSettingOnButton() {
    // Jumps to the farther end: 0.3 goes to 1, while 0.5 and above go to 0.
    settingRatio = settingRatio < 0.5f ? 1.0f : 0.0f;
    LerpColorSchemeSnake(settingRatio, false);
}

void ColorScheme::LerpColorSchemeSnake(float ratio, bool withFloorRotation) {
    // ValidEnv answers 0 even when there are no environments, so without this return the floor
    // list would be indexed while empty.
    if (EnvironmentCount() == 0) return;
    const int env = ValidEnv(firstEnv);
    const size_t e = static_cast<size_t>(env);
    Copy(refMaterialFloor, materialFloor[e]);
    if (const auto* sky = At(materialSky, env)) Copy(refMaterialSky, *sky);
    if (withFloorRotation) {
        if (TrackParentScript* track = trackParentScript.Get(); track && At(trackUVRotations, env)) {
            track->trackUVRotation = static_cast<float>(trackUVRotations[e]);
            if (refMaterialFloor && materialFloor[e])
                refMaterialFloor->SetTexture("_Texture", materialFloor[e]->GetTexture("_Texture"));
        }
    }

    // Water: only it and the fog plane follow the change's ratio.
    const bool firstWater = HasWater(env);
    const bool secondWater = HasWater(secondEnv);
    // When both environments have water, the first one's material stays for the whole change and
    // only the fog plane can move. A curve value of 0.5 with a maximum of 0.33 gives a
    // transparency of 0.165.
    if (firstWater && secondWater) {
        if (refRendererWater.Get()) Copy(refMaterialWater, materialWater[e]);
        if (hideWaterWithFog && fogPlaneMaterial)
            fogPlaneMaterial->SetFloat("_Transparency",
                                       fogHideMaxValue * Clamp01(fogHideCurve.Evaluate(ratio)));
    } else {
        // With water on one side only, water and fog run in opposite directions. At a ratio of
        // 0.25, water that is leaving keeps 0.75 of its alpha with fog at 0.0825; water that is
        // arriving has 0.25 of its alpha with fog at 0.2475. With no water at all the fog stays at
        // 0.33.
        const float a = Clamp01(ratio);
        float fog = kFogOverWater;
        if (firstWater) {
            FadeWater(*materialWater[e], 1.0f - a);
            fog = kFogOverWater * a;
        } else if (secondWater) {
            FadeWater(*materialWater[static_cast<size_t>(secondEnv)], a);
            fog = kFogOverWater * Clamp01(1.0f - ratio);
        } else if (Renderer* water = refRendererWater.Get()) {
            water->SetEnabled(false);
        }
        if (fogPlaneMaterial) fogPlaneMaterial->SetFloat("_Transparency", fog);
    }
    // Undoes the disabling above once either environment has water.
    if ((firstWater || secondWater) && refRendererWater.Get()) refRendererWater.Get()->SetEnabled(true);

    if (const Blade* blade = At(bladeMaterials, env)) {
        Copy(refMaterialBlade_1, blade->materialBlade1);
        Copy(refMaterialBlade_2, blade->materialBlade2);
    }
    if (const auto* m = At(obstacle_1_Materials, env)) Copy(refMaterialObstacle_1, *m);
    if (const auto* m = At(obstacle_2_Materials, env)) Copy(refMaterialObstacle_2, *m);

    if (const glm::vec4* fog = At(colorFog, env)) {
        RenderSettings::fogColor = *fog;
        if (Image* cloud = cloudBackgroundImage.Get()) cloud->color = *fog;
    }
    if (const FogDistances* d = At(fogDistances, env)) {
        RenderSettings::fogStartDistance = d->startDistance;
        RenderSettings::fogEndDistance = d->endDistance;
    }

    if (instantiateEnvironment) {
        // The scenery is instantiated once; while that copy exists, later calls stop here and
        // leave the menu plate alone too.
        if (instantiatedEnvironment.Get()) return;
        if (const auto* scenery = At(enviroments, env); scenery && scenery->Get()) {
            GameObject* copy =
                Engine::Get().Instantiate(*scenery->Get(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
            copy->SetActive(true);
            instantiatedEnvironment = copy;
        }
        if (Renderer* plate = menuPlateMR.Get(); plate && plate->sharedMaterials.size() > 1)
            if (const auto* m = At(obstacle_1_Materials, env)) plate->sharedMaterials[1] = *m;
        // In this mode the list holds the sources to copy from, so the switching below must not
        // touch them.
        return;
    }
    // Exactly the entry at the environment's index is active; a list too short for it ends up all
    // hidden.
    for (size_t i = 0; i < enviroments.size(); ++i)
        if (GameObject* scenery = enviroments[i].Get()) scenery->SetActive(i == e);
}

void ColorScheme::SwichMaterial(Material& ref, const Material& set) {
    ref.CopyPropertiesFromMaterial(set);
}

// Takes over just these colors, and only those the source has; everything else in ref stays.
void ColorScheme::SwichColor(Material& ref, const Material& set) {
    for (const char* name : {"_ColorMain", "_MidColor", "_SpecColor"})
        if (set.HasProperty(name)) ref.SetColor(name, set.GetColor(name));
}

// ---------------------------------------------------------------- helpers

bool ColorScheme::HasWater(int env) const {
    // An index outside the list and a null entry both count as having no water.
    const auto* m = At(materialWater, env);
    return m && *m;
}

int ColorScheme::ValidEnv(int env) const {
    if (env >= 0 && env < EnvironmentCount()) return env;
    Log::Once(ELogLevel::Warning, "ColorScheme.env", "ColorScheme",
              "environment " + std::to_string(env) + " does not exist; showing the first environment");
    return 0;
}

int ColorScheme::DrawRandomEnvironment() {
    const bool fromList = setRandomSettingFromListOnStart && !randomSettingsList.empty();
    const int count = fromList ? static_cast<int>(randomSettingsList.size()) : EnvironmentCount();
    if (count <= 0) return firstEnv;
    // Maps a drawn position to an environment, so an environment listed twice is twice as likely
    // per draw.
    auto candidate = [&](int i) { return fromList ? randomSettingsList[static_cast<size_t>(i)] : i; };
    // Held by reference so that the draws advance the shared stream; a copy would leave it where
    // it was.
    RandomStream& random = GameSeeds::decoration;
    // Only a watered environment is wanted; when no candidate has water no draw could ever end,
    // so the draws are bounded and the list is searched after them.
    for (int draw = 0; draw < kMaxWaterDraws; ++draw) {
        const int env = candidate(random.Range(0, count));
        if (HasWater(env)) return ValidEnv(env);
    }
    for (int i = 0; i < count; ++i)
        if (HasWater(candidate(i))) return ValidEnv(candidate(i));
    Log::Once(
        ELogLevel::Warning, "ColorScheme.random", "ColorScheme",
        "no candidate of the random environment has water; keeping environment " + std::to_string(firstEnv));
    return firstEnv;
}

void ColorScheme::FadeWater(const Material& source, float alphaFactor) {
    if (!refMaterialWater) return;
    for (const char* name : kWaterColors) {
        // Read from the source rather than the shared material, so repeated calls do not compound:
        // an alpha of 0.8 at factor 0.5 gives 0.4 every time.
        glm::vec4 c = source.GetColor(name);
        c.a *= alphaFactor;
        refMaterialWater->SetColor(name, c);
    }
}

}  // namespace holdrun
