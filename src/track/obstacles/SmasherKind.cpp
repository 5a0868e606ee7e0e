/*
 * Builds the smasher: a gantry, a spring of nine coils on a straight path, a head with a roller
 * and trigger capsule, and the looping clip. The clip animates only springRatio; SpringScript
 * turns that into coil positions and then places the head on the last coil. Head and spring are
 * therefore linked by references and not by parenting, and the lists given to SpringScript must be
 * filled in order from the top.
 */
#include "track/obstacles/SmasherKind.h"

#include <string>

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/MotionHelpers.h"
#include "track/obstacles/Smasher.h"
#include "track/obstacles/SpringScript.h"

namespace holdrun {

using namespace CrusherParts;

void SmasherKind::BuildKind(GameObject& obstacle, const SmasherSettings& s) const {
    constexpr int kCoils = 9;
    constexpr float kRollerRadius = 0.8f;
    const Palette palette = MakePalette({0.25f, 0.65f, 0.95f, 1.0f});
    Transform* root = obstacle.transform();
    Gantry(root, s.height, 0.0f, palette);

    // The spring hangs from the beam along a path of its own, straight down.
    GameObject* spring = Empty("Spring", root, {0.0f, s.height - 0.25f, 0.0f});
    auto* path = Empty("Spring Path", spring->transform())->AddComponent<SplineComputer>();
    GameObject* nodes = Empty("Nodes", path->transform());
    // SpringScript rebuilds the path only when it can reach these nodes.
    path->nodesParent = nodes->transform();
    // The path is as long as the gantry is high, which is more than maxDistance, so the coils do
    // not run off its end.
    for (const float y : {0.0f, -s.height}) {
        GameObject* node = Empty("Node", nodes->transform(), {0.0f, y, 0.0f});
        node->transform()->SetLocalRotation(
            Euler(90.0f, 0.0f, 0.0f));  // up along the track, never along the path
    }
    auto* script = spring->AddComponent<SpringScript>();
    script->minDistance = 0.6f;
    // Chosen so that the roller just meets the road at full stretch. At height 5 it is 3.15: the
    // spring starts at 4.75, the last coil comes down to 1.6, and the roller's diameter of 1.6
    // fills the rest.
    script->maxDistance = s.height - 0.25f - 2.0f * kRollerRadius;
    auto coil = Shapes::Cylinder("Coil", 0.6f, 0.12f, 20);
    for (int i = 0; i < kCoils; ++i) {
        GameObject* at = Empty("Coil " + std::to_string(i), spring->transform());
        // The positioner moves this outer object and SpringScript turns the bone inside it, so
        // neither overwrites the other.
        auto* positioner = at->AddComponent<SplinePositioner>();
        positioner->spline = path;
        GameObject* bone =
            Shapes::MeshObject("Coil Bone", at->transform(), coil, i % 2 ? palette.steel : palette.accent);
        script->positioners.push_back(positioner);
        script->bones.push_back(bone->transform());
    }

    // The head hangs from the last coil upside down (its up follows the spring), so the roller
    // lies below it at +y of its own. Its first child's first child's first child takes the splats.
    GameObject* head = Empty("Smasher Head", root);
    script->manipulatedObject = head->transform();
    GameObject* roller = Shapes::MeshObject(
        "Roller", head->transform(), Shapes::Capsule("Roller", kRollerRadius, 2.0f * kRoadHalfWidth + 0.4f),
        palette.danger);
    // The quarter turn lays the roller across the road, its centre one radius from the head's
    // origin.
    roller->transform()->SetLocalPositionAndRotation({0.0f, kRollerRadius, 0.0f}, Euler(0.0f, 0.0f, 90.0f));
    GameObject* stripe =
        Shapes::MeshObject("Stripe", roller->transform(),
                           Shapes::Cylinder("Stripe", kRollerRadius + 0.03f, 0.4f), palette.stripe);
    Empty("Splat Surface", stripe->transform());
    auto* capsule = head->AddComponent<CapsuleCollider>();
    capsule->isTrigger = true;
    capsule->radius = kRollerRadius;
    capsule->height = 2.0f * kRoadHalfWidth + 0.4f;
    // Along x on the unturned head, to match the turned roller; radius, length and centre repeat
    // the roller's and must change with it.
    capsule->direction = 0;
    capsule->center = {0.0f, kRollerRadius, 0.0f};
    head->SetLayer(Layers::kBlade);
    head->SetTag("Revive Block");
    // Added after the capsule and the nested children, which its Awake looks up.
    head->AddComponent<Smasher>();

    obstacle.AddComponent<AnimationListener>();
    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("SmasherCycle", phases, /*closedByEvents=*/true);
    // The target is found by name, so it must match the object and field. Ratio 0 draws the head
    // up to minDistance and 1 sends it down to maxDistance.
    clip->SetFieldCurve("Spring", "SpringScript", "springRatio", Stroke(phases, 0.0f, 1.0f, /*slam=*/true));
    LoopCycle(obstacle, std::move(clip));
}

}  // namespace holdrun
