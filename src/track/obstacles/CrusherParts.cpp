/*
 * Turns a crusher's timing settings into clips and gives the kinds their common parts. ReadCycle
 * checks the four durations, Times turns them into points on the cycle, and CycleClip and Stroke
 * place their keys at those points, so flags and moving parts change phase together. LoopCycle
 * then puts the finished clip on the obstacle. The remaining helpers build the meshes and
 * colliders that such a clip moves or that stand around them.
 */
#include "track/obstacles/CrusherParts.h"

#include <algorithm>
#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "slicing/CutterTrigger.h"
#include "track/ObstacleScript.h"

namespace holdrun::CrusherParts {
namespace {

AnimationCurve Curve(std::initializer_list<std::pair<float, float>> keys, ECurveTangents tangents) {
    std::vector<Keyframe> k;
    k.reserve(keys.size());
    for (const auto& [t, v] : keys) k.push_back({t, v});
    AnimationCurve c(std::move(k));
    c.SetTangents(tangents);
    return c;
}

}  // namespace

// The values fill Palette by position, and all its fields have the same type, so a changed order
// would compile and merely swap the colours.
Palette MakePalette(const glm::vec4& accent) {
    return {Shapes::Lit("Frame", {0.30f, 0.34f, 0.42f, 1.0f}),
            Shapes::Lit("Steel", {0.78f, 0.80f, 0.84f, 1.0f}),
            Shapes::Lit("Danger", {0.92f, 0.16f, 0.14f, 1.0f}),
            Shapes::Lit("Stripe", {1.0f, 0.80f, 0.10f, 1.0f}), Shapes::Lit("Accent", accent)};
}

void CycleSettings::ReadCycle(const DataNode& n) {
    // A copy of the values on entry, which may be a kind's own and not those in the header.
    const CycleSettings defaults = *this;
    cycleSeconds = n.OptionalFloat("cycleSeconds", cycleSeconds, 0.5f, 30.0f);
    closingSeconds = n.OptionalFloat("closingSeconds", closingSeconds, 0.05f, 10.0f);
    closedSeconds = n.OptionalFloat("closedSeconds", closedSeconds, 0.0f, 10.0f);
    openingSeconds = n.OptionalFloat("openingSeconds", openingSeconds, 0.05f, 10.0f);
    // Durations that are each in range can still fail together: a cycleSeconds of 1.5 with the
    // other defaults, which add up to 1.6, leaves no open time. All four fields then go back to
    // their values on entry, even those that were read correctly.
    if (cycleSeconds - (closingSeconds + closedSeconds + openingSeconds) < kMinOpenSeconds) {
        n.Error("cycleSeconds",
                "must be at least 0.3 s longer than closingSeconds + closedSeconds + openingSeconds, so "
                "runners have an open phase to pass in");
        *this = defaults;
    }
}

PhaseTimes CycleSettings::Times() const {
    const float closing = cycleSeconds - (closingSeconds + closedSeconds + openingSeconds);
    return {closing, closing + closingSeconds, closing + closingSeconds + closedSeconds, cycleSeconds};
}

AnimationCurve Steps(std::initializer_list<std::pair<float, float>> keys) {
    return Curve(keys, ECurveTangents::Constant);
}

AnimationCurve Eased(std::initializer_list<std::pair<float, float>> keys) {
    return Curve(keys, ECurveTangents::Flat);
}

AnimationCurve Stroke(const PhaseTimes& p, float rest, float struck, bool slam) {
    // The minimum keeps the division below from hitting zero when closing and closed coincide.
    const float fall = std::max(p.closed - p.closing, 1e-3f);
    // Arriving at twice the mean speed: the part speeds up all the way down.
    const float arrival = slam ? 2.0f * (struck - rest) / fall : 0.0f;
    // The slope changes at the closed key: the part arrives at full speed and leaves with slope 0,
    // so it stops dead and holds. Falling from 2 to 0 in 0.4 s, it arrives at -10 per second,
    // twice the mean of -5.
    return AnimationCurve({{0.0f, rest},
                           {p.closing, rest},
                           {p.closed, struck, arrival, 0.0f},
                           {p.opening, struck},
                           {p.length, rest}});
}

std::shared_ptr<AnimationClip> CycleClip(std::string name, const PhaseTimes& p, bool closedByEvents) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->SetLooping(true);
    // The last flag key sits at the start of opening, so the length is set outright to take in the
    // opening phase.
    clip->SetLength(p.length);
    // Nothing sets this flag again later in the clip; the loop back to the key at 0 does, and the
    // same jump ends isOpening. With the closed curve in place, exactly one of the four flags is
    // on at a time.
    clip->SetFieldCurve("", "ObstacleScript", "opened", Steps({{0.0f, 1.0f}, {p.closing, 0.0f}}));
    clip->SetFieldCurve("", "ObstacleScript", "isClosing",
                        Steps({{0.0f, 0.0f}, {p.closing, 1.0f}, {p.closed, 0.0f}}));
    if (closedByEvents) {
        clip->AddEvent(p.closed, "MakeObstacleClosed");
        clip->AddEvent(p.opening, "MakeObstacleOpen");
    } else {
        clip->SetFieldCurve("", "ObstacleScript", "closed",
                            Steps({{0.0f, 0.0f}, {p.closed, 1.0f}, {p.opening, 0.0f}}));
    }
    clip->SetFieldCurve("", "ObstacleScript", "isOpening", Steps({{0.0f, 0.0f}, {p.opening, 1.0f}}));
    return clip;
}

