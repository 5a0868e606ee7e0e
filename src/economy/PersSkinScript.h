#pragma once
// On every runner body and on the shop's preview runner: the accessories of every skin, hidden
// under the body's accessory holders, and which skin's are shown.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"

namespace holdrun {

class Material;
class PersScript;
class Renderer;

class PersSkinScript final : public ComponentOf<PersSkinScript> {
  public:
    struct AccessoriesPresets {
        std::string presetName;
        std::vector<Handle<GameObject>> accessories;
        bool leaveRightFootprint = true;
    };

    // ---- settings ----
    Handle<PersScript> persScript;  // the runner, when the body is one
    std::vector<AccessoriesPresets> accessoriesPresets;
    // An accessory material swap: renderers drawing `refMaterial` take `materialToChange`.
    std::shared_ptr<Material> refMaterial;
    std::shared_ptr<Material> materialToChange;

    // ---- state ----
    int previousAccessoriesIndex = -1;
    std::vector<Handle<Renderer>> accessoriesMRs;  // every accessory renderer shown so far
    // False once the runner wears a skin without a right foot print (a pegged leg).
    bool leaveRightFootprint = true;

    void DescribeFields(FieldVisitor& v) override;

    // ---- operations ----
    void SwitchAccessoriesPresetOn(std::string_view presetName);
    void SwitchAccessoriesPresetOn(std::string_view presetName, std::shared_ptr<Material> newMaterialToChange,
                                   std::shared_ptr<Material> newRefMaterial);
    void SwitchAccessoriesPresetOff();
    // The preset shown, or nullptr before any.
    const AccessoriesPresets* Shown() const;

  private:
    void HideAll();
};

}  // namespace holdrun
