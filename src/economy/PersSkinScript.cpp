/*
 * Shows one skin's accessories on a body by hiding those of every preset and then activating those
 * of the requested one. On the way it can swap a material on the accessories' renderers, and it
 * collects those renderers in accessoriesMRs. previousAccessoriesIndex links the calls: switching
 * on records it, while switching off and Shown() read it. The three-argument overload stores its
 * materials in the component, so later calls with a name alone use them too.
 */
#include "economy/PersSkinScript.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Material.h"
#include "platform/scene/Renderer.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

// Cuts the name at the mark, so "Gold (Instance)" becomes "Gold"; a name without a mark comes back
// whole. The result views the caller's string and must not outlive it.
std::string_view WithoutInstanceMark(std::string_view name) {
    for (std::string_view mark : {" (Instance)", "(Instance) "})
        if (const size_t at = name.find(mark); at != std::string_view::npos) return name.substr(0, at);
    return name;
}

}  // namespace

void PersSkinScript::DescribeFields(FieldVisitor& v) {
    v.Reference("persScript", persScript);
    for (AccessoriesPresets& p : accessoriesPresets) v.Reference("accessories", p.accessories);
    v.State("previousAccessoriesIndex", previousAccessoriesIndex);
    v.Reference("accessoriesMRs", accessoriesMRs);
    v.State("leaveRightFootprint", leaveRightFootprint);
}

// ---------------------------------------------------------------- operations

void PersSkinScript::SwitchAccessoriesPresetOn(std::string_view presetName) {
    if (accessoriesPresets.empty()) return;
    // Every preset's, not only the last one's: a body shows one skin's accessories at a time.
    HideAll();
    // A name that matches no preset falls back to the last one. Among duplicate names the first
    // match wins, because the loop stops once found is set.
    size_t index = accessoriesPresets.size() - 1;
    bool found = false;
    for (size_t i = 0; i < accessoriesPresets.size() && !found; ++i)
        if (accessoriesPresets[i].presetName == presetName) {
            index = i;
            found = true;
        }
    // Recorded for a matched name only; the fallback leaves the index as it was.
    if (found) previousAccessoriesIndex = static_cast<int>(index);
    const AccessoriesPresets& preset = accessoriesPresets[index];
    // One-way: a preset that does leave a right footprint does not set the flag back to true.
    if (persScript && !preset.leaveRightFootprint) leaveRightFootprint = false;
    for (const Handle<GameObject>& h : preset.accessories) {
        GameObject* accessory = h.Get();
        if (!accessory) continue;
        std::vector<Renderer*> renderers;
        accessory->GetComponentsInChildren<Renderer>(renderers, true);
        for (Renderer* r : renderers) {
            bool known = false;
            // Switching the same skin on again meets the same renderers, so each is looked up
            // first to keep the list free of duplicates.
            for (const Handle<Renderer>& seen : accessoriesMRs) known = known || seen.Get() == r;
            if (!known) accessoriesMRs.emplace_back(r);
            if (!refMaterial || !materialToChange || r->sharedMaterials.empty() || !r->sharedMaterials[0])
                continue;
            // Compared by name without the mark, so an instance of refMaterial matches as well as
            // the material itself. Only the first material slot is checked.
            if (WithoutInstanceMark(r->sharedMaterials[0]->name) == refMaterial->name)
                r->SetSharedMaterial(materialToChange);
        }
        accessory->SetActive(true);
    }
}

void PersSkinScript::SwitchAccessoriesPresetOn(std::string_view presetName,
                                               std::shared_ptr<Material> newMaterialToChange,
                                               std::shared_ptr<Material> newRefMaterial) {
    // Both members must be set before the call below, which reads them. The outline width is
    // changed on the material object itself, so everything sharing that object sees it.
    materialToChange = std::move(newMaterialToChange);
    refMaterial = std::move(newRefMaterial);
    if (materialToChange) materialToChange->SetFloat("_OutlineWidth", 0.0f);
    SwitchAccessoriesPresetOn(presetName);
}

// Hides the recorded preset but keeps its index, so Shown() still returns it afterwards.
void PersSkinScript::SwitchAccessoriesPresetOff() {
    if (previousAccessoriesIndex < 0 ||
        previousAccessoriesIndex >= static_cast<int>(accessoriesPresets.size()))
        return;
    for (const Handle<GameObject>& h :
         accessoriesPresets[static_cast<size_t>(previousAccessoriesIndex)].accessories)
        if (GameObject* accessory = h.Get()) accessory->SetActive(false);
}

const PersSkinScript::AccessoriesPresets* PersSkinScript::Shown() const {
    if (previousAccessoriesIndex < 0 ||
        previousAccessoriesIndex >= static_cast<int>(accessoriesPresets.size()))
        return nullptr;
    // Points into accessoriesPresets, so adding or removing presets can leave the pointer
    // dangling.
    return &accessoriesPresets[static_cast<size_t>(previousAccessoriesIndex)];
}

// ---------------------------------------------------------------- helpers

void PersSkinScript::HideAll() {
    for (const AccessoriesPresets& p : accessoriesPresets)
        for (const Handle<GameObject>& h : p.accessories)
            if (GameObject* accessory = h.Get()) accessory->SetActive(false);
}

}  // namespace holdrun
