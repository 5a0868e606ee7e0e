#pragma once
// The level's track: its parts joined end to end, assembled over four frames, with every marker,
// obstacle and action given one distance along the whole track.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "track/OffsetInfo.h"

namespace holdrun {

class SplineComputer;
class SplineMesh;
class CameraSetter;
class CameraSetterManager;
class PlayersParentScript;

// Optional on a track part: sideways offset ramps of the runners' bodies.
class TrackPartOffsetScript final : public ComponentOf<TrackPartOffsetScript> {
  public:
    std::vector<OffsetInfo> offsetInfos;
};

class TrackParentScript final : public ComponentOf<TrackParentScript> {
  public:
    static inline Handle<TrackParentScript> trackParentScript;

    // Settings.
    std::string trackName;
    std::vector<Handle<GameObject>> sets;
    bool randomChild = false;
    Handle<GameObject> finishGO;
    float trackUVRotation = 180.0f;
    float thisWaterLevelY = -25.1f;
    glm::vec3 lastPartPos{0.0f};
    glm::quat lastPartRot{1.0f, 0.0f, 0.0f, 0.0f};

    // Assembly results.
    std::vector<Handle<Transform>> nodesParents;
    std::vector<Handle<SplineMesh>> splineMeshes;
    std::vector<Handle<SplineComputer>> splineComputers;
    std::vector<float> lengths;
    std::vector<float> startOffsetDistances;
    std::vector<float> endOffsetDistances;
    std::vector<glm::vec3> endPosOffsets;
    std::vector<Handle<CameraSetter>> actionsHolders;
    std::vector<float> actionsDistances;
    std::vector<float> checkPointsDistances;  // of the template; nothing in a race reads them
    float overallTrackLength = 0.0f;
    Handle<CameraSetterManager> cameraSetterManager;
    bool bossLevel = false;  // set by the level controller: a boss finish has no stairs
    Handle<PlayersParentScript> playersParentScript;
    Handle<Transform> waterTr;

    bool zeroUpdate = true;
    bool firstUpdate = false;
    bool secondUpdate = false;
    bool thirdUpdate = false;
    bool isUpdated = false;
    bool trackIsReady = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void ZeroStep();
    void FirstStep();
    void SecondStep();
    void ThirdStep();
    void FourthStep();
    void FifthStep() {}
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
