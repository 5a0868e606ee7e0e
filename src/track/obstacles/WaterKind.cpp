/*
 * Builds a pool as a thin visible surface over a separate ground-layer volume, both hung from one
 * object placed at the water level. Only the surface is animated, so the waves never move what the
 * rays hit.
 */
#include "track/obstacles/WaterKind.h"

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {
namespace {

constexpr float kSurfaceHalfThickness = 0.03f;

}  // namespace

void WaterSettings::Read(const DataNode& n) {
    // A new setting needs its name in this list as well as a read below, or data that uses it is
    // rejected.
    n.RejectUnknownFields({"length", "width", "surfaceHeight", "depth", "waveHeight"});
    length = n.OptionalFloat("length", length, 1.0f, 200.0f);
    width = n.OptionalFloat("width", width, 2.0f, 40.0f);
    surfaceHeight = n.OptionalFloat("surfaceHeight", surfaceHeight, -50.0f, 5.0f);
    depth = n.OptionalFloat("depth", depth, 0.2f, 50.0f);
    waveHeight = n.OptionalFloat("waveHeight", waveHeight, 0.0f, 0.5f);
}

void WaterKind::BuildKind(GameObject& obstacle, const WaterSettings& s) const {
    using namespace TraversalParts;
    // Local y 0 is the water level, and the pool runs forward from the marker, from z 0 to length.
    GameObject* water = Empty("Water", obstacle.transform(), {0.0f, s.surfaceHeight, 0.0f});
    // What shows is the surface; the volume under it is what the swim's rays hit, its top the
    // surface, so a runner swims in the water rather than in a glass block.
    Block("Surface", water->transform(), {0.5f * s.width, kSurfaceHalfThickness, 0.5f * s.length},
          {0.0f, -kSurfaceHalfThickness, 0.5f * s.length}, Water());
    // Half sizes again: a depth of 3 gives a half height of 1.5 centred at -1.5, so the volume
    // spans 0 down to -3.
    Volume("Volume", water->transform(), {0.5f * s.width, 0.5f * s.depth, 0.5f * s.length},
           {0.0f, -0.5f * s.depth, 0.5f * s.length}, Layers::kGround, false);
    // With no wave height the surface stays where it was built and no clip is made.
    if (s.waveHeight > 0.0f) {
        auto clip = std::make_shared<AnimationClip>("WaterWaves");
        clip->SetLooping(true);
        clip->SetLength(2.4f);
        AnimationCurve y({{0.0f, -kSurfaceHalfThickness},
                          {1.2f, -kSurfaceHalfThickness - s.waveHeight},
                          {2.4f, -kSurfaceHalfThickness}});
        // Flat tangents stop the motion at each key, so it eases at both ends and loops without a
        // jerk. At the default 0.05 the surface centre goes from -0.03 to -0.08 and back, never
        // above its built level.
        y.SetTangents(ECurveTangents::Flat);
        clip->SetCurve("Surface", "localPosition.y", y);
        Loop(obstacle, *water, clip);
    }
}

}  // namespace holdrun
