/*
 * Builds a drop in the road from plain blocks: a lip and cliff at the marker, and a landing slab
 * ahead and below. Heights are measured from the road surface at y = 0, distances from the edge at
 * z = 0. Only the lip and the slab are given the ground layer.
 */
#include "track/obstacles/LedgeKind.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

void LedgeSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"dropHeight", "width", "landingOffset", "landingLength"});
    dropHeight = n.OptionalFloat("dropHeight", dropHeight, 0.5f, 30.0f);
    width = n.OptionalFloat("width", width, 2.0f, 12.0f);
    landingOffset = n.OptionalFloat("landingOffset", landingOffset, 0.0f, 20.0f);
    landingLength = n.OptionalFloat("landingLength", landingLength, 2.0f, 60.0f);
}

void LedgeKind::BuildKind(GameObject& obstacle, const LedgeSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    Transform* root = obstacle.transform();
    const float halfW = 0.5f * s.width;

    // The edge: a bright lip on the road, the cliff face under it.
    Block("Edge", root, {halfW, 0.04f, 0.15f}, {0.0f, 0.04f, -0.15f}, colours.yellow, Layers::kGround);
    // Spans from the road surface down to exactly `dropHeight`, with its front face flush with the
    // lip's at z = 0.
    Block("Cliff", root, {halfW, 0.5f * s.dropHeight, 0.3f}, {0.0f, -0.5f * s.dropHeight, -0.3f},
          colours.orange);
    Pennants(obstacle, {{-halfW, 0.08f, -0.15f}, {halfW, 0.08f, -0.15f}}, 1.4f, colours);
    // The ground below, where a falling runner comes down; its top is the landing height.
    constexpr float thickness = 0.4f;
    const float halfL = 0.5f * s.landingLength;
    // The centre sits half a thickness below the landing height: a drop of 3 puts it at -3.2 and
    // the top at -3. By default the slab runs from z = 1 to z = 17, where the road opening also
    // ends.
    GameObject* landing = Block("Landing", root, {halfW, 0.5f * thickness, halfL},
                                {0.0f, -s.dropHeight - 0.5f * thickness, s.landingOffset + halfL},
                                colours.yellow, Layers::kGround);
    // Placed relative to the slab's centre, which puts it 2 m past the near edge and just on top
    // of the surface.
    Block("Target", landing->transform(), {1.2f, 0.01f, 1.2f}, {0.0f, 0.5f * thickness + 0.01f, 2.0f - halfL},
          colours.white);
}

}  // namespace holdrun
