#include "track/obstacles/ChilliRainKind.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Shapes.h"
#include "track/ObstacleScript.h"
#include "track/obstacles/KnockerModels.h"
#include "track/obstacles/ManagerSpicy.h"
#include "track/obstacles/Spicy.h"

namespace holdrun {

using namespace KnockerModels;

namespace {

// The pool's template: a chilli hanging still, its collider off until it falls.
GameObject* ChilliTemplate(Transform* parent) {
    GameObject* chilli = Empty("Chilli", parent);
    auto* spicy = chilli->AddComponent<Spicy>();
    spicy->body = KinematicBody(*chilli);
    chilli->SetLayer(Layers::kBlade);
    auto* volume = chilli->AddComponent<CapsuleCollider>();
    volume->radius = 0.12f;
    volume->height = 0.55f;
    volume->direction = 0;
    volume->SetEnabled(false);
    spicy->collider = volume;
    MeshPiece("Pod", chilli->transform(), Shapes::Capsule("Chilli", 0.1f, 0.5f), glm::vec3(0.0f),
              Paint("Chilli", kRed), Euler(0.0f, 0.0f, 90.0f));
    MeshPiece("Stem", chilli->transform(), Shapes::Cylinder("Chilli Stem", 0.035f, 0.14f), {0.3f, 0.0f, 0.0f},
              Paint("Chilli Stem", kGreen), Euler(0.0f, 0.0f, 90.0f));
    chilli->SetActive(false);
    return chilli;
}

}  // namespace

void ChilliRainSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"count", "height", "cycleSeconds"});
    count = n.OptionalInt("count", count, 1, 40);
    // Lower, the follow camera would run through the cloud; higher, the ground cast could not
    // reach the road.
    height = n.OptionalFloat("height", height, 6.0f, 18.0f);
    cycleSeconds = n.OptionalFloat("cycleSeconds", cycleSeconds, 2.0f, 30.0f);
}

void ChilliRainKind::BuildKind(GameObject& obstacle, const ChilliRainSettings& s) const {
    Transform* root = obstacle.transform();
    // The chillies land on a plate of their own: the road carries no collider to land on.
    GameObject* plate = BoxPiece("Hot Plate", root, {kRoadHalfWidth, 0.03f, ManagerSpicy::kDiscRadius + 0.5f},
                                 {0.0f, 0.03f, 0.0f}, Paint("Hot Plate", kOrange));
    BoxVolume(*plate, {2.0f * kRoadHalfWidth, 0.06f, 2.0f * ManagerSpicy::kDiscRadius + 1.0f},
              glm::vec3(0.0f), Layers::kGround, "", false);

    GameObject* rain = Empty("Rain", root, {0.0f, s.height, 0.0f});
    GameObject* centre = Empty("Cloud", rain->transform());
    auto cloud = Paint("Chilli Cloud", kWhite);
    auto puff = Shapes::Sphere("Chilli Cloud", 1.0f);
    for (const glm::vec4& p :
         {glm::vec4(0, 0.6f, 0, 1.6f), glm::vec4(-1.6f, 0.5f, 0.4f, 1.2f), glm::vec4(1.5f, 0.5f, -0.3f, 1.3f),
          glm::vec4(0.3f, 0.7f, 1.4f, 1.1f), glm::vec4(-0.4f, 0.6f, -1.4f, 1.1f)}) {
        GameObject* go = MeshPiece("Puff", centre->transform(), puff, glm::vec3(p), cloud);
        go->transform()->SetLocalScale({p.w, 0.55f * p.w, p.w});
    }
    auto* manager = rain->AddComponent<ManagerSpicy>();
    manager->count = s.count;
    manager->list = centre->transform();
    manager->chilliTemplate = ChilliTemplate(centre->transform());

    BoxVolumeChild("Revive Block", root, {2.0f * kRoadHalfWidth, 2.0f, 2.0f * ManagerSpicy::kDiscRadius},
                   {0.0f, 1.0f, 0.0f}, Layers::kBlade, "Revive Block", true);

    // Chillies fall at any moment: there is no safe phase. The cloud turns on the spot, so the
    // chillies under it stay over the road (their disc is as wide as the road). It is always
    // dangerous but never bars the way: a closed obstacle holds the runners in front of it.
    const float t = s.cycleSeconds;
    auto clip = LoopingClip("ChilliCloudTurn", t);
    clip->SetCurve("Rain/Cloud", "localEuler.y",
                   Keys({{0.0f, 0.0f}, {t, 360.0f}}, 1.0f, ECurveTangents::Linear));
    clip->SetFieldCurve("", "ObstacleScript", "isClosing", Window(0.0f, t, t));
    obstacle.GetComponent<ObstacleScript>()->animation = Player(obstacle, clip);
}

}  // namespace holdrun
