#pragma once
// The A/B cohort keeper. Made by the loading scene and kept across scenes, so its presence tells
// the game scene that the loading scene has run.
#include "platform/core/Component.h"

namespace holdrun {

class ABTests final : public ComponentOf<ABTests> {
  public:
    static inline Handle<ABTests> instance;
    bool onBeta = false;

    void Awake() override;
};

}  // namespace holdrun
