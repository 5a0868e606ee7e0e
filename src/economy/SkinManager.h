#pragma once
// The skins and the applied one. One per application run: it keeps the presets, the player's
// body material (rewritten when a skin is loaded) and writes a skin's colours into the roster's
// lane lists. A name that matches no preset falls back to the last preset.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "economy/SkinPreset.h"
#include "platform/core/Component.h"

namespace holdrun {

class Animator;
class Material;
class PlayersParentScript;
class ShopButtonScript;

class SkinManager final : public ComponentOf<SkinManager> {
  public:
    static inline Handle<SkinManager> skinManager;

    // ---- settings ----
    std::vector<SkinPreset> skinsPresets;  // the shop's order; the first is the default skin
    std::shared_ptr<Material> playerRefMaterial;
    std::shared_ptr<Material> defaultWhiteMaterial;

    // ---- state ----
    Handle<PlayersParentScript> playersParentScript;  // the level controller's, at scene start
    Handle<ShopButtonScript> selectedSkinButton;
    Handle<ShopButtonScript> appliedSkinButton;
    Handle<Animator> persAnimator;  // the shop's preview runner
    std::string skinName;           // display name of the last skin loaded

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Awake() override;
    // The applied skin into the player's material, its colours into the player's lane.
    void ForceStart();
    // The roster's first skin component (the player's) shows the applied skin's accessories.
    void SetPlayerAccessories();

    // ---- operations ----
    const SkinPreset& LoadPersSkin(std::string_view presetName, Material& material);
    // A bot's skin: into the roster's material of lane `slot`, with its colours.
    void LoadPersSkin(std::string_view presetName, PlayersParentScript& roster, int slot);
    void SetNewColors(int slot, const SkinPreset& preset);
    void SetPlayerSkin(std::string_view presetName);
    // The shop's apply: the preview waves and the previewed skin becomes the applied one.
    void SaveSkin();

    // The preset of that name; the last preset, reported once per name, when none matches.
    const SkinPreset& FindPreset(std::string_view presetName) const;
    // True when the player owns the skin: the default skin always, another when its stored
    // integer is 1 or "Unlock Skins" is 1.
    static bool IsUnlocked(std::string_view presetName);
    static std::string AppliedSkin();
    // No cut: the cut mask's plane far above the body.
    static void ClearCutMask(Material& material);

  private:
    SkinPreset fallback{.presetName = "Purple Skin", .skinName = "Purple"};  // when there are no presets
};

}  // namespace holdrun
