#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

void AddCrusherKinds(std::vector<const ObstacleKind*>& /*kinds*/) {}

}  // namespace holdrun