// The player sits on the obstacle itself, so the empty path in CycleClip reaches its
// ObstacleScript and part paths start from the obstacle. An obstacle without that script still
// gets its player.
ClipPlayer* LoopCycle(GameObject& obstacle, std::shared_ptr<const AnimationClip> clip) {
    auto* player = obstacle.AddComponent<ClipPlayer>();
    // Moves on its own until the obstacle's phase logic starts it in its phase.
    player->playAutomatically = true;
    player->AddClip(std::move(clip));
    if (auto* script = obstacle.GetComponent<ObstacleScript>()) script->animation = player;
    return player;
}

GameObject* Block(std::string_view name, Transform* parent, const glm::vec3& h, const glm::vec3& center,
                  std::shared_ptr<Material> material) {
    GameObject* go = Shapes::MeshObject(name, parent, Shapes::Box(name, h), std::move(material));
    go->transform()->SetLocalPosition(center);
    return go;
}

GameObject* Gantry(Transform* parent, float height, float z, const Palette& palette) {
    constexpr float kPostX = kRoadHalfWidth + 0.6f;
    GameObject* gantry = Empty("Gantry", parent, {0.0f, 0.0f, z});
    for (const float x : {-kPostX, kPostX})
        Block(x < 0.0f ? "Post L" : "Post R", gantry->transform(), {0.25f, height * 0.5f, 0.25f},
              {x, height * 0.5f, 0.0f}, palette.frame);
    // Centred on the given height, so the clearance beneath is height - 0.25. The extra 0.25 in
    // width carries the beam to the posts' outer faces.
    Block("Beam", gantry->transform(), {kPostX + 0.25f, 0.25f, 0.3f}, {0.0f, height, 0.0f}, palette.stripe);
    return gantry;
}

// An empty tag leaves the object's tag as it was, while the layer is always overwritten.
BoxCollider* AddTriggerBox(GameObject& go, const glm::vec3& size, const glm::vec3& center, int layer,
                           std::string_view tag) {
    auto* box = go.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = center;
    go.SetLayer(layer);
    if (!tag.empty()) go.SetTag(std::string(tag));
    return box;
}

GameObject* ReviveBlock(Transform* parent, std::string_view name, const glm::vec3& size,
                        const glm::vec3& center) {
    GameObject* go = Empty(name, parent);
    AddTriggerBox(*go, size, center, Layers::kBlade, "Revive Block");
    return go;
}

// Shares the blade layer with ReviveBlock; the CutterTrigger sets it apart, where the other has a
// tag. The centre shifts the box within its object and not the object itself, which matters when a
// clip moves or turns it.
GameObject* BladeVolume(Transform* parent, std::string_view name, EObstacleCuttingType cutting,
                        const glm::vec3& size, const glm::vec3& center) {
    GameObject* go = Empty(name, parent);
    AddTriggerBox(*go, size, center, Layers::kBlade);
    go->AddComponent<CutterTrigger>()->CuttingType = cutting;
    return go;
}

// Leaves isTrigger alone, unlike AddTriggerBox, as this box is there to be stood on.
GameObject* Ground(Transform* parent, std::string_view name, const glm::vec3& size, const glm::vec3& center) {
    GameObject* go = Empty(name, parent);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    go->SetLayer(Layers::kGround);
    return go;
}

}  // namespace holdrun::CrusherParts
