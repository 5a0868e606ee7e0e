/*
 * Builds the finish staircase's pieces in code and hands them to a StairsScript. Dress sets the
 * staircase beyond the finish line, makes one step and one podium panel under the templates
 * holder, then fills two parallel lists in which entry i of the colours belongs to entry i of the
 * multipliers. The measurements at the top tie the pieces together: a step's mesh, its collider
 * and the start of the next step come from the same numbers, and so do the elevator's height and
 * the marker above it. DressBody is separate and works on a runner's body, not on the staircase.
 */
#include "content/FinishStairsModels.h"

#include "content/SceneDressing.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/Shapes.h"
#include "runner/StairsScript.h"
#include "runner/TrophyHolder.h"

namespace holdrun {
namespace {

constexpr float kStepRise = FinishStairsModels::kStepRise;
constexpr float kStepDepth = FinishStairsModels::kStepDepth;
constexpr float kStepHalfWidth = 2.6f;
constexpr float kStepThickness = 1.2f;  // blocks reach below the one before, so the flight reads solid
// The side and middle places are 1.7 deep around z = 6, so they cover 5.15 to 6.85 and stay within
// these 9 units.
constexpr float kLandingDepth = 9.0f;
constexpr float kFirstPlaceHeight = 1.1f;
constexpr float kPlaceDepth = 6.0f;  // from the landing's front edge to the places' middle
constexpr float kElevatorRise = 2.5f;
constexpr float kElevatorSeconds = 3.0f;

// The order matters: Dress numbers the colours from 1, so the first pays 1 and the seventh pays 7.
// Adding a colour here adds a multiplier too.
constexpr glm::vec4 kRainbow[] = {
    {0.95f, 0.26f, 0.30f, 1.0f}, {0.99f, 0.55f, 0.18f, 1.0f}, {1.00f, 0.86f, 0.22f, 1.0f},
    {0.36f, 0.82f, 0.34f, 1.0f}, {0.22f, 0.78f, 0.90f, 1.0f}, {0.28f, 0.46f, 0.95f, 1.0f},
    {0.66f, 0.38f, 0.92f, 1.0f},
};
constexpr glm::vec4 kGemColor{0.35f, 0.9f, 1.0f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.8f, 0.2f, 1.0f};
constexpr glm::vec4 kPodiumWhite{0.96f, 0.96f, 0.98f, 1.0f};
constexpr glm::vec4 kSilver{0.78f, 0.80f, 0.86f, 1.0f};
constexpr glm::vec4 kBronze{0.86f, 0.56f, 0.32f, 1.0f};

// Makes a new material on each call, so a change to the trophy's glow does not reach the dust.
std::shared_ptr<Material> Glowing(const char* name, const glm::vec4& color) {
    auto m = std::make_shared<Material>("Holdrun/Unlit");
    m->name = name;
    m->SetMainColor(color);
    m->renderQueue = 3000;  // after the podium, which shows through it
    return m;
}

GameObject* Place(const char* name, Transform* parent, const glm::vec3& at) {
    GameObject* go = Engine::Get().CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(at);
    return go;
}

// One step: its top at `kStepRise`, from its front edge `kStepDepth` deep; child 0 the gem above
// its middle, child 1 where the next step starts.
GameObject* BuildStep(Transform& templates) {
    // Half extents, as Shapes::Box takes them; the collider wants full lengths, hence the doubling
    // below.
    const glm::vec3 half(kStepHalfWidth, kStepThickness * 0.5f, kStepDepth * 0.5f);
    // The centre lies at 0.4 - 0.6 = -0.2, which puts the top at 0.4 and the bottom at -0.8, while
    // z runs from 0 to 1.
    const glm::vec3 centre(0.0f, kStepRise - half.y, half.z);
    GameObject* step = Shapes::MeshObject("Step", &templates, Shapes::Box("Step", half, centre),
                                          Shapes::Lit("Step", kPodiumWhite));
    step->SetLayer(Layers::kSteps);
    auto* collider = step->AddComponent<BoxCollider>();
    collider->size = half * 2.0f;
    collider->center = centre;
    // The gem has to be created before "Next Step", since the order of creation gives them child
    // indices 0 and 1.
    GameObject* gem = Shapes::MeshObject("Gem", step->transform(), Shapes::Sphere("Step Gem", 0.22f, 2, 4),
                                         Shapes::Lit("Step Gem", kGemColor));
    gem->transform()->SetLocalPosition({0.0f, kStepRise + 0.55f, half.z});
    gem->transform()->SetLocalScale({1.0f, 1.5f, 1.0f});
    // A step placed at this point starts 0.4 higher and 1 further on, so a third step starts at
    // height 0.8 and z = 2.
    Place("Next Step", step->transform(), {0.0f, kStepRise, kStepDepth});
    return step;
}

GameObject* BuildTrophy(Transform* parent) {
    // Height 1.1 + 1.3 = 2.4, and z = 6.9, just behind the elevator block's back face at 6.85. The
    // parent is the panel, so the rising elevator does not carry the trophy.
    GameObject* trophy = Place("Trophy", parent, {0.0f, kFirstPlaceHeight + 1.3f, kPlaceDepth + 0.9f});
    Transform* t = trophy->transform();
    auto gold = Shapes::Lit("Trophy Gold", kGold);
    gold->SetColor("_SpecColor", glm::vec4(0.9f, 0.85f, 0.6f, 1.0f));
    Shapes::MeshObject("Base", t, Shapes::Box("Trophy Base", {0.2f, 0.06f, 0.2f}, {0.0f, -0.42f, 0.0f}),
                       gold);
    GameObject* stem = Shapes::MeshObject("Stem", t, Shapes::Cylinder("Trophy Stem", 0.06f, 0.3f), gold);
    stem->transform()->SetLocalPosition({0.0f, -0.22f, 0.0f});
    GameObject* cup = Shapes::MeshObject("Cup", t, Shapes::Sphere("Trophy Cup", 0.26f), gold);
    cup->transform()->SetLocalScale({1.0f, 1.15f, 1.0f});
    cup->transform()->SetLocalPosition({0.0f, 0.12f, 0.0f});
    for (float side : {-1.0f, 1.0f}) {
        GameObject* handle = Shapes::MeshObject(side < 0.0f ? "Handle L" : "Handle R", t,
                                                Shapes::Capsule("Trophy Handle", 0.05f, 0.3f), gold);
        handle->transform()->SetLocalPosition({side * 0.3f, 0.16f, 0.0f});
    }
    auto spin = std::make_shared<AnimationClip>("Trophy Spin");
    // One full turn in 2.5 seconds, 144 degrees a second. It ends facing the way it began, so the
    // loop shows no jump.
    spin->SetCurve("", "localEuler.y", AnimationCurve::Linear(0.0f, 0.0f, 2.5f, 360.0f));
    spin->SetLooping(true);
    auto* clips = trophy->AddComponent<ClipPlayer>();
    clips->playAutomatically = false;
    clips->AddClip(spin);
    return trophy;
}

// The landing at the top with the three places; the first place is the elevator.
GameObject* BuildPodium(Transform& templates) {
    GameObject* panel = Engine::Get().CreateGameObject("Trophy Panel", &templates);
    Transform* p = panel->transform();
    auto white = Shapes::Lit("Podium", kPodiumWhite);
    // The box's centre is as far down as its half height, so the panel's origin lies on the
    // landing's top surface at its front edge, and the places can stand at y = 0.
    auto landing = Shapes::Box("Podium Landing", {kStepHalfWidth + 0.6f, 0.6f, kLandingDepth * 0.5f},
                               {0.0f, -0.6f, kLandingDepth * 0.5f});
    GameObject* podium = Shapes::MeshObject("Podium", p, landing, white);
    auto* floor = podium->AddComponent<MeshCollider>();
    floor->sharedMesh = landing;
    floor->SetEnabled(false);  // the rain lands on it once the elevator starts

    auto block = [&](const char* name, float height, const glm::vec4& color) {
        // Raising the box by half its height puts its base at the object's origin, so each block
        // stands on the landing whatever its height.
        return Shapes::MeshObject(
            name, p, Shapes::Box(name, {0.85f, height * 0.5f, 0.85f}, {0.0f, height * 0.5f, 0.0f}),
            Shapes::Lit(name, color));
    };
    // The blocks are 1.7 wide and stand 1.75 from the middle, which leaves a gap of 0.05 beside
    // the elevator.
    block("Second Place", 0.75f, kSilver)->transform()->SetLocalPosition({-1.75f, 0.0f, kPlaceDepth});
    block("Third Place", 0.5f, kBronze)->transform()->SetLocalPosition({1.75f, 0.0f, kPlaceDepth});
    GameObject* lift = block("Elevator", kFirstPlaceHeight, kGold);
    lift->transform()->SetLocalPosition({0.0f, 0.0f, kPlaceDepth});
    auto rise = std::make_shared<AnimationClip>("Elevator Up");
    // The curve sets the height itself rather than adding to it, so the lift must rest at y = 0 or
    // it would jump when the clip starts. Its top goes from 1.1 to 3.6.
    rise->SetCurve("", "localPosition.y",
                   AnimationCurve::EaseInOut(0.0f, 0.0f, kElevatorSeconds, kElevatorRise));
    auto* liftClips = lift->AddComponent<ClipPlayer>();
    liftClips->playAutomatically = false;
    liftClips->AddClip(rise);
    Place("PodiumTargetPos", p, {0.0f, kFirstPlaceHeight + 0.2f, kPlaceDepth});

    GameObject* trophy = BuildTrophy(p);
    GameObject* glow = Shapes::MeshObject("TrophyGlow", p, Shapes::Sphere("Trophy Glow", 0.75f),
                                          Glowing("Trophy Glow", {1.0f, 0.92f, 0.45f, 0.35f}));
    // The glow and the dust copy the trophy's position once and are its siblings, so they neither
    // spin nor move with it.
    glow->transform()->SetLocalPosition(trophy->transform()->localPosition());
    GameObject* dust = Place("MagicDust", p, trophy->transform()->localPosition());
    auto* ps = dust->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->playOnAwake = true;
    ps->emissionRate = 24.0f;
    ps->burstCount = 0;
    ps->startSpeed = {0.3f, 0.9f};
    ps->startSize = {0.05f, 0.11f};
    ps->startLifetime = {0.8f, 1.4f};
    // Negative, so the motes drift upward.
    ps->gravityModifier = -0.1f;
    ps->shapeRadius = 0.7f;
    ps->coneAngle = 80.0f;
    ps->startColor = {1.0f, 0.95f, 0.6f, 1.0f};
    ps->endColor = {1.0f, 0.85f, 0.3f, 0.0f};
    ps->sharedMaterials = {Glowing("Magic Dust", glm::vec4(1.0f))};
    SceneDressing::BuildGemRain(*p);
    return panel;
}

}  // namespace

void FinishStairsModels::Dress(StairsScript& stairs, Transform& templates) {
    stairs.transform()->SetLocalPosition({0.0f, 0.0f, kStairsStart});
    stairs.stepGO = BuildStep(templates);
    stairs.trophyPanel = BuildPodium(templates);
    // Emptied first so that a second call does not leave fourteen entries in each list.
    stairs.rainbowColors.clear();
    stairs.multiplierInts.clear();
    int multiplier = 1;
    for (const glm::vec4& c : kRainbow) {
        auto m = Shapes::Lit("Step Colour", c);
        m->SetColor("_SpecColor", glm::vec4(0.15f, 0.15f, 0.15f, 1.0f));
        stairs.rainbowColors.push_back(std::move(m));
        stairs.multiplierInts.push_back(multiplier++);
    }
}

void FinishStairsModels::DressBody(GameObject& body) {
    body.AddComponent<TrophyHolder>()->SetEnabled(false);  // the trophy state's first event enables it
}

}  // namespace holdrun
