#pragma once
// Keeps the camera rig on the player's runner until the race starts: before then nobody leads the
// camera (the runners wait), and while the track assembles the runners move into place, so the
// rig is put on them each frame rather than eased (the level must not open with a flight across
// the track). From the race start the leading runner moves the rig.
#include "platform/core/Component.h"

namespace holdrun {

class FollowCamera final : public ComponentOf<FollowCamera> {
  public:
    void LateUpdate() override;
};

}  // namespace holdrun
