#pragma once
// Real frames of the game scene, with the camera rig at hand: placements added to the live
// placement manager, frames with or without the player's finger, and runners seen on a screen.
#include <algorithm>
#include <string>
#include <vector>

#include "camera/CameraScript.h"
#include "camera/CameraSetter.h"
#include "camera/CameraSetterManager.h"
#include "platform/core/Time.h"
#include "platform/data/Preferences.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "play/RaceFixture.h"
#include "play/SavedKeys.h"

namespace holdrun::testing {

struct PlacementSpec {
    float distance = 0.0f;
    glm::vec3 position{0.0f, 5.0f, -10.0f};
    float fieldOfView = 40.0f;
    float timeToChange = 0.0f;
    bool byDistance = false;
    bool lockHeading = false;
    bool enabled = true;
};

class CameraFixture : public RaceFixture {
  public:
    static CameraScript& Director() { return *CameraScript::cameraScript.Get(); }
    static CameraSetterManager& Placements() { return *CameraSetterManager::cameraSetterManager.Get(); }
    static PersScript& Player() { return *PersScript::playerPersScript.Get(); }
    static Transform& CameraTr() { return *Director().cameraTr.Get(); }

    // The level without the intro, as after a restart, with the race started.
    GameManager& StartRaceWithoutIntro(SimPolicy policy = SimPolicy::Hold) {
        Preferences::SetInt(keys::QuickStart, 1);
        Start(policy);
        GameManager& gm = EnterGameScene();
        for (int i = 0; i < 600 && !gm.gameStarted; ++i) sim->Frame();
        EXPECT_TRUE(gm.gameStarted) << "the race never started";
        sim->Frame();  // the runners join the track
        return gm;
    }

    // A frame with no finger on the screen, whatever the policy.
    void Idle(int frames = 1) {
        for (int i = 0; i < frames; ++i) sim->engine().Tick(SimRunner::kFrameStep);
    }

    // The track's placements give way to the test's own; its obstacles stay.
    static void ClearPlacements(CameraSetterManager& m) {
        m.distances.clear();
        m.transitWithDistance.clear();
        m.lockPersRotations.clear();
        m.lockPersPoss.clear();
        m.times.clear();
        m.cameraRotatorEulers.clear();
        m.cameraTargetTrs.clear();
        m.targetCameraFOVs.clear();
        m.objectsToHide.clear();
        m.thisDistanceIndex = 0;
    }

    static CameraSetter& AddPlacement(const PlacementSpec& s) {
        CameraSetterManager& m = Placements();
        Engine& e = Engine::Get();
        GameObject* marker = e.CreateGameObject("Test Marker", m.transform());
        auto* setter = marker->AddComponent<CameraSetter>();
        setter->timeToChange = s.timeToChange;
        setter->transitCameraWithDistance = s.byDistance;
        setter->lockPersRotation = s.lockHeading;
        setter->SetEnabled(s.enabled);
        setter->CalculateTrueDistance(s.distance);
        GameObject* target = e.CreateGameObject("TargetCameraTr", marker->transform());
        target->transform()->SetLocalPositionAndRotation(s.position, Euler(15.0f, 0.0f, 0.0f));
        auto* fov = target->AddComponent<Camera>();
        fov->fieldOfView = s.fieldOfView;
        fov->SetEnabled(false);
        m.AddObstacle(*setter);
        return *setter;
    }

    static glm::vec3 TargetPosition(const CameraSetter& s) {
        return s.transform()->Find("TargetCameraTr")->localPosition();
    }

    // The screen rectangle, in pixels from the bottom left, that a runner's drawn pose covers
    // (body, legs, hands and all).
    static ScreenRect OnScreen(PersScript& runner, const Camera& cam, float w, float h) {
        std::vector<SkinnedMeshRenderer*> skins;
        runner.gameObject()->GetComponentsInChildren(skins);
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (SkinnedMeshRenderer* skin : skins) {
            const Bounds b = skin->CurrentPose().bounds;
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                                     (corner & 4) ? 1.0f : -1.0f);
                const glm::vec3 world =
                    glm::vec3(skin->bakeToWorld() * glm::vec4(b.center + sign * b.extents, 1.0f));
                const glm::vec3 p = cam.WorldToScreenPoint(world, w, h);
                lo = glm::min(lo, glm::vec2(p));
                hi = glm::max(hi, glm::vec2(p));
            }
        }
        return {lo, hi - lo};
    }
};

}  // namespace holdrun::testing
