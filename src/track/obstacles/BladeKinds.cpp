/*
 * Appends the blade kinds to the caller's list as pointers to function-local statics, which are
 * built on the first call and last until exit, so the list must not delete them.
 */
#include "track/obstacles/BladeKind.h"
#include "track/obstacles/ChainSawKind.h"
#include "track/obstacles/GuillotineKind.h"
#include "track/obstacles/ObstacleKind.h"
#include "track/obstacles/SawKind.h"
#include "track/obstacles/SawRowKind.h"

namespace holdrun {

void AddBladeKinds(std::vector<const ObstacleKind*>& kinds) {
    static const BladeKind blade;
    static const GuillotineKind guillotine;
    static const SawKind saw;
    static const SawRowKind sawRow;
    static const ChainSawKind chainSaw;
    kinds.insert(kinds.end(), {&blade, &guillotine, &saw, &sawRow, &chainSaw});
}

}  // namespace holdrun
