/*
 * Appends the ten crusher kinds to the caller's list, after whatever it already holds. The list
 * gets plain pointers to function statics, which are built on the first call and live until the
 * program ends, so nobody may delete them.
 */
#include "track/obstacles/BlenderKind.h"
#include "track/obstacles/HammerKind.h"
#include "track/obstacles/ObstacleKind.h"
#include "track/obstacles/RakeKind.h"
#include "track/obstacles/SmasherKind.h"
#include "track/obstacles/SpinnerGrinderKind.h"
#include "track/obstacles/StretchKind.h"
#include "track/obstacles/TarnGrinderKind.h"
#include "track/obstacles/VacuumTubeKind.h"
#include "track/obstacles/VerticalGrinderKind.h"
#include "track/obstacles/ViseKind.h"

namespace holdrun {

void AddCrusherKinds(std::vector<const ObstacleKind*>& kinds) {
    static const SpinnerGrinderKind spinnerGrinder;
    static const TarnGrinderKind tarnGrinder;
    static const VerticalGrinderKind verticalGrinder;
    static const BlenderKind blender;
    static const HammerKind hammer;
    static const SmasherKind smasher;
    static const ViseKind vise;
    static const StretchKind stretch;
    static const VacuumTubeKind vacuumTube;
    static const RakeKind rake;
    // A new kind needs both a static above and its address here. Calling the function twice on one
    // list would add the same pointers again.
    kinds.insert(kinds.end(), {&spinnerGrinder, &tarnGrinder, &verticalGrinder, &blender, &hammer, &smasher,
                               &vise, &stretch, &vacuumTube, &rake});
}

}  // namespace holdrun
