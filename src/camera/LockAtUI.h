#pragma once
// A world-space label that always faces the main camera.
#include "platform/core/Component.h"

namespace holdrun {

class LockAtUI final : public ComponentOf<LockAtUI> {
  public:
    void LateUpdate() override;
};

}  // namespace holdrun
