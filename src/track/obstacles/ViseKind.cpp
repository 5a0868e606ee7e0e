#include "track/obstacles/ViseKind.h"

#include "platform/core/GameObject.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/HourGlassScript.h"

namespace holdrun {

using namespace CrusherParts;

namespace {

constexpr float kJawDepth = 2.2f;

// An hourglass on the vise's post: the first pair of containers runs while the ratio is negative,
// the second (the glass turned over) while it is positive.
HourGlassScript* BuildHourGlass(Transform* parent, const Palette& palette) {
    GameObject* glass = Empty("Hour Glass", parent, {-kRoadHalfWidth - 0.6f, 2.4f, -0.45f});
    Block("Glass Top", glass->transform(), {0.32f, 0.04f, 0.32f}, {0.0f, 0.62f, 0.0f}, palette.frame);
    Block("Glass Bottom", glass->transform(), {0.32f, 0.04f, 0.32f}, {0.0f, -0.62f, 0.0f}, palette.frame);
    auto* script = glass->AddComponent<HourGlassScript>();
    auto sand = Shapes::Box("Sand", {0.22f, 0.28f, 0.22f}, {0.0f, 0.28f, 0.0f});
    const float bases[] = {0.02f, -0.58f, 0.02f, -0.58f};  // top and bottom bulb of each pair
    for (size_t i = 0; i < 4; ++i) {
        GameObject* c = Shapes::MeshObject("Sand", glass->transform(), sand, palette.stripe);
        c->transform()->SetLocalPosition({0.0f, bases[i], 0.0f});
        script->containers[i] = c->GetComponent<MeshRenderer>();
    }
    return script;
}

}  // namespace

void ViseKind::BuildKind(GameObject& obstacle, const ViseSettings& s) const {
    constexpr float kOpenHeight = 3.6f;
    const Palette palette = MakePalette({0.60f, 0.40f, 0.85f, 1.0f});
    Transform* root = obstacle.transform();
    Gantry(root, kOpenHeight + 1.0f, 0.0f, palette);
    Block("Base Plate", root, {kRoadHalfWidth + 0.2f, 0.05f, 0.5f * kJawDepth}, {0.0f, 0.05f, 0.0f},
          palette.stripe);

    GameObject* jaw = Empty("Jaw", root, {0.0f, kOpenHeight, 0.0f});
    Block("Jaw Plate", jaw->transform(), {kRoadHalfWidth + 0.2f, 0.25f, 0.5f * kJawDepth},
          {0.0f, 0.25f, 0.0f}, palette.accent);
    Block("Jaw Pad", jaw->transform(), {kRoadHalfWidth, 0.06f, 0.5f * kJawDepth - 0.1f}, {0.0f, 0.0f, 0.0f},
          palette.danger);
    Block("Screw", jaw->transform(), {0.18f, 0.9f, 0.18f}, {0.0f, 1.2f, 0.0f}, palette.steel);
    ReviveBlock(jaw->transform(), "Jaw Volume", {2.0f * kRoadHalfWidth, 0.6f, kJawDepth}, {0.0f, 0.2f, 0.0f});

    BuildHourGlass(root, palette);

    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("ViseCycle", phases);
    clip->SetCurve("Jaw", "localPosition.y", Stroke(phases, kOpenHeight, s.squeezeHeight, /*slam=*/false));
    // Runners are squeezed by the same curve the jaw moves by, and let go exactly at 0.
    clip->SetFieldCurve("", "ObstacleScript", "squeezeRatio", Stroke(phases, 0.0f, 1.0f, /*slam=*/false));
    clip->SetFieldCurve("Hour Glass", "HourGlassScript", "ratio",
                        AnimationCurve::Linear(0.0f, -1.0f, phases.length, 1.0f));
    clip->AddEvent(phases.closing, "ActivateAction");
    clip->AddEvent(phases.opening, "DeactivateAction");
    LoopCycle(obstacle, std::move(clip));
}

}  // namespace holdrun
