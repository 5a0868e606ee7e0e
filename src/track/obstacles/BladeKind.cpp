#include "track/obstacles/BladeKind.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/BladeModels.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

using namespace BladeModels;

namespace {
constexpr float kLaneSpacing = 2.0f;  // between lane centres
constexpr float kRowLength = 1.8f;    // the longest bar of a row, clear of its neighbours
constexpr float kPostFooting = 3.0f;  // of a post below the road
constexpr float kJumpLead = 1.8f;     // the jump over a bar's post starts at least this far before it
}  // namespace

void BladeSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"cuttingType", "halfTurnSeconds", "length", "height", "lanes", "postOffset"});
    ReadCuttingType(n, cuttingType);
    halfTurnSeconds = n.OptionalFloat("halfTurnSeconds", halfTurnSeconds, 0.2f, 10.0f);
    length = n.OptionalFloat("length", length, 1.0f, 16.0f);
    height = n.OptionalFloat("height", height, 0.2f, 3.0f);
    lanes = n.OptionalInt("lanes", lanes, 1, 3);
    postOffset = n.OptionalFloat("postOffset", postOffset, -8.0f, 8.0f);
    // Side by side, bars longer than the lanes' spacing would sweep through each other.
    if (lanes > 1 && length > kRowLength) {
        n.Error("length", "a row of bars takes at most 1.8 m; using that");
        length = kRowLength;
    }
}

void BladeKind::BuildKind(GameObject& obstacle, const BladeSettings& s) const {
    auto* script = obstacle.GetComponent<ObstacleScript>();
    const bool upright = s.cuttingType != EObstacleCuttingType::Horizontal;
    if (script) script->CuttingType = s.cuttingType;
    Transform* root = obstacle.transform();
    const float hubHeight = upright ? s.length / 2.0f + 0.2f : s.height;
    if (upright) BuildGantry(root, s.length + 0.6f, hubHeight + 0.3f);
    // An upright bar spins across the road and stands alone; low bars may stand one per lane.
    const int count = upright ? 1 : s.lanes;
    std::vector<std::string> spinners;
    for (int i = 0; i < count; ++i) {
        const float x = (static_cast<float>(i) - 0.5f * static_cast<float>(count - 1)) * kLaneSpacing +
                        (upright ? 0.0f : s.postOffset);
        const std::string suffix = i == 0 ? "" : " " + std::to_string(i + 1);
        // The post reaches down past the road, so that one at the road's edge stands in the water.
        if (!upright)
            Shapes::MeshObject("Hub Post" + suffix, root,
                               Shapes::Cylinder("Hub Post", 0.12f, s.height + kPostFooting),
                               Shapes::Lit("Hub", kDark))
                ->transform()
                ->SetLocalPosition({x, (s.height - kPostFooting) / 2.0f, 0.0f});
        // The pivot spins about y; an upright bar is tipped so that it spins across the road.
        GameObject* pivot = Empty("Pivot" + suffix, root, {x, hubHeight, 0.0f});
        if (upright) pivot->transform()->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
        GameObject* spinner = Empty("Spinner", pivot->transform());
        GameObject* bar = Shapes::MeshObject("Blade", spinner->transform(),
                                             Shapes::Box("Blade", {s.length / 2.0f, 0.03f, 0.16f}),
                                             Shapes::Lit("Blade", kSteel));
        AddBladeVolume(*bar, {s.length, 0.12f, 0.32f}, s.cuttingType);
        spinners.push_back(pivot->GetName() + "/Spinner");
    }
    // A bar sweeping low over the road is jumped; the jump starts before its reach, and a row's
    // trigger spans all its lanes.
    if (!upright) {
        const float span = s.length + kLaneSpacing * static_cast<float>(count - 1);
        TraversalParts::JumpTriggerVolume(obstacle, span, s.height + 0.3f,
                                          -std::max(0.5f * s.length, kJumpLead), 2.5f);
    }

    auto clip = std::make_shared<AnimationClip>("Blade Spin");
    // A positive turn about y takes a bar's +x end toward -z: a post on the left turns the other way.
    const float turn = !upright && s.postOffset < 0.0f ? -180.0f : 180.0f;
    for (const std::string& path : spinners)
        clip->SetCurve(path, "localEuler.y", Turn(s.halfTurnSeconds, turn));
    // The bar lies across the road (along x) at 0 and at half a turn: closed within 30 degrees.
    const float t = s.halfTurnSeconds;
    auto closed = FlagCurve(t, 0.0f, t / 6.0f);
    closed.AddKey({5.0f * t / 6.0f, 1.0f});
    closed.AddKey({t, 1.0f});
    closed.SetTangents(ECurveTangents::Constant);
    clip->SetFieldCurve("", "ObstacleScript", "closed", closed);
    PlayLooping(obstacle, clip);
}

}  // namespace holdrun
