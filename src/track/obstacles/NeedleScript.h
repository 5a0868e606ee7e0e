#pragma once
// One needle of a needle gun's pool: its tip stays on it and it never drifts on its own; the gun
// moves it.
#include "platform/core/Component.h"

namespace holdrun {

class NeedleScript final : public ComponentOf<NeedleScript> {
  public:
    void Update() override;
};

}  // namespace holdrun
