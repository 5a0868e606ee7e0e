/*
 * Assembles the blender from a fixed base and a moving cap, and wires up its controller and clips.
 * Cage, lid, rotor and fruit all hang under Cap, so one curve on its height moves them together.
 * The player on Cap holds the two content clips, which BlenderControll starts by name; the looping
 * cycle clip goes to the obstacle and calls StopMixer at the opening time. The trigger that
 * catches runners belongs to the obstacle, so it stays at the road while the cap moves.
 */
#include "track/obstacles/BlenderKind.h"

#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/BlenderControll.h"

namespace holdrun {

using namespace CrusherParts;

namespace {

// The contents swirl while a runner is blended, then settle.
void AddContentClips(ClipPlayer& player) {
    // The curve path is relative to the player's object, Cap, and the clip names must match those
    // BlenderControll plays.
    auto swirl = std::make_shared<AnimationClip>("AnimationBlenderUV");
    swirl->SetLength(1.5f);
    // 720 degrees is two whole turns, so the contents end facing as they began and the settling
    // clip can start from 0 without a jump.
    swirl->SetCurve("Fresh", "localEuler.y", AnimationCurve::Linear(0.0f, 0.0f, 1.5f, 720.0f));
    auto settle = std::make_shared<AnimationClip>("AnimationBlenderUVStop2");
    settle->SetLength(1.0f);
    settle->SetCurve("Fresh", "localEuler.y", AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 90.0f));
    player.AddClip(std::move(swirl));
    player.AddClip(std::move(settle));
}

}  // namespace

void BlenderKind::BuildKind(GameObject& obstacle, const BlenderSettings& s) const {
    constexpr int kBars = 14;
    constexpr float kLidHeight = 2.6f;
    constexpr float kRaised = 3.4f;
    const Palette palette = MakePalette({0.55f, 0.90f, 0.35f, 1.0f});
    Transform* root = obstacle.transform();

    Shapes::MeshObject("Base", root, Shapes::Cylinder("Blender Base", s.radius + 0.2f, 0.08f, 32),
                       palette.stripe);
    // Where runners are under the lid; the blender takes them from here once it blends.
    AddTriggerBox(obstacle, {2.0f * s.radius, kLidHeight, 2.0f * s.radius}, {0.0f, 0.5f * kLidHeight, 0.0f},
                  Layers::kBlade);

    GameObject* cap = Empty("Cap", root, {0.0f, kRaised, 0.0f});
    // Half the lid's height as half extent, with the same offset below, puts the bars' feet at the
    // cap's origin: on the road when the cap is at 0.
    auto bar = Shapes::Box("Cage Bar", {0.08f, 0.5f * kLidHeight, 0.08f});
    for (int i = 0; i < kBars; ++i) {
        // Bars stand evenly round a full circle in radians, about 25.7 degrees apart for 14.
        const float a = 6.2831853f * static_cast<float>(i) / kBars;
        GameObject* b = Shapes::MeshObject("Cage Bar", cap->transform(), bar, palette.accent);
        b->transform()->SetLocalPosition({s.radius * std::cos(a), 0.5f * kLidHeight, s.radius * std::sin(a)});
    }
    GameObject* top = Shapes::MeshObject(
        "Lid", cap->transform(), Shapes::Cylinder("Blender Lid", s.radius + 0.15f, 0.3f, 32), palette.steel);
    top->transform()->SetLocalPosition({0.0f, kLidHeight, 0.0f});
    Block("Motor", top->transform(), {0.5f, 0.4f, 0.5f}, {0.0f, 0.55f, 0.0f}, palette.frame);
    ReviveBlock(cap->transform(), "Lid Volume", {2.0f * s.radius, kLidHeight, 2.0f * s.radius},
                {0.0f, 0.5f * kLidHeight, 0.0f});

    GameObject* rotor = Empty("Rotor", cap->transform(), {0.0f, kLidHeight - 0.5f, 0.0f});
    // Two bars crossed at right angles through the hub look like four arms.
    for (const float yaw : {0.0f, 90.0f}) {
        GameObject* blade = Block("Rotor Blade", rotor->transform(), {0.85f * s.radius, 0.05f, 0.18f},
                                  glm::vec3(0.0f), palette.danger);
        blade->transform()->SetLocalRotation(Euler(0.0f, yaw, 10.0f));
    }
    // A square of 1.7 radii a side takes in the reach of both crossed blades, so one volume serves
    // for the two.
    BladeVolume(rotor->transform(), "Rotor Blade Volume", EObstacleCuttingType::Horizontal,
                {1.7f * s.radius, 0.4f, 1.7f * s.radius});

    GameObject* fresh = Empty("Fresh", cap->transform(), {0.0f, 0.9f, 0.0f});
    const std::shared_ptr<Material> fruit[] = {Shapes::Lit("Orange", {1.0f, 0.45f, 0.1f, 1.0f}),
                                               Shapes::Lit("Berry", {0.95f, 0.2f, 0.4f, 1.0f}),
                                               Shapes::Lit("Lemon", {0.98f, 0.9f, 0.2f, 1.0f})};
    auto ball = Shapes::Sphere("Fruit", 0.35f);
    // Fruits sit 60 degrees apart, alternately 0 and 0.3 high; the colours repeat after three, so
    // opposite fruits match.
    for (int i = 0; i < 6; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 6.0f;
        GameObject* f = Shapes::MeshObject("Fruit", fresh->transform(), ball, fruit[i % 3]);
        f->transform()->SetLocalPosition(
            {0.5f * s.radius * std::cos(a), 0.3f * static_cast<float>(i % 2), 0.5f * s.radius * std::sin(a)});
    }

    auto* contents = cap->AddComponent<ClipPlayer>();
    // The contents must wait for a catch; BlenderControll starts both clips itself.
    contents->playAutomatically = false;
    AddContentClips(*contents);

    // The controller goes on the obstacle itself, where the trigger box is and where it looks for
    // the ObstacleScript whose `closed` it reads.
    auto* blender = obstacle.AddComponent<BlenderControll>();
    blender->rotationTransform = rotor->transform();
    blender->animations = contents;
    blender->freshTransform = fresh->transform();

    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("BlenderCycle", phases);
    clip->SetCurve("Cap", "localPosition.y", Stroke(phases, kRaised, 0.0f, /*slam=*/true));
    // The name must match the one BlenderControll registers, as this event is what lets the caught
    // runners go.
    clip->AddEvent(phases.opening, "StopMixer");
    LoopCycle(obstacle, std::move(clip));
}

}  // namespace holdrun
