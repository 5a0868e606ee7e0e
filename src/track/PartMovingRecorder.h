#pragma once
// Records the local pose of its object on every physics step while recording, so that a chain
// of parts pushed around by physics once can be played back later without physics.
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class PartMovingRecorder final : public ComponentOf<PartMovingRecorder> {
  public:
    // Settings.
    bool startRecording = false;

    // State: the recording.
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;

    void FixedUpdate() override;
    // Puts the object back at its first recorded pose and hands its body to the playback.
    void StopRecording();
    int sampleCount() const { return static_cast<int>(positions.size()); }
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
