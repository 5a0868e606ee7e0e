#include "track/obstacles/FerrisWheelKind.h"

#include <cmath>
#include <string>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/FerrisWheelScript.h"
#include "track/obstacles/KnockerModels.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

constexpr float kRimX = kRoadHalfWidth + 0.3f;
constexpr float kHang = 1.4f;            // from a platform's axis down to its deck
constexpr float kDeckClearance = 0.06f;  // of the lowest deck over the road
constexpr int kRimSegments = 16;
// Of each platform's share of a turn, the part around the bottom in which it can be boarded.
constexpr float kBoardingShare = 0.3f;

// A point of a rim at `degrees` from the bottom, in the wheel's space (it turns about x).
glm::vec3 RimPoint(float x, float radius, float degrees) {
    const float a = glm::radians(degrees);
    return {x, -radius * std::cos(a), radius * std::sin(a)};
}

// A box from `a` to `b` in the wheel's plane, `half` thick.
void Strut(std::string_view name, Transform* parent, const glm::vec3& a, const glm::vec3& b, float half,
           std::shared_ptr<Material> material) {
    const glm::vec3 d = b - a;
    const float tilt = glm::degrees(std::atan2(d.z, d.y));
    GameObject* go =
        BoxPiece(name, parent, {half, 0.5f * glm::length(d), half}, 0.5f * (a + b), std::move(material));
    go->transform()->SetLocalRotation(Euler(tilt, 0.0f, 0.0f));
}

}  // namespace

void FerrisWheelSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"platformCount", "radius", "turnSeconds"});
    platformCount = n.OptionalInt("platformCount", platformCount, 2, 8);
    radius = n.OptionalFloat("radius", radius, 2.5f, 8.0f);
    turnSeconds = n.OptionalFloat("turnSeconds", turnSeconds, 4.0f, 60.0f);
}

void FerrisWheelKind::BuildKind(GameObject& obstacle, const FerrisWheelSettings& s) const {
    Transform* root = obstacle.transform();
    const float hubHeight = s.radius + kHang + kDeckClearance;
    auto frame = Paint("Wheel Frame", kSteel);
    auto rim = Paint("Wheel Rim", kPurple);
    for (float side : {-1.0f, 1.0f}) {
        // An A-frame either side holds the axle.
        const glm::vec3 top{side * (kRimX + 0.35f), hubHeight, 0.0f};
        for (float foot : {-1.0f, 1.0f})
            Strut(side < 0 ? "Left Leg" : "Right Leg", root, {top.x, 0.0f, foot * 0.45f * hubHeight}, top,
                  0.12f, frame);
    }
    MeshPiece("Axle", root, Shapes::Cylinder("Wheel Axle", 0.18f, 2.0f * kRimX + 1.0f),
              {0.0f, hubHeight, 0.0f}, frame, Euler(0.0f, 0.0f, 90.0f));

    GameObject* wheel = Empty("Wheel", root, {0.0f, hubHeight, 0.0f});
    auto* script = obstacle.AddComponent<FerrisWheelScript>();
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * kRimX;
        for (int j = 0; j < kRimSegments; ++j)
            Strut("Rim", wheel->transform(), RimPoint(x, s.radius, 360.0f * j / kRimSegments),
                  RimPoint(x, s.radius, 360.0f * (j + 1) / kRimSegments), 0.09f, rim);
    }
    auto deckPaint = Paint("Wheel Deck", kYellow);
    auto hangerMesh = Shapes::Cylinder("Wheel Hanger", 0.05f, kHang);
    for (int i = 0; i < s.platformCount; ++i) {
        const float at = 360.0f * static_cast<float>(i) / static_cast<float>(s.platformCount);
        const std::string n = std::to_string(i);
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec3 p = RimPoint(side * kRimX, s.radius, at);
            Strut("Spoke", wheel->transform(), {p.x, 0.0f, 0.0f}, p, 0.06f, frame);
            GameObject* axis = Empty((side < 0 ? "Axis 1 " : "Axis 2 ") + n, wheel->transform(), p);
            (side < 0 ? script->axis_1 : script->axis_2).push_back(axis->transform());
        }
        // Platforms hang from the obstacle, not the wheel, so they stay level as it turns.
        GameObject* platform = Empty("Platform " + n, root, {0.0f, hubHeight - s.radius, 0.0f});
        KinematicBody(*platform);
        for (float side : {-1.0f, 1.0f})
            MeshPiece("Hanger", platform->transform(), hangerMesh,
                      {side * (kRimX - 0.15f), -0.5f * kHang, 0.0f}, frame);
        GameObject* deck = BoxPiece("Deck", platform->transform(), {kRimX - 0.1f, 0.08f, 0.9f},
                                    {0.0f, -kHang + 0.08f, 0.0f}, deckPaint);
        BoxVolume(*deck, {2.0f * kRimX - 0.2f, 0.16f, 1.8f}, glm::vec3(0.0f), Layers::kPlatforms, "", false);
        script->platforms.push_back(platform->transform());
    }

    const float t = s.turnSeconds;
    auto clip = LoopingClip("FerrisWheelTurn", t);
    clip->SetCurve("Wheel", "localEuler.x", Keys({{0.0f, 0.0f}, {t, 360.0f}}, 1.0f, ECurveTangents::Linear));
    // Some platform is at the bottom every 1/n of a turn, whichever way the wheel turns.
    const float share = t / static_cast<float>(s.platformCount), half = 0.5f * kBoardingShare * share;
    AnimationCurve opened, closed;
    for (int i = 0; i < s.platformCount; ++i) {
        const float bottom = share * static_cast<float>(i);
        opened.AddKey({bottom == 0.0f ? 0.0f : bottom - half, 1.0f});
        opened.AddKey({bottom + half, 0.0f});
        closed.AddKey({bottom == 0.0f ? 0.0f : bottom - half, 0.0f});
        closed.AddKey({bottom + half, 1.0f});
    }
    opened.AddKey({t - half, 1.0f});
    closed.AddKey({t - half, 0.0f});
    opened.SetTangents(ECurveTangents::Constant);
    closed.SetTangents(ECurveTangents::Constant);
    clip->SetFieldCurve("", "ObstacleScript", "opened", opened);
    clip->SetFieldCurve("", "ObstacleScript", "closed", closed);
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
