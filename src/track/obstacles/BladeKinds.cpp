// The blade kinds: the rotating blade, the guillotine, the saw, the saw row and the chain saw.
// Each blade volume is a trigger on the blade layer with a CutterTrigger; the clips loop and
// animate the obstacle's phase flags.
#include <cmath>
#include <memory>
#include <string>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "slicing/CutterTrigger.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/MotionHelpers.h"
#include "track/obstacles/ObstacleKind.h"

namespace holdrun {
namespace {

// ---- the game's look for blades ----

const glm::vec4 kSteel{0.80f, 0.84f, 0.90f, 1.0f};
const glm::vec4 kHazard{0.95f, 0.55f, 0.12f, 1.0f};
const glm::vec4 kDark{0.22f, 0.24f, 0.30f, 1.0f};

GameObject* Child(const char* name, Transform* parent, const glm::vec3& position = glm::vec3(0.0f)) {
    GameObject* go = Engine::Get().CreateGameObject(name, parent);
    go->transform()->SetLocalPosition(position);
    return go;
}

// A blade's volume on `holder`: a trigger box on the blade layer that runners' detectors see.
CutterTrigger* AddBladeVolume(GameObject& holder, const glm::vec3& size, EObstacleCuttingType cutting,
                              const glm::vec3& centre = glm::vec3(0.0f)) {
    holder.SetLayer(Layers::kBlade);
    auto* box = holder.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = size;
    box->center = centre;
    auto* c = holder.AddComponent<CutterTrigger>();
    c->CuttingType = cutting;
    c->isSafeForVertical = cutting == EObstacleCuttingType::Vertical;
    c->isSafeForHorizontal = cutting == EObstacleCuttingType::HorizontalBendSafe;
    c->minSafeBendRatio = 0.5f;
    return c;
}

// Two posts and a beam over the road, the frame most blades hang from.
void BuildGantry(Transform* parent, float width, float height) {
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

// A stepped flag curve: `value` inside [from, to] of a cycle of `length`, the other value outside.
AnimationCurve FlagCurve(float length, float from, float to) {
    std::vector<Keyframe> keys{{0.0f, from <= 0.0f ? 1.0f : 0.0f}};
    if (from > 0.0f) keys.push_back({from, 1.0f});
    if (to < length) keys.push_back({to, 0.0f});
    keys.push_back({length, keys.back().value});
    AnimationCurve c(std::move(keys));
    c.SetTangents(ECurveTangents::Constant);
    return c;
}

AnimationCurve Turn(float length, float degrees) {
    return AnimationCurve::Linear(0.0f, 0.0f, length, degrees);
}

ClipPlayer* PlayLooping(GameObject& holder, std::shared_ptr<AnimationClip> clip) {
    clip->SetLooping(true);
    auto* p = holder.AddComponent<ClipPlayer>();
    p->AddClip(std::move(clip));
    return p;
}

void ReadCuttingType(const DataNode& n, EObstacleCuttingType& value) {
    if (n.Has("cuttingType"))
        value = static_cast<EObstacleCuttingType>(
            n.RequireChoice("cuttingType", {"Undefined", "Horizontal", "HorizontalBendSafe", "Vertical"}));
}

// ---- blade: a bar spinning over the road, low (horizontal) or upright (vertical-safe) ----

struct BladeSettings final : ObstacleKindSettings {
    EObstacleCuttingType cuttingType = EObstacleCuttingType::Horizontal;
    float halfTurnSeconds = 1.0f;  // the bar is symmetric: half a turn is one cycle
    float length = 3.6f;
    float height = 0.9f;  // of a horizontal bar above the road
    void Read(const DataNode& n) {
        n.RejectUnknownFields({"cuttingType", "halfTurnSeconds", "length", "height"});
        ReadCuttingType(n, cuttingType);
        halfTurnSeconds = n.OptionalFloat("halfTurnSeconds", halfTurnSeconds, 0.2f, 10.0f);
        length = n.OptionalFloat("length", length, 1.0f, 8.0f);
        height = n.OptionalFloat("height", height, 0.2f, 3.0f);
    }
    float CycleSeconds() const override { return halfTurnSeconds; }
};

class BladeKind final : public ObstacleKindOf<BladeSettings> {
  public:
    std::string_view Name() const override { return "blade"; }

  protected:
    void BuildKind(GameObject& obstacle, const BladeSettings& s) const override {
        auto* script = obstacle.GetComponent<ObstacleScript>();
        const bool upright = s.cuttingType != EObstacleCuttingType::Horizontal;
        if (script) script->CuttingType = s.cuttingType;
        Transform* root = obstacle.transform();
        const float hubHeight = upright ? s.length / 2.0f + 0.2f : s.height;
        if (upright)
            BuildGantry(root, s.length + 0.6f, hubHeight + 0.3f);
        else
            Shapes::MeshObject("Hub Post", root, Shapes::Cylinder("Hub Post", 0.12f, s.height),
                               Shapes::Lit("Hub", kDark))
                ->transform()
                ->SetLocalPosition({0.0f, s.height / 2.0f, 0.0f});
        // The pivot spins about y; an upright bar is tipped so that it spins across the road.
        GameObject* pivot = Child("Pivot", root, {0.0f, hubHeight, 0.0f});
        if (upright) pivot->transform()->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
        GameObject* spinner = Child("Spinner", pivot->transform());
        GameObject* bar = Shapes::MeshObject("Blade", spinner->transform(),
                                             Shapes::Box("Blade", {s.length / 2.0f, 0.03f, 0.16f}),
                                             Shapes::Lit("Blade", kSteel));
        AddBladeVolume(*bar, {s.length, 0.12f, 0.32f}, s.cuttingType);

        auto clip = std::make_shared<AnimationClip>("Blade Spin");
        clip->SetCurve("Pivot/Spinner", "localEuler.y", Turn(s.halfTurnSeconds, 180.0f));
        // The bar lies across the road (along x) at 0 and at half a turn: closed within 30 degrees.
        const float t = s.halfTurnSeconds;
        auto closed = FlagCurve(t, 0.0f, t / 6.0f);
        closed.AddKey({5.0f * t / 6.0f, 1.0f});
        closed.AddKey({t, 1.0f});
        closed.SetTangents(ECurveTangents::Constant);
        clip->SetFieldCurve("", "ObstacleScript", "closed", closed);
        PlayLooping(obstacle, clip);
    }
};

// ---- guillotine: a heavy blade that drops between two posts and rises again ----

struct GuillotineSettings final : ObstacleKindSettings {
    float upSeconds = 1.2f;    // held up: the way is open
    float dropSeconds = 0.2f;  // falling
    float downSeconds = 0.3f;  // on the road: closed
    float riseSeconds = 0.5f;
    float width = 3.2f;
    void Read(const DataNode& n) {
        n.RejectUnknownFields({"upSeconds", "dropSeconds", "downSeconds", "riseSeconds", "width"});
        upSeconds = n.OptionalFloat("upSeconds", upSeconds, 0.1f, 10.0f);
        dropSeconds = n.OptionalFloat("dropSeconds", dropSeconds, 0.05f, 5.0f);
        downSeconds = n.OptionalFloat("downSeconds", downSeconds, 0.05f, 5.0f);
        riseSeconds = n.OptionalFloat("riseSeconds", riseSeconds, 0.05f, 5.0f);
        width = n.OptionalFloat("width", width, 1.0f, 8.0f);
    }
    float CycleSeconds() const override { return upSeconds + dropSeconds + downSeconds + riseSeconds; }
};

class GuillotineKind final : public ObstacleKindOf<GuillotineSettings> {
  public:
    std::string_view Name() const override { return "guillotine"; }

  protected:
    void BuildKind(GameObject& obstacle, const GuillotineSettings& s) const override {
        constexpr float kUp = 3.0f, kDown = 0.35f, kFrameHeight = 4.0f;
        if (auto* script = obstacle.GetComponent<ObstacleScript>())
            script->CuttingType = EObstacleCuttingType::Horizontal;
        BuildGantry(obstacle.transform(), s.width, kFrameHeight);
        GameObject* blade = Child("Blade", obstacle.transform(), {0.0f, kUp, 0.0f});
        Shapes::MeshObject("Weight", blade->transform(),
                           Shapes::Box("Weight", {s.width / 2.0f - 0.15f, 0.25f, 0.1f}, {0, 0.3f, 0}),
                           Shapes::Lit("Weight", kDark));
        Shapes::MeshObject("Edge", blade->transform(),
                           Shapes::Box("Edge", {s.width / 2.0f - 0.15f, 0.06f, 0.03f}),
                           Shapes::Lit("Edge", kSteel));
        AddBladeVolume(*blade, {s.width - 0.3f, 0.5f, 0.3f}, EObstacleCuttingType::Horizontal,
                       {0.0f, 0.1f, 0.0f});
        obstacle.AddComponent<AnimationListener>();

        const float a = s.upSeconds, b = a + s.dropSeconds, c = b + s.downSeconds, d = c + s.riseSeconds;
        auto clip = std::make_shared<AnimationClip>("Guillotine Drop");
        AnimationCurve y({{0.0f, kUp}, {a, kUp}, {b, kDown}, {c, kDown}, {d, kUp}});
        y.SetTangents(ECurveTangents::Linear);
        clip->SetCurve("Blade", "localPosition.y", y);
        clip->SetFieldCurve("", "ObstacleScript", "opened", FlagCurve(d, 0.0f, a));
        clip->SetFieldCurve("", "ObstacleScript", "isClosing", FlagCurve(d, a, b));
        clip->SetFieldCurve("", "ObstacleScript", "isOpening", FlagCurve(d, c, d));
        clip->AddEvent(b, "MakeObstacleClosed");
        clip->AddEvent(c, "MakeObstacleOpen");
        PlayLooping(obstacle, clip);
    }
};

// ---- saw: a spinning disc that runs across the road and back ----

struct SawSettings final : ObstacleKindSettings {
    float crossSeconds = 1.2f;  // one way across
    float travel = 2.6f;        // from the centre to either side
    float radius = 0.8f;
    void Read(const DataNode& n) {
        n.RejectUnknownFields({"crossSeconds", "travel", "radius"});
        crossSeconds = n.OptionalFloat("crossSeconds", crossSeconds, 0.2f, 10.0f);
        travel = n.OptionalFloat("travel", travel, 0.5f, 5.0f);
        radius = n.OptionalFloat("radius", radius, 0.3f, 2.0f);
    }
    float CycleSeconds() const override { return 2.0f * crossSeconds; }
};

// An upright disc that spins across the road (its y axis along the road).
GameObject* BuildSawDisc(Transform* parent, float radius, const char* name) {
    GameObject* pivot = Child(name, parent);
    pivot->transform()->SetLocalRotation(Euler(90.0f, 0.0f, 0.0f));
    GameObject* disc =
        Shapes::MeshObject("Disc", pivot->transform(), Shapes::Disc("Saw", radius, 0.05f, 16, radius * 0.15f),
                           Shapes::Lit("Saw", kSteel));
    disc->AddComponent<Rotate>();
    AddBladeVolume(*disc, {2.0f * radius, 0.12f, 2.0f * radius}, EObstacleCuttingType::Vertical);
    return pivot;
}

class SawKind final : public ObstacleKindOf<SawSettings> {
  public:
    std::string_view Name() const override { return "saw"; }

  protected:
    void BuildKind(GameObject& obstacle, const SawSettings& s) const override {
        if (auto* script = obstacle.GetComponent<ObstacleScript>())
            script->CuttingType = EObstacleCuttingType::Vertical;
        Shapes::MeshObject("Rail", obstacle.transform(),
                           Shapes::Box("Rail", {s.travel + s.radius, 0.05f, 0.12f}),
                           Shapes::Lit("Rail", kDark));
        GameObject* carriage = Child("Carriage", obstacle.transform(), {0.0f, s.radius * 0.7f, 0.0f});
        BuildSawDisc(carriage->transform(), s.radius, "Saw");

        // Starts in the middle, runs right, back through the middle, left, and home.
        const float t = s.crossSeconds;
        auto clip = std::make_shared<AnimationClip>("Saw Run");
        AnimationCurve x({{0.0f, 0.0f}, {t / 2.0f, s.travel}, {1.5f * t, -s.travel}, {2.0f * t, 0.0f}});
        x.SetTangents(ECurveTangents::Linear);
        clip->SetCurve("Carriage", "localPosition.x", x);
        // Closed while the disc covers the middle lane.
        const float inMiddle = t / 2.0f * std::min(1.0f, (s.radius + 0.4f) / s.travel);
        auto closed = FlagCurve(2.0f * t, 0.0f, inMiddle);
        closed.AddKey({t - inMiddle, 1.0f});
        closed.AddKey({t + inMiddle, 0.0f});
        closed.AddKey({2.0f * t - inMiddle, 1.0f});
        closed.AddKey({2.0f * t, 1.0f});
        closed.SetTangents(ECurveTangents::Constant);
        clip->SetFieldCurve("", "ObstacleScript", "closed", closed);
        PlayLooping(obstacle, clip);
    }
};

// ---- saw row: a row of discs on an axle across the road, rising out of the floor and sinking ----

struct SawRowSettings final : ObstacleKindSettings {
    int count = 4;
    float spacing = 1.0f;
    float radius = 0.55f;
    float interSawAngleOffset = 20.0f;
    float upSeconds = 0.8f;
    float downSeconds = 1.2f;
    void Read(const DataNode& n) {
        n.RejectUnknownFields(
            {"count", "spacing", "radius", "interSawAngleOffset", "upSeconds", "downSeconds"});
        count = n.OptionalInt("count", count, 1, 12);
        spacing = n.OptionalFloat("spacing", spacing, 0.3f, 3.0f);
        radius = n.OptionalFloat("radius", radius, 0.2f, 1.5f);
        interSawAngleOffset = n.OptionalFloat("interSawAngleOffset", interSawAngleOffset, -180.0f, 180.0f);
        upSeconds = n.OptionalFloat("upSeconds", upSeconds, 0.1f, 10.0f);
        downSeconds = n.OptionalFloat("downSeconds", downSeconds, 0.1f, 10.0f);
    }
    // Half a second each way between down and up.
    float CycleSeconds() const override { return upSeconds + downSeconds + 1.0f; }
};

class SawRowKind final : public ObstacleKindOf<SawRowSettings> {
  public:
    std::string_view Name() const override { return "saw_row"; }

  protected:
    void BuildKind(GameObject& obstacle, const SawRowSettings& s) const override {
        constexpr float kMove = 0.5f;
        if (auto* script = obstacle.GetComponent<ObstacleScript>())
            script->CuttingType = EObstacleCuttingType::Vertical;
        const float width = s.spacing * static_cast<float>(s.count - 1);
        Shapes::MeshObject("Slot", obstacle.transform(),
                           Shapes::Box("Slot", {width / 2.0f + s.radius, 0.03f, 0.2f}),
                           Shapes::Lit("Slot", kDark));
        const float up = s.radius * 0.9f, down = -s.radius - 0.1f;
        GameObject* axle = Child("Axle", obstacle.transform(), {0.0f, down, 0.0f});
        GameObject* row = Child("Row", axle->transform());
        row->AddComponent<CircularSawParentScript>()->interSawAngleOffset = s.interSawAngleOffset;
        for (int i = 0; i < s.count; ++i) {
            GameObject* slot =
                Child("Saw Slot", row->transform(), {-width / 2.0f + s.spacing * i, 0.0f, 0.0f});
            BuildSawDisc(slot->transform(), s.radius, "Saw");
        }

        const float a = kMove, b = a + s.upSeconds, c = b + kMove, d = c + s.downSeconds;
        auto clip = std::make_shared<AnimationClip>("Saw Row Rise");
        AnimationCurve y({{0.0f, down}, {a, up}, {b, up}, {c, down}, {d, down}});
        y.SetTangents(ECurveTangents::Linear);
        clip->SetCurve("Axle", "localPosition.y", y);
        clip->SetFieldCurve("", "ObstacleScript", "isOpening", FlagCurve(d, b, c));
        clip->SetFieldCurve("", "ObstacleScript", "isClosing", FlagCurve(d, 0.0f, a));
        clip->SetFieldCurve("", "ObstacleScript", "closed", FlagCurve(d, a, b));
        clip->SetFieldCurve("", "ObstacleScript", "opened", FlagCurve(d, c, d));
        PlayLooping(obstacle, clip);
    }
};

// ---- chain saw: teeth running round an upright loop across the road ----

struct ChainSawSettings final : ObstacleKindSettings {
    int teeth = 6;
    float loopSeconds = 2.4f;
    float width = 3.6f;
    float height = 1.8f;
    void Read(const DataNode& n) {
        n.RejectUnknownFields({"teeth", "loopSeconds", "width", "height"});
        teeth = n.OptionalInt("teeth", teeth, 1, 24);
        loopSeconds = n.OptionalFloat("loopSeconds", loopSeconds, 0.3f, 20.0f);
        width = n.OptionalFloat("width", width, 1.0f, 8.0f);
        height = n.OptionalFloat("height", height, 0.5f, 4.0f);
    }
    float CycleSeconds() const override { return loopSeconds; }
};

class ChainSawKind final : public ObstacleKindOf<ChainSawSettings> {
  public:
    std::string_view Name() const override { return "chain_saw"; }

  protected:
    void BuildKind(GameObject& obstacle, const ChainSawSettings& s) const override {
        auto* script = obstacle.GetComponent<ObstacleScript>();
        if (script) {
            script->CuttingType = EObstacleCuttingType::Vertical;
            script->chainSaw = true;
        }
        const float w = s.width / 2.0f, bottom = 0.15f, top = bottom + s.height;
        Shapes::MeshObject("Bar", obstacle.transform(),
                           Shapes::Box("Bar", {w, s.height / 2.0f, 0.04f}, {0, (top + bottom) / 2.0f, 0}),
                           Shapes::Lit("Bar", kHazard));
        // Round the rectangle at an even speed: the time on each side follows its length.
        const float perimeter = 2.0f * (s.width + s.height), t = s.loopSeconds;
        const float t1 = t * s.width / perimeter, t2 = t1 + t * s.height / perimeter, t3 = t2 + t1;
        AnimationCurve x({{0.0f, -w}, {t1, w}, {t2, w}, {t3, -w}, {t, -w}});
        AnimationCurve y({{0.0f, bottom}, {t1, bottom}, {t2, top}, {t3, top}, {t, bottom}});
        x.SetTangents(ECurveTangents::Linear);
        y.SetTangents(ECurveTangents::Linear);
        auto clip = std::make_shared<AnimationClip>("Chain Tooth");
        clip->SetCurve("", "localPosition.x", x);
        clip->SetCurve("", "localPosition.y", y);
        clip->SetLooping(true);

        // The teeth are siblings under one chain, so the obstacle spreads their phases.
        GameObject* chain = Child("Chain", obstacle.transform());
        auto toothMesh = Shapes::Box("Tooth", {0.14f, 0.14f, 0.08f});
        auto steel = Shapes::Lit("Tooth", kSteel);
        for (int i = 0; i < s.teeth; ++i) {
            GameObject* tooth = Shapes::MeshObject("Tooth", chain->transform(), toothMesh, steel);
            AddBladeVolume(*tooth, {0.5f, 0.5f, 0.3f}, EObstacleCuttingType::Vertical);
            auto* player = tooth->AddComponent<ClipPlayer>();
            player->AddClip(clip);
            if (!script) continue;
            if (i == 0)
                script->animation = player;
            else
                script->animations.emplace_back(player);
        }
    }
};

}  // namespace

void AddBladeKinds(std::vector<const ObstacleKind*>& kinds) {
    static const BladeKind blade;
    static const GuillotineKind guillotine;
    static const SawKind saw;
    static const SawRowKind sawRow;
    static const ChainSawKind chainSaw;
    kinds.insert(kinds.end(), {&blade, &guillotine, &saw, &sawRow, &chainSaw});
}

}  // namespace holdrun
