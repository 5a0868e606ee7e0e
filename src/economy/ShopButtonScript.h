#pragma once
// One skin button of the shop's carousel. It sits under an object named after its skin, which
// also holds the images "Back" (the background), "Lock" and "Applied Icon" (with one child).
#include <string>

#include "platform/core/Component.h"

namespace holdrun {

class Button;
class ScrollScript;

// What a button's "Back" shows.
enum class EBackLook { Locked, Highlighted, Applied, Unselected };

class ShopButtonScript final : public ComponentOf<ShopButtonScript> {
  public:
    // ---- settings ----
    Handle<Button> thisButton;
    Handle<ScrollScript> scrollScript;
    int materialIndex = 0;
    int skinIndex = 0;
    int clothIndex = -1;

    // ---- state ----
    std::string skinPresetName;  // the parent's name
    bool buttonIsLocked = false;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void OnEnable() override;

    // ---- event handlers ----
    // Preview.
    void SelectThisSkin();
    // Apply: this skin becomes the one the player wears.
    void SaveSkinName();
    // Back to the look of a button neither previewed nor applied.
    void Unselect();
    // The applied one no longer.
    void Unapply();

    // The place of the skin in the shop's order (its parent's among its siblings).
    int Position() const;

  private:
    void SetBack(EBackLook look) const;
    void Show(const char* child, bool shown) const;
    bool setUpB = false;
};

}  // namespace holdrun
