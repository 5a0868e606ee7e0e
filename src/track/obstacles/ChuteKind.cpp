/*
 * Builds a trough that starts at its marker and runs forward along z for the set length. The floor
 * alone goes on the ground layer; walls, rails, pennants and bands are placed from the same half
 * width and half length, so changing a setting moves them together.
 */
#include "track/obstacles/ChuteKind.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

void ChuteSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"length", "width", "wallHeight"});
    length = n.OptionalFloat("length", length, 2.0f, 80.0f);
    width = n.OptionalFloat("width", width, 2.0f, 8.0f);
    wallHeight = n.OptionalFloat("wallHeight", wallHeight, 0.1f, 3.0f);
}

void ChuteKind::BuildKind(GameObject& obstacle, const ChuteSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    Transform* root = obstacle.transform();
    const float halfW = 0.5f * s.width, halfL = 0.5f * s.length;
    constexpr float wall = 0.15f;

    Block("Floor", root, {halfW, 0.08f, halfL}, {0.0f, -0.06f, halfL}, colours.yellow, Layers::kGround);
    for (const float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0 ? "Wall Left" : "Wall Right";
        // The wall's half thickness is added to halfW, so its inner face meets the floor's edge.
        // It starts 0.1 below the marker: a wallHeight of 0.9 spans -0.1 to 0.8.
        GameObject* w = Block(name, root, {wall, 0.5f * s.wallHeight, halfL},
                              {side * (halfW + wall), 0.5f * s.wallHeight - 0.1f, halfL}, colours.orange,
                              Layers::kDefault);
        // A child of the wall, so its height counts from the wall's middle and half a wallHeight
        // up is the top edge.
        Block("Rail", w->transform(), {wall + 0.02f, 0.05f, halfL}, {0.0f, 0.5f * s.wallHeight, 0.0f},
              colours.white);
    }
    const float top = s.wallHeight - 0.1f, x = halfW + wall;
    Pennants(obstacle, {{-x, top, 0.0f}, {x, top, 0.0f}}, 0.9f, colours);
    // Bands across the floor every few metres show the speed of the slide.
    for (float z = 1.5f; z < s.length - 0.5f; z += 3.0f)
        Block("Band", root, {halfW, 0.005f, 0.25f}, {0.0f, 0.025f, z}, colours.white);
}

}  // namespace holdrun
