/*
 * Reads and checks the settings of a monkey bars obstacle, then builds it from them: a gantry at
 * each end, two side rails and the bars that runners hold. The parts hang under the obstacle's
 * transform, with z running along the track from 0 to length.
 */
#include "track/obstacles/MonkeyBarsKind.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

void MonkeyBarsSettings::Read(const DataNode& n) {
    using TraversalParts::AsWritten;
    n.RejectUnknownFields({"length", "height", "barSpacing", "width"});
    length = n.OptionalFloat("length", length, 2.0f, 60.0f);
    height = n.OptionalFloat("height", height, 1.8f, 6.0f);
    barSpacing = n.OptionalFloat("barSpacing", barSpacing, 0.3f, 3.0f);
    width = n.OptionalFloat("width", width, 2.0f, 10.0f);
    // The bar loop in BuildKind needs length / barSpacing to reach 2 before it places a bar:
    // length 4 with spacing 2.5 gives 1, so none.
    if (AsWritten(n, "length", length) && AsWritten(n, "barSpacing", barSpacing) &&
        2.0f * barSpacing > length)
        n.Error("barSpacing", "leaves no bar between the two ends");
}

void MonkeyBarsKind::BuildKind(GameObject& obstacle, const MonkeyBarsSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    Transform* root = obstacle.transform();
    const float halfW = 0.5f * s.width;
    Gantry("Gantry Start", root, 0.0f, halfW, s.height, colours.frame);
    Gantry("Gantry End", root, s.length, halfW, s.height, colours.frame);
    const float top = s.height + 0.24f, x = halfW + 0.12f;
    Pennants(obstacle, {{-x, top, 0.0f}, {x, top, 0.0f}, {-x, top, s.length}, {x, top, s.length}}, 0.6f,
             colours);
    for (const float side : {-1.0f, 1.0f})
        Rod(side < 0 ? "Rail Left" : "Rail Right", root, 0.07f, s.length, EAxis::Z,
            {side * halfW, s.height + 0.05f, 0.5f * s.length}, colours.frame);
    GameObject* bars = Empty("Bars", root);
    // Truncated, and the loop starts at 1, so no bar sits at z 0: 10 / 0.75 gives 13, hence 12
    // bars from 0.75 to 9.0.
    const int count = static_cast<int>(s.length / s.barSpacing);
    for (int i = 1; i < count; ++i)
        Rod("Bar " + std::to_string(i - 1), bars->transform(), 0.045f, s.width, EAxis::X,
            {0.0f, s.height, static_cast<float>(i) * s.barSpacing}, i % 2 ? colours.yellow : colours.blue,
            Layers::kDefault, true);
}

}  // namespace holdrun
