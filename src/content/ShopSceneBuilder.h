#pragma once
// The skin shop (scene 2), made in code: the preview runner on a podium, the skin's name and the
// hints of a locked skin, the select and play buttons, and the carousel of skin buttons along the
// bottom, one per skin in the skin manager's order.
namespace holdrun {

class SkinManager;

class ShopSceneBuilder {
  public:
    static void Build(SkinManager& skins);
};

}  // namespace holdrun
