#pragma once
// Shows the player an emotion icon when something happens near them: a near miss, a hit, a long
// run. One icon at a time, for FaceDuration seconds, and none again until MinTimeBetweenTwoFaces
// more have passed. Off unless the remote setting EmojisConfig.IsEnabled is on at enable time.
#include <array>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "runner/RunnerRef.h"

namespace holdrun {

class PersScript;

enum class Face { None = 0, Wow = 1, Haha = 2, Angry = 3, Sad = 4 };

class EmojisManager final : public ComponentOf<EmojisManager> {
  public:
    // Raised by the parts that know the moment; the manager only listens.
    static inline Event<PersScript*> ObstacleMissed;
    static inline Event<PersScript*> ObstacleHit;
    static inline Event<> Won;
    static inline Event<> Lost;
    static inline Event<> RunStarted;
    static inline Event<> RunStopped;

    static constexpr float kNearBotDistance = 8.0f;

    // ---- settings ----
    Handle<GameObject> EmojiContainer;
    std::array<Handle<GameObject>, 4> faceModels;  // wow, haha, angry, sad
    float RunLongTimeTrigger = 3.0f;
    float FaceDuration = 3.0f;
    float MinTimeBetweenTwoFaces = 2.0f;

    // ---- state ----
    RunnerRef lastKnownPlayer;
    std::vector<RunnerRef> bots;
    Face currentFace = Face::None;
    float currentFaceTimeLeft = 0.0f;
    float timeBeforeNextFace = 0.0f;
    float runStarTime = -1.0f;  // below 0: not running
    bool inRunningStreak = false;

    EmojisManager() = default;
    EmojisManager(const EmojisManager& other);

    void DescribeFields(FieldVisitor& v) override;

    // ---- set-up ----
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // ---- ticks ----
    void Update() override;

    // ---- operations ----
    void ShowFace(Face face);

    // ---- event handlers ----
    void OnObstacleMissed(PersScript* runner);
    void OnObstacleHit(PersScript* runner);
    void OnRunStarted();
    void OnRunStopped();

  private:
    void FindRunners();
    bool BotNearPlayer(const PersScript& player) const;
    std::vector<Subscription> subscriptions;
};

}  // namespace holdrun
