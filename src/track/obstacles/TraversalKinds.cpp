/*
 * Registers the traversal obstacle kinds by appending a pointer to one shared object of each to
 * the caller's list.
 */
#include "track/obstacles/ChuteKind.h"
#include "track/obstacles/CushionKind.h"
#include "track/obstacles/GliderPlanesKind.h"
#include "track/obstacles/LedgeKind.h"
#include "track/obstacles/MonkeyBarsKind.h"
#include "track/obstacles/NarrowRunKind.h"
#include "track/obstacles/ObstacleKind.h"
#include "track/obstacles/PlatformsKind.h"
#include "track/obstacles/RopeKind.h"
#include "track/obstacles/TrapDoorKind.h"
#include "track/obstacles/WaterKind.h"

namespace holdrun {

void AddTraversalKinds(std::vector<const ObstacleKind*>& kinds) {
    // Static because the list keeps bare pointers: the objects are made on the first call and last
    // until the program ends. A second call would append the same pointers again. A new kind needs
    // both an object here and an entry in the insert below.
    static const PlatformsKind platforms;
    static const TrapDoorKind trapDoor;
    static const WaterKind water;
    static const ChuteKind chute;
    static const CushionKind cushion;
    static const LedgeKind ledge;
    static const RopeKind rope;
    static const MonkeyBarsKind monkeyBars;
    static const GliderPlanesKind gliderPlanes;
    static const NarrowRunKind narrowRun;
    kinds.insert(kinds.end(), {&platforms, &trapDoor, &water, &chute, &cushion, &ledge, &rope, &monkeyBars,
                               &gliderPlanes, &narrowRun});
}

}  // namespace holdrun
