#pragma once
// The view of the race until the camera director takes over: the rig's Camera, kept behind the
// leading runner. While the race has not started nobody leads the camera, so this points the
// rig at the player's runner, and keeps it there without easing until the track is assembled
// (the runners move into place meanwhile; the level must not open with a flight across it).
#include "platform/scene/Camera.h"
#include "platform/core/Component.h"

namespace holdrun {

class FollowCamera final : public ComponentOf<FollowCamera> {
  public:
    float fieldOfView = 60.0f;
    float farClipPlane = 400.0f;
    float followLerp = 6.0f;
    float standingPullBack = 3.0f;  // metres behind the player, before the race

    void LateUpdate() override;

  private:
    bool placed = false;
};

}  // namespace holdrun
