#pragma once
// The obstacle enumerations. Track files and templates store their integer values, so these
// never change.

namespace holdrun {

// How a blade that does not cut knocks a runner: `Frontal` knocks from the front, anything else
// from behind.
enum class EObstacleHitType : int { Undefined = 0, FromBehind = 1, Frontal = 2 };

// How a cutting blade cuts: `Horizontal` spares a crawling runner; the others compare distances.
enum class EObstacleCuttingType : int { Undefined = 0, Horizontal = 1, HorizontalBendSafe = 2, Vertical = 3 };

// Which bots an obstacle's settings entry is for.
enum class EBotType : int {
    Left = 0,
    Middle = 1,
    Right = 2,
    Universal = 3,
    LeftHard = 4,
    RightHard = 5,
    HardUniversal = 6
};

}  // namespace holdrun
