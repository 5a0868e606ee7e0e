#include "track/obstacles/GliderPlanesKind.h"

#include <string>

#include "camera/CameraSetter.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "track/obstacles/PlaneFlightScript.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {
namespace {

struct Flight {
    float drift, climb, bank;
};
// Off to the left, straight up and away, off to the right.
constexpr Flight kFlights[] = {{-6.0f, 4.0f, -25.0f}, {0.0f, 6.0f, 0.0f}, {6.0f, 4.0f, 25.0f}};

}  // namespace

void GliderPlanesSettings::Read(const DataNode& n) {
    using TraversalParts::AsWritten;
    n.RejectUnknownFields({"height", "laneSpacing", "span", "hoverHeight"});
    height = n.OptionalFloat("height", height, 1.8f, 6.0f);
    laneSpacing = n.OptionalFloat("laneSpacing", laneSpacing, 1.0f, 3.0f);
    span = n.OptionalFloat("span", span, 1.0f, 4.0f);
    hoverHeight = n.OptionalFloat("hoverHeight", hoverHeight, 0.0f, 0.5f);
    if (AsWritten(n, "span", span) && AsWritten(n, "laneSpacing", laneSpacing) && span > 2.0f * laneSpacing)
        n.Error("span", "wider than two lanes: neighbouring wings would cross");
}

void GliderPlanesKind::BuildKind(GameObject& obstacle, const GliderPlanesSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    const std::shared_ptr<Material> wings[] = {colours.orange, colours.blue, colours.pink};
    GameObject* planes = Empty("Planes", obstacle.transform());
    for (int lane = 0; lane < 3; ++lane) {
        // The plane stands on the road where its runner will stand: a runner that takes it holds
        // it at its own feet, the grip bar `height` over them.
        GameObject* plane = Empty("Plane " + std::to_string(lane), planes->transform(),
                                  {static_cast<float>(lane - 1) * s.laneSpacing, 0.0f, 0.0f});
        Transform* p = plane->transform();
        const float h = s.height;
        // A wing on a short mast above the grip bar, its nose down the track.
        Block("Wing", p, {0.5f * s.span, 0.03f, 0.45f}, {0.0f, h + 0.75f, 0.0f}, wings[lane]);
        Block("Tail", p, {0.3f, 0.02f, 0.15f}, {0.0f, h + 0.75f, -0.9f}, wings[lane]);
        Block("Keel", p, {0.04f, 0.04f, 0.6f}, {0.0f, h + 0.7f, -0.35f}, colours.white);
        Block("Mast", p, {0.03f, 0.35f, 0.03f}, {0.0f, h + 0.37f, 0.0f}, colours.frame);
        Rod("Bar", p, 0.035f, 0.8f, EAxis::X, {0.0f, h, 0.0f}, colours.yellow, Layers::kDefault, true);
        GameObject* hands = Empty("IK_Hands_Targets", p);
        // Grips turned over, so a hand reaching up holds the bar palm forward.
        Empty("Left Hand", hands->transform(), {-0.25f, h, 0.0f}, Euler(0.0f, 0.0f, 180.0f));
        Empty("Right Hand", hands->transform(), {0.25f, h, 0.0f}, Euler(0.0f, 0.0f, 180.0f));
        GameObject* paths = Empty("Plane_Paths", p);
        for (size_t f = 0; f < std::size(kFlights); ++f) {
            GameObject* flight = Empty("Flight " + std::to_string(f), paths->transform());
            auto* script = flight->AddComponent<PlaneFlightScript>();
            script->drift = kFlights[f].drift;
            script->climb = kFlights[f].climb;
            script->bankDegrees = kFlights[f].bank;
            flight->SetActive(false);
        }
    }
    if (s.hoverHeight > 0.0f) {
        // The waiting planes bob together; a plane taken by a runner leaves the group and stops.
        auto clip = std::make_shared<AnimationClip>("GliderHover");
        clip->SetLooping(true);
        clip->SetLength(2.0f);
        AnimationCurve y({{0.0f, 0.0f}, {1.0f, s.hoverHeight}, {2.0f, 0.0f}});
        y.SetTangents(ECurveTangents::Flat);
        clip->SetCurve("", "localPosition.y", y);
        Loop(obstacle, *planes, clip);
    }
}

void GliderPlanesKind::FillKindHolder(GameObject& obstacle, const GliderPlanesSettings& /*s*/,
                                      CameraSetter& holder) const {
    TransferChildren(FindPart(obstacle, "Planes"), holder);
}

}  // namespace holdrun
