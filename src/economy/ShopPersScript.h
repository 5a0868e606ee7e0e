#pragma once
// The shop's preview runner: it runs on the spot, bent as much as `bendRatio` says, never cut.
#include "platform/core/Component.h"

namespace holdrun {

class Animator;

class ShopPersScript final : public ComponentOf<ShopPersScript> {
  public:
    // ---- settings ----
    Handle<Animator> animator;
    float bendRatio = 0.35f;

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void OnEnable() override;

    // ---- ticks ----
    void Update() override;

    // ---- operations ----
    void ResetMaterialMasks();

  private:
    bool startedB = false;
};

}  // namespace holdrun
