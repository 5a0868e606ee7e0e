#pragma once
// Reads the camera rig's file. Every problem names the file and the field; a field at fault reads
// as its default, so a bad file still gives a rig that plays.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "camera/CameraRigData.h"

namespace holdrun {

class CameraRigLoader {
  public:
    static CameraRigData Parse(std::string_view fileName, std::string_view text,
                               std::vector<std::string>& errors);
    // A missing file is a problem too: the rig's defaults stand in.
    static CameraRigData LoadFile(const std::filesystem::path& file, std::vector<std::string>& errors);
    // The intro ends on the frame its curve reaches 1, so a curve that stays below it over [0, 1]
    // would hold the race back for ever.
    static bool ReachesOne(const AnimationCurve& curve);
};

}  // namespace holdrun
