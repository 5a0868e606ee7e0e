/*
 * Makes the meshes, cutting volumes and clip pieces from which blade obstacles are put together.
 * AddBladeVolume is the step that makes an object cut: collider, cutter trigger and cutter all go
 * on the one holder, and BuildSawDisc passes through it too. The curve helpers only return curves;
 * a caller sets them on a clip and gives that to PlayLooping. No state is kept between calls.
 */
#include "track/obstacles/BladeModels.h"

#include <utility>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "slicing/Cutter.h"
#include "track/obstacles/MotionHelpers.h"

namespace holdrun::BladeModels {

CutterTrigger* AddBladeVolume(GameObject& holder, const glm::vec3& size, EObstacleCuttingType cutting,
                              const glm::vec3& centre) {
    holder.SetLayer(Layers::kBlade);
    auto* box = holder.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = centre;
    auto* c = holder.AddComponent<CutterTrigger>();
    c->CuttingType = cutting;
    // Each safe flag belongs to one cutting type, so Horizontal and Undefined get neither.
    c->isSafeForVertical = cutting == EObstacleCuttingType::Vertical;
    c->isSafeForHorizontal = cutting == EObstacleCuttingType::HorizontalBendSafe;
    c->minSafeBendRatio = 0.5f;
    // An upright blade takes the head and leaves the runner dizzy; a level one takes the legs.
    auto* cutter = holder.AddComponent<Cutter>();
    const bool upright = cutting == EObstacleCuttingType::Vertical;
    cutter->makeCrowl = !upright;
    cutter->makeDizzy = upright;
    return c;
}

void BuildGantry(Transform* parent, float width, float height) {
    // Box takes half extents and a centre: a height of 4 gives half 2 about y = 2, so the post
    // stands on its own origin.
    auto post = Shapes::Box("Post", {0.12f, height / 2.0f, 0.12f}, {0.0f, height / 2.0f, 0.0f});
    auto paint = Shapes::Lit("Gantry", kHazard);
    Shapes::MeshObject("Left Post", parent, post, paint)
        ->transform()
        ->SetLocalPosition({-width / 2.0f, 0, 0});
    Shapes::MeshObject("Right Post", parent, post, paint)
        ->transform()
        ->SetLocalPosition({width / 2.0f, 0, 0});
    Shapes::MeshObject("Beam", parent, Shapes::Box("Beam", {width / 2.0f + 0.12f, 0.12f, 0.12f}), paint)
        ->transform()
        ->SetLocalPosition({0.0f, height, 0.0f});
}

GameObject* BuildSawDisc(Transform* parent, float radius, const char* name) {
    GameObject* pivot = Empty(name, parent);
    // The tilt sits on the pivot, so the disc keeps its own frame: the 0.12 thickness of its
    // volume, given on y, ends up along the road.
    pivot->transform()->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
    GameObject* disc =
        Shapes::MeshObject("Disc", pivot->transform(), Shapes::Disc("Saw", radius, 0.05f, 16, radius * 0.15f),
                           Shapes::Lit("Saw", kSteel));
    disc->AddComponent<Rotate>();
    AddBladeVolume(*disc, {2.0f * radius, 0.12f, 2.0f * radius}, EObstacleCuttingType::Vertical);
    return pivot;
}

AnimationCurve FlagCurve(float length, float from, float to) {
    // For length 1, from 0.25, to 0.5 the keys are (0, 0), (0.25, 1), (0.5, 0), (1, 0). A `from`
    // of 0 starts the curve at 1, and a `to` at or past the length leaves out the falling key.
    std::vector<Keyframe> keys{{0.0f, from <= 0.0f ? 1.0f : 0.0f}};
    if (from > 0.0f) keys.push_back({from, 1.0f});
    if (to < length) keys.push_back({to, 0.0f});
    keys.push_back({length, keys.back().value});
    AnimationCurve c(std::move(keys));
    c.SetTangents(ECurveTangents::Constant);
    return c;
}

AnimationCurve Turn(float length, float degrees) {
    // The angle drops from `degrees` back to 0 at each loop, which goes unseen only if the shape
    // looks the same after that turn, as a plain bar does after 180.
    return AnimationCurve::Linear(0.0f, 0.0f, length, degrees);
}

ClipPlayer* PlayLooping(GameObject& holder, std::shared_ptr<AnimationClip> clip) {
    clip->SetLooping(true);
    auto* p = holder.AddComponent<ClipPlayer>();
    p->AddClip(std::move(clip));
    return p;
}

void ReadCuttingType(const DataNode& n, EObstacleCuttingType& value) {
    // An absent field leaves the caller's default. The choice is cast straight to the enum, so the
    // names must stay in the enum's order.
    if (n.Has("cuttingType"))
        value = static_cast<EObstacleCuttingType>(
            n.RequireChoice("cuttingType", {"Undefined", "Horizontal", "HorizontalBendSafe", "Vertical"}));
}

}  // namespace holdrun::BladeModels
