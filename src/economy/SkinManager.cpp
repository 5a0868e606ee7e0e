/*
 * Dresses the runners: it finds a preset by name, copies its look into a material and writes its
 * colours into the roster's lists. ForceStart does this for the applied skin, SetPlayerSkin for a
 * skin named by the caller and the slot overload for a bot; all of them go through LoadPersSkin
 * and SetNewColors. The applied and unlocked skins are read from Preferences. Colours and
 * accessories have no effect until playersParentScript is set.
 */
#include "economy/SkinManager.h"

#include "economy/PersSkinScript.h"
#include "economy/ShopButtonScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/scene/Material.h"
#include "play/SavedKeys.h"
#include "track/PlayersParentScript.h"

namespace holdrun {

void SkinManager::DescribeFields(FieldVisitor& v) {
    v.Reference("playersParentScript", playersParentScript);
    v.Reference("selectedSkinButton", selectedSkinButton);
    v.Reference("appliedSkinButton", appliedSkinButton);
    v.Reference("persAnimator", persAnimator);
    v.State("skinName", skinName);
}

// ---------------------------------------------------------------- set-up

void SkinManager::Awake() {
    // One per application: a second copy, made by a scene that also holds one, goes away.
    if (skinManager && skinManager.Get() != this) {
        // The static handle stays on the first manager, and the early return keeps this copy from
        // being marked to outlive the scene.
        Engine::Get().Destroy(gameObject());
        return;
    }
    skinManager = this;
    Engine::Get().DontDestroyOnLoad(gameObject());
}

void SkinManager::ForceStart() {
    if (!playerRefMaterial) return;
    const SkinPreset& preset = LoadPersSkin(AppliedSkin(), *playerRefMaterial);
    SetNewColors(1, preset);
    // Slot 1 now shares the player's material, so a later SetPlayerSkin repaints it in place.
    if (PlayersParentScript* roster = playersParentScript.Get(); roster && roster->refMaterials.size() > 1)
        roster->refMaterials[1] = playerRefMaterial;
}

void SkinManager::SetPlayerAccessories() {
    const PlayersParentScript* roster = playersParentScript.Get();
    // The player is index 0 among the skin components, though its material and colours sit in slot
    // 1.
    if (!roster || roster->persSkinScripts.empty()) return;
    if (PersSkinScript* skin = roster->persSkinScripts[0].Get())
        skin->SwitchAccessoriesPresetOn(AppliedSkin());
}

// ---------------------------------------------------------------- operations

const SkinPreset& SkinManager::FindPreset(std::string_view presetName) const {
    // The returned reference points into skinsPresets or at the fallback member, so it holds only
    // until the list changes.
    if (skinsPresets.empty()) return fallback;
    for (const SkinPreset& p : skinsPresets)
        if (p.presetName == presetName) return p;
    const SkinPreset& last = skinsPresets.back();
    Log::Once(ELogLevel::Warning, "skins:unknown:" + std::string(presetName), "Skins",
              "no skin is named \"" + std::string(presetName) + "\": wearing \"" + last.presetName + "\"");
    return last;
}

const SkinPreset& SkinManager::LoadPersSkin(std::string_view presetName, Material& material) {
    const SkinPreset& preset = FindPreset(presetName);
    skinName = preset.skinName;
    // A preset without a material takes the default white one. The copy goes first so that the
    // texture and cut mask written below have the last word.
    if (const Material* look = preset.material ? preset.material.get() : defaultWhiteMaterial.get())
        material.CopyPropertiesFromMaterial(*look);
    if (Animator* a = persAnimator.Get()) a->Play("Waving");
    material.SetMainTexture(preset.skin);
    ClearCutMask(material);
    return preset;
}

void SkinManager::LoadPersSkin(std::string_view presetName, PlayersParentScript& roster, int slot) {
    if (slot < 0 || slot >= static_cast<int>(roster.refMaterials.size())) return;
    std::shared_ptr<Material>& material = roster.refMaterials[static_cast<size_t>(slot)];
    // An empty slot gets its material here; `material` refers to the slot itself, so the roster
    // keeps it.
    if (!material) material = std::make_shared<Material>("Holdrun/Body");
    SetNewColors(slot, LoadPersSkin(presetName, *material));
}

void SkinManager::SetNewColors(int slot, const SkinPreset& preset) {
    PlayersParentScript* roster = playersParentScript.Get();
    if (!roster || slot < 0) return;
    const auto i = static_cast<size_t>(slot);
    auto put = [i](std::vector<glm::vec4>& list, const glm::vec4& c) {
        // Each list is checked by itself: for slot 2, a list of three takes the colour and a list
        // of two is left alone.
        if (i < list.size()) list[i] = c;
    };
    put(roster->cuttedColors, preset.cuttedColor);
    put(roster->mainColors, preset.mainColor);
    put(roster->maskColors, preset.maskColor);
    put(roster->trailColors, preset.trailColor);
    put(roster->splashColors, preset.splashColor);
    put(roster->footprintsColors, preset.footprintsColor);
}

void SkinManager::SetPlayerSkin(std::string_view presetName) {
    if (!playerRefMaterial) return;
    SetNewColors(1, LoadPersSkin(presetName, *playerRefMaterial));
}

void SkinManager::SaveSkin() {
    if (Animator* a = persAnimator.Get()) a->SetTrigger("Applied");
    // Storing the name is left to the selected button; with none selected the trigger still fires.
    if (ShopButtonScript* b = selectedSkinButton.Get()) b->SaveSkinName();
}

bool SkinManager::IsUnlocked(std::string_view presetName) {
    if (presetName == keys::kPurpleSkin || Preferences::GetInt(keys::UnlockSkins, 0) == 1) return true;
    // The preset name is itself the key, so renaming a preset loses its stored unlock.
    return Preferences::GetInt(presetName, 0) == 1;
}

void SkinManager::ClearCutMask(Material& material) {
    material.SetVector("_PlaneNormal", glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    material.SetVector("_PlanePosition", glm::vec4(0.0f, 1000.0f, 0.0f, 0.0f));
}

std::string SkinManager::AppliedSkin() {
    return Preferences::GetString(keys::AppliedSkin, keys::kPurpleSkin);
}

}  // namespace holdrun
