#include "track/obstacles/NarrowRunKind.h"

#include <cmath>

#include "camera/CameraSetter.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {
namespace {

constexpr float kRoadHalfWidth = 2.75f;
constexpr float kClearance = 0.55f;  // from a narrowed lane's line to the barrier's face
constexpr float kWall = 0.15f;       // half the barrier's thickness

}  // namespace

void NarrowRunSettings::Read(const DataNode& n) {
    using TraversalParts::AsWritten;
    n.RejectUnknownFields({"narrowRunTargetX", "rampLength", "length", "wallHeight"});
    narrowRunTargetX = n.OptionalFloat("narrowRunTargetX", narrowRunTargetX, 0.2f, 2.0f);
    rampLength = n.OptionalFloat("rampLength", rampLength, 0.5f, 30.0f);
    length = n.OptionalFloat("length", length, 1.0f, 100.0f);
    wallHeight = n.OptionalFloat("wallHeight", wallHeight, 0.2f, 2.0f);
    if (AsWritten(n, "rampLength", rampLength) && AsWritten(n, "length", length) && rampLength >= length)
        n.Error("rampLength", "is not shorter than the stretch's length");
}

void NarrowRunKind::BuildKind(GameObject& obstacle, const NarrowRunSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    Transform* root = obstacle.transform();
    const float innerX = s.narrowRunTargetX + kClearance + kWall;  // the narrowed barrier's centre
    const float halfH = 0.5f * s.wallHeight;
    const float straight = s.length - s.rampLength;

    for (const float side : {-1.0f, 1.0f}) {
        GameObject* barrier = Empty(side < 0 ? "Barrier Left" : "Barrier Right", root);
        // The ramp: a wall from the road's edge in to the narrow line, turned to join them.
        const float across = kRoadHalfWidth - innerX;
        const float rampLength = std::sqrt(across * across + s.rampLength * s.rampLength);
        GameObject* ramp = Block("Ramp", barrier->transform(), {kWall, halfH, 0.5f * rampLength},
                                 {side * 0.5f * (kRoadHalfWidth + innerX), halfH, 0.5f * s.rampLength},
                                 colours.orange, Layers::kDefault);
        ramp->transform()->SetLocalRotation(
            Euler(0.0f, -side * glm::degrees(std::atan2(across, s.rampLength)), 0.0f));
        Block("Wall", barrier->transform(), {kWall, halfH, 0.5f * straight},
              {side * innerX, halfH, s.rampLength + 0.5f * straight}, colours.orange, Layers::kDefault);
        // White caps along the top make the narrowed line easy to follow.
        Block("Cap", barrier->transform(), {kWall + 0.02f, 0.04f, 0.5f * straight},
              {side * innerX, s.wallHeight, s.rampLength + 0.5f * straight}, colours.white);
    }
    Pennants(obstacle, {{-kRoadHalfWidth, 0.0f, 0.0f}, {kRoadHalfWidth, 0.0f, 0.0f}}, 1.4f, colours);
    Empty("ActionTarget", root, {0.0f, 0.0f, s.length});
}

void NarrowRunKind::FillKindHolder(GameObject& obstacle, const NarrowRunSettings& s,
                                   CameraSetter& holder) const {
    holder.actionTargetTr = FindPart(obstacle, "ActionTarget");
    holder.narrowRunTargetX = s.narrowRunTargetX;
    // The lane narrows over the ramp and keeps to the narrow line past it.
    holder.narrowRunCurve = AnimationCurve::EaseInOut(0.0f, 0.0f, s.rampLength / s.length, 1.0f);
}

}  // namespace holdrun
