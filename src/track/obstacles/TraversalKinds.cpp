#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

void AddTraversalKinds(std::vector<const ObstacleKind*>& /*kinds*/) {}

}  // namespace holdrun
