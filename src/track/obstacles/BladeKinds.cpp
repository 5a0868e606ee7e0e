#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

void AddBladeKinds(std::vector<const ObstacleKind*>& /*kinds*/) {}

}  // namespace holdrun
