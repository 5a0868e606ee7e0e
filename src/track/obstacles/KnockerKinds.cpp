#include "track/obstacles/ObstacleKind.h"

namespace holdrun {

void AddKnockerKinds(std::vector<const ObstacleKind*>& /*kinds*/) {}

}  // namespace holdrun
