/*
 * Appends one shared instance of each kind listed here to the caller's list of obstacle kinds.
 */
#include "track/obstacles/BoosterKind.h"
#include "track/obstacles/ChilliRainKind.h"
#include "track/obstacles/CollectableKind.h"
#include "track/obstacles/ConveyorKind.h"
#include "track/obstacles/FerrisWheelKind.h"
#include "track/obstacles/GloveKind.h"
#include "track/obstacles/GrabClawKind.h"
#include "track/obstacles/NeedleGunKind.h"
#include "track/obstacles/ObstacleKind.h"
#include "track/obstacles/PinKind.h"
#include "track/obstacles/PusherKind.h"
#include "track/obstacles/StickyCannonKind.h"

namespace holdrun {

// The list holds plain pointers, so the kinds are function statics: they are built on the first
// call and outlive it. Existing entries stay in front, and a second call would append the same
// pointers again. A new kind needs both a static and a place in the insert.
void AddKnockerKinds(std::vector<const ObstacleKind*>& kinds) {
    static const GloveKind glove;
    static const PinKind pin;
    static const PusherKind pusher;
    static const BoosterKind booster;
    static const CollectableKind collectable;
    static const ConveyorKind conveyor;
    static const NeedleGunKind needleGun;
    static const StickyCannonKind stickyCannon;
    static const ChilliRainKind chilliRain;
    static const GrabClawKind grabClaw;
    static const FerrisWheelKind ferrisWheel;
    kinds.insert(kinds.end(), {&glove, &pin, &pusher, &booster, &collectable, &conveyor, &needleGun,
                               &stickyCannon, &chilliRain, &grabClaw, &ferrisWheel});
}

}  // namespace holdrun
