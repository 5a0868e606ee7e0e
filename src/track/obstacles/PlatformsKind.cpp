/*
 * Builds the moving platforms and checks that their settings fit together. It lays out a start,
 * the platforms and a finish as children of one root, each with a path positioner, and leaves the
 * motion to the PlatformsScript on that root. The script tells the children apart by their order
 * alone, so the order of creation matters.
 */
#include "track/obstacles/PlatformsKind.h"

#include <string>

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/PlatformsScript.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

// The last check compares the platforms' total length with the whole stretch. By default 3
// platforms of 4 m take 12 of 18 m, leaving each 2 m of travel; a platformDiff of 2 would need 24
// m and is reported. An exact fit passes, but leaves no travel.
void PlatformsSettings::Read(const DataNode& n) {
    using TraversalParts::AsWritten;
    n.RejectUnknownFields({"platformCount", "length", "platformDiff", "time", "fallDepth"});
    platformCount = n.OptionalInt("platformCount", platformCount, 1, 8);
    length = n.OptionalFloat("length", length, 4.0f, 80.0f);
    platformDiff = n.OptionalFloat("platformDiff", platformDiff, 0.25f, 4.0f);
    time = n.OptionalFloat("time", time, 0.5f, 20.0f);
    fallDepth = n.OptionalFloat("fallDepth", fallDepth, 0.5f, 50.0f);
    // Platforms longer than their slots would run into each other and never leave a gap to cross.
    if (AsWritten(n, "platformCount", static_cast<float>(platformCount)) && AsWritten(n, "length", length) &&
        AsWritten(n, "platformDiff", platformDiff) &&
        4.0f * platformDiff * static_cast<float>(platformCount) > length)
        n.Error("platformDiff", "platforms " + std::to_string(4.0f * platformDiff) + " m long do not fit " +
                                    std::to_string(platformCount) + " to a length of " +
                                    std::to_string(length) + " m");
}

void PlatformsKind::BuildKind(GameObject& obstacle, const PlatformsSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    SplinePositioner* marker = MarkerPositioner(obstacle);
    // Track distance at which the obstacle begins; the children's distances are counted from here,
    // or from 0 when there is no marker.
    const float markerDistance = marker ? marker->distance : 0.0f;

    GameObject* root = Empty("Platforms", obstacle.transform());
    auto* script = root->AddComponent<PlatformsScript>();
    script->platformDiff = s.platformDiff;
    script->time_ = s.time;

    // Gives the child the same place twice: as a local z and as a distance on the marker's spline.
    // Without a marker the spline handle stays empty, and PlatformsScript moves the child by its
    // local z instead.
    auto addPositioned = [&](const std::string& name, float along) {
        GameObject* go = Empty(name, root->transform(), {0.0f, 0.0f, along});
        auto* p = go->AddComponent<SplinePositioner>();
        p->spline = marker ? marker->spline : Handle<SplineComputer>();
        p->distance = markerDistance + along;
        return go;
    };
    // Has to be the first child with a positioner, and "Finish" the last; anything between them is
    // treated as a platform.
    addPositioned("Start", 0.0f);
    for (int i = 0; i < s.platformCount; ++i) {
        GameObject* platform = addPositioned("Platform " + std::to_string(i), 0.0f);
        // Its X runs down the track, so the script's (2 x platformDiff, 5, 5) makes it long and wide.
        platform->GetComponent<SplinePositioner>()->rotationOffset = {0.0f, -90.0f, 0.0f};
        // The same turn as the positioner's offset, needed when there is no spline, because the
        // script then sets only the position.
        platform->transform()->SetLocalRotation(Euler(0.0f, -90.0f, 0.0f));
        // In the platform's scaled space: 4 x platformDiff long, 5.5 m wide, its top just above the road.
        Block("Deck", platform->transform(), {1.0f, 0.06f, 0.55f}, {0.0f, -0.056f, 0.0f}, colours.blue,
              Layers::kPlatforms);
        // The script's scale of 5 puts each strip's centre 2.6 m from the middle and its outer
        // side at 2.75 m, flush with the deck.
        for (float side : {-1.0f, 1.0f})
            Block(side < 0 ? "Edge Right" : "Edge Left", platform->transform(), {0.98f, 0.005f, 0.03f},
                  {0.0f, 0.006f, side * 0.52f}, colours.yellow);
    }
    addPositioned("Finish", s.length);
    // Hangs from the obstacle, not from the platforms' root: by default 6 m below the road and 9 m
    // along, halfway over the gap.
    Empty("ActionTarget", obstacle.transform(), {0.0f, -s.fallDepth, s.length * 0.5f});
}

}  // namespace holdrun
