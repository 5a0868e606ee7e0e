/*
 * Builds the rope obstacle from its settings: a gantry at the marker, another at the far end,
 * pennants above their corners and three rods between them, one for each lane.
 */
#include "track/obstacles/RopeKind.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

void RopeSettings::Read(const DataNode& n) {
    // A new setting must be named here too, or data that uses it is refused.
    n.RejectUnknownFields({"length", "height", "laneSpacing"});
    length = n.OptionalFloat("length", length, 2.0f, 60.0f);
    height = n.OptionalFloat("height", height, 1.8f, 6.0f);
    laneSpacing = n.OptionalFloat("laneSpacing", laneSpacing, 1.0f, 3.0f);
}

void RopeKind::BuildKind(GameObject& obstacle, const RopeSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    Transform* root = obstacle.transform();
    // The outer ropes hang laneSpacing from the centre, and the gantries stand one unit further
    // out: 2 gives 3.
    const float halfWidth = s.laneSpacing + 1.0f;
    Gantry("Gantry Start", root, 0.0f, halfWidth, s.height, colours.frame);
    Gantry("Gantry End", root, s.length, halfWidth, s.height, colours.frame);
    // Pennants sit just above and outside the gantries: at the default sizes, 2.99 high and 3.12
    // to either side.
    const float top = s.height + 0.24f, x = halfWidth + 0.12f;
    Pennants(obstacle, {{-x, top, 0.0f}, {x, top, 0.0f}, {-x, top, s.length}, {x, top, s.length}}, 0.6f,
             colours);
    // One rope per lane, in lane order (left, middle, right), held from below.
    for (int lane = 0; lane < 3; ++lane)
        Rod("Rope " + std::to_string(lane), root, 0.05f, s.length, EAxis::Z,
            {static_cast<float>(lane - 1) * s.laneSpacing, s.height, 0.5f * s.length}, colours.yellow,
            Layers::kDefault, true);
}

}  // namespace holdrun
