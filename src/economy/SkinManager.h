#pragma once
// The applied skin. Kept across scenes; the shop and the skin materials come with the shop.
#include <string>

#include "platform/core/Component.h"

namespace holdrun {

class PlayersParentScript;

class SkinManager final : public ComponentOf<SkinManager> {
  public:
    static inline Handle<SkinManager> skinManager;

    Handle<PlayersParentScript> playersParentScript;
    std::string skinName;

    void DescribeFields(FieldVisitor& v) override;
    void Awake() override;
    void ForceStart();
    void SetPlayerAccessories() {}
    void LoadPersSkin(const std::string& /*skin*/, PlayersParentScript& /*roster*/, int /*index*/) {}
};

}  // namespace holdrun
