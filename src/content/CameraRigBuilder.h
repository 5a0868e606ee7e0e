#pragma once
// The game scene's camera rig, from the rig's data: the director on the root that follows the
// runner, the rotator, the camera in its race pose, the pose markers of the intro and the end
// moves, the podium's two poses and the bots' small camera. The placement manager gets the rig's
// parts and easing.
#include "camera/CameraRigData.h"

namespace holdrun {

class CameraScript;
class CameraSetterManager;

class CameraRigBuilder {
  public:
    static CameraScript& Build(const CameraRigData& data, CameraSetterManager& placements);
};

}  // namespace holdrun
