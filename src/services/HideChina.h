#pragma once
// Removes its object from the China-market edition.
#include "platform/core/Component.h"

namespace holdrun {

class HideChina final : public ComponentOf<HideChina> {
  public:
    void OnEnable() override;

  private:
    bool checked = false;
};

}  // namespace holdrun
