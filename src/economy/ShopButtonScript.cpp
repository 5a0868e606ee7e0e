/*
 * Ties one carousel card to a skin: its first enabling reads the skin's name from the parent, sets
 * the lock look and registers the click. A tap previews the skin through SelectThisSkin(), and
 * SaveSkinName() makes it the applied one. SkinManager holds the selected and the applied button,
 * and each change first lets the previous holder restore its own look. Without the SkinManager
 * neither step does anything, and previewing also needs the ShopManager. The images belong to the
 * parent card, so they are looked up there by name.
 */
#include "economy/ShopButtonScript.h"

#include "economy/ScrollScript.h"
#include "economy/ShopManager.h"
#include "economy/SkinManager.h"
#include "platform/core/GameObject.h"
#include "platform/data/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "play/SavedKeys.h"

namespace holdrun {

void ShopButtonScript::DescribeFields(FieldVisitor& v) {
    v.Reference("thisButton", thisButton);
    v.Reference("scrollScript", scrollScript);
    v.Setting("materialIndex", materialIndex);
    v.Setting("skinIndex", skinIndex);
    v.Setting("clothIndex", clothIndex);
    v.State("skinPresetName", skinPresetName);
    v.State("buttonIsLocked", buttonIsLocked);
    v.State("setUpB", setUpB);
}

// ---------------------------------------------------------------- set-up

void ShopButtonScript::OnEnable() {
    if (setUpB) return;
    // Set before the parent check, so a button enabled without a parent is not set up by a later
    // enabling either.
    setUpB = true;
    const Transform* parent = transform()->parent();
    if (!parent) return;
    skinPresetName = parent->gameObject()->GetName();
    buttonIsLocked = !SkinManager::IsUnlocked(skinPresetName);
    if (buttonIsLocked) SetBack(EBackLook::Locked);
    Show("Lock", buttonIsLocked);
    if (Button* b = thisButton.Get()) {
        Handle<ShopButtonScript> self(this);
        b->AddListener([self] {
            ShopButtonScript* button = self.Get();
            const ScrollScript* scroll = button ? button->scrollScript.Get() : nullptr;
            // Filters out clicks that end a drag or began on another button. Without a
            // ScrollScript every click selects.
            if (button && (!scroll || scroll->IsTap(*button))) button->SelectThisSkin();
        });
    }
    if (skinPresetName == SkinManager::AppliedSkin()) {
        // The order matters: selecting paints the card as highlighted and shows the select button,
        // then saving paints it as applied and hides that button again.
        SelectThisSkin();
        SaveSkinName();
        if (ScrollScript* scroll = scrollScript.Get()) scroll->Focus(Position());
    }
}

// ---------------------------------------------------------------- event handlers

void ShopButtonScript::SelectThisSkin() {
    SkinManager* skins = SkinManager::skinManager.Get();
    ShopManager* shop = ShopManager::shopManager.Get();
    if (!skins || !shop) return;
    const bool applied = skins->appliedSkinButton.Get() == this;
    // Must come before ShowLockHint(), which hides the select button again for a locked skin.
    if (GameObject* select = shop->selectButton.Get()) select->SetActive(!applied);
    if (ShopButtonScript* previous = skins->selectedSkinButton.Get(); previous && previous != this)
        previous->Unselect();
    const SkinPreset& preset = skins->FindPreset(skinPresetName);
    // The level falls back to ten times the position, so the card at position 3 asks for level 30
    // unless the shop lists the skin as a boss's.
    shop->ShowLockHint(buttonIsLocked, preset.unlockHint == EUnlockHint::Tomorrow,
                       shop->OpenLevelOf(skinPresetName, Position() * 10));
    // Covers the applied colour too while that skin is previewed; Unselect() brings it back.
    SetBack(EBackLook::Highlighted);
    skins->selectedSkinButton = this;
    skins->SetPlayerSkin(skinPresetName);
    shop->ShowSkin(skinPresetName, skins->skinName);
}

void ShopButtonScript::SaveSkinName() {
    SkinManager* skins = SkinManager::skinManager.Get();
    if (!skins) return;
    Preferences::SetString(keys::AppliedSkin, skinPresetName);
    // Saving the button that is already applied skips this, so it does not lose its icon.
    if (ShopButtonScript* previous = skins->appliedSkinButton.Get(); previous && previous != this)
        previous->Unapply();
    skins->appliedSkinButton = this;
    if (ShopManager* shop = ShopManager::shopManager.Get())
        if (GameObject* select = shop->selectButton.Get()) select->SetActive(false);
    SetBack(EBackLook::Applied);
    Show("Applied Icon", true);
    if (ScrollScript* scroll = scrollScript.Get()) {
        // Only records where the applied card rests, by the same formula as ScrollScript::Focus(),
        // without moving the strip.
        scroll->focusButtonIndex = Position() - 1;
        scroll->savedContentX = -scroll->Spacing() * static_cast<float>(scroll->focusButtonIndex);
    }
}

// Being applied is tested before being locked, so the applied button returns to the applied colour
// and the others to locked or unselected.
void ShopButtonScript::Unselect() {
    const SkinManager* skins = SkinManager::skinManager.Get();
    if (skins && skins->appliedSkinButton.Get() == this)
        SetBack(EBackLook::Applied);
    else
        SetBack(buttonIsLocked ? EBackLook::Locked : EBackLook::Unselected);
}

// A locked card keeps its current background and loses only the icon.
void ShopButtonScript::Unapply() {
    if (!buttonIsLocked) SetBack(EBackLook::Unselected);
    Show("Applied Icon", false);
}

// The sibling index of the card, or 0 without a parent. The carousel offsets and the fallback
// unlock level are both computed from it, so reordering cards changes both.
int ShopButtonScript::Position() const {
    const Transform* parent = transform()->parent();
    return parent ? parent->GetSiblingIndex() : 0;
}

// ---------------------------------------------------------------- helpers

void ShopButtonScript::SetBack(EBackLook look) const {
    // The colours live in the ScrollScript, shared by the buttons that refer to it. Without it, or
    // without a "Back" image, the card keeps its colour.
    const ScrollScript* scroll = scrollScript.Get();
    const Transform* parent = transform()->parent();
    const Transform* back = parent ? parent->Find("Back") : nullptr;
    Image* image = back ? back->gameObject()->GetComponent<Image>() : nullptr;
    if (!scroll || !image) return;
    switch (look) {
        case EBackLook::Locked:
            image->color = scroll->lockedButtonColor;
            break;
        case EBackLook::Highlighted:
            image->color = scroll->highlightedButtonColor;
            break;
        case EBackLook::Applied:
            image->color = scroll->appliedButtonColor;
            break;
        case EBackLook::Unselected:
            image->color = scroll->unselectedButtonColor;
            break;
    }
}

// A missing child is ignored. The name is wrapped in a string_view below because == on two char
// pointers would compare addresses, not text.
void ShopButtonScript::Show(const char* child, bool shown) const {
    const Transform* parent = transform()->parent();
    Transform* t = parent ? parent->Find(child) : nullptr;
    if (!t) return;
    t->gameObject()->SetActive(shown);
    // The applied icon's mark is its first child.
    if (std::string_view(child) == "Applied Icon" && t->childCount() > 0)
        t->GetChild(0)->gameObject()->SetActive(shown);
}

}  // namespace holdrun
