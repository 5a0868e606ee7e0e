/*
 * Builds a strip of goo running down the track from the obstacle's origin, with arches over it,
 * and a looping clip that wobbles both. The clip finds "Goo" and "Arches" by name, so those names
 * must match in the parts and the curves.
 */
#include "track/obstacles/StretchKind.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/scene/Shapes.h"

namespace holdrun {

using namespace CrusherParts;

void StretchKind::BuildKind(GameObject& obstacle, const StretchSettings& s) const {
    constexpr float kArchSpacing = 3.0f;
    constexpr float kArchHeight = 2.6f;
    const Palette palette = MakePalette({0.98f, 0.45f, 0.75f, 1.0f});
    Transform* root = obstacle.transform();
    const float half = 0.5f * s.length;

    Block("Goo", root, {kRoadHalfWidth, 0.04f, half}, {0.0f, 0.04f, half}, palette.accent);
    // A separate part from the goo, so the wobble does not scale it. Its top, 0.03 + 0.05 = 0.08,
    // is level with the goo at rest.
    Ground(root, "Goo Ground", {2.0f * kRoadHalfWidth, 0.1f, s.length}, {0.0f, 0.03f, half});
    // Nothing here injures a runner; the goo still keeps a fallen one down until it is past.
    ReviveBlock(root, "Goo Volume", {2.0f * kRoadHalfWidth, kArchHeight, s.length},
                {0.0f, 0.5f * kArchHeight, half});

    GameObject* arches = Empty("Arches", root);
    // The extra one is the arch at the start: a length of 12 gives 5 arches, at 0, 3, 6, 9 and 12,
    // and a length of 10 gives 4, the last at 9.
    const int count = static_cast<int>(s.length / kArchSpacing) + 1;
    auto post = Shapes::Box("Arch Post", {0.15f, 0.5f * kArchHeight, 0.15f});
    auto bar = Shapes::Box("Arch Bar", {kRoadHalfWidth + 0.3f, 0.15f, 0.15f});
    for (int i = 0; i < count; ++i) {
        GameObject* arch = Empty("Arch " + std::to_string(i), arches->transform(),
                                 {0.0f, 0.0f, std::min(kArchSpacing * static_cast<float>(i), s.length)});
        for (const float x : {-kRoadHalfWidth - 0.3f, kRoadHalfWidth + 0.3f})
            Shapes::MeshObject("Arch Post", arch->transform(), post, palette.steel)
                ->transform()
                ->SetLocalPosition({x, 0.5f * kArchHeight, 0.0f});
        Shapes::MeshObject("Arch Bar", arch->transform(), bar, i % 2 ? palette.accent : palette.stripe)
            ->transform()
            ->SetLocalPosition({0.0f, kArchHeight, 0.0f});
    }

    // It never closes: the cycle only wobbles the goo and the arches.
    auto clip = std::make_shared<AnimationClip>("StretchWobble");
    clip->SetLooping(true);
    clip->SetLength(s.cycleSeconds);
    const float t = s.cycleSeconds;
    clip->SetFieldCurve("", "ObstacleScript", "opened", Steps({{0.0f, 1.0f}}));
    // The goo scales about its centre at 0.04, so at 2.5 its top rises from 0.08 to 0.14 while its
    // underside sinks below the road. The arches scale from road level and keep their feet down.
    // Each curve ends on its first value, so the loop has no jump.
    clip->SetCurve("Goo", "localScale.y", Eased({{0.0f, 1.0f}, {0.5f * t, 2.5f}, {t, 1.0f}}));
    clip->SetCurve("Arches", "localScale.x", Eased({{0.0f, 1.0f}, {0.5f * t, 0.94f}, {t, 1.0f}}));
    clip->SetCurve("Arches", "localScale.y", Eased({{0.0f, 1.0f}, {0.5f * t, 1.06f}, {t, 1.0f}}));
    LoopCycle(obstacle, std::move(clip));
}

}  // namespace holdrun
