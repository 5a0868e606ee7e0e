#pragma once
// On the player's body: lifts the podium's trophy over the head and ends the race on the
// elevator. The body's "Pick Up Trophy" state calls `PickUpTrophy` and, at its end,
// `StartElevator`, once each.
#include "platform/core/Component.h"

namespace holdrun {

class TrophyHolder final : public ComponentOf<TrophyHolder> {
  public:
    static constexpr float kTrophyAboveHands = 0.25f;
    static constexpr float kFacingFrontDegrees = 3.0f;
    static constexpr int kElevatorGems = 50;
    static constexpr int kAddedGemsAtTheEnd = 100;
    static constexpr float kElevatorGravity = 20.0f;

    // ---- settings ----
    float trophySnapTime = 0.6f;
    float armTargetScale = 1.15f;

    // ---- state ----
    Handle<Transform> trophyTr;
    Handle<Transform> leftArmTr;
    Handle<Transform> rightArmTr;
    Handle<Transform> leftHandTr;
    Handle<Transform> rightHandTr;
    float trophySnapTimer = 0.0f;
    float snapRatio = 0.0f;
    bool spinStoppedB = false;
    bool elevatorStartedB = false;

    void DescribeFields(FieldVisitor& v) override;
    void DescribeMethods(MethodVisitor& m) override;

    // ---- set-up ----
    void Awake() override;

    // ---- ticks ----
    void Update() override;
    void LateUpdate() override;

    // ---- event handlers ----
    void PickUpTrophy();
    void StartElevator();
};

}  // namespace holdrun
