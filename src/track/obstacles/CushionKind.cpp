/*
 * Builds the pillow as a small hierarchy in which the body hangs from a pivot on the road and the
 * rounded ends and piping hang from the body, so one scale curve squashes them all together. The
 * shape is sized from the settings, whose missing fields keep the values they already had. The
 * looping clip finds the pivot by the name "Pillow", so the two must be renamed together.
 */
#include "track/obstacles/CushionKind.h"

#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Layers.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/TraversalParts.h"

namespace holdrun {

void CushionSettings::Read(const DataNode& n) {
    n.RejectUnknownFields({"width", "height", "depth", "triggerLength"});
    width = n.OptionalFloat("width", width, 1.0f, 8.0f);
    height = n.OptionalFloat("height", height, 0.3f, 3.0f);
    depth = n.OptionalFloat("depth", depth, 0.5f, 4.0f);
    triggerLength = n.OptionalFloat("triggerLength", triggerLength, 0.5f, 10.0f);
}

void CushionKind::BuildKind(GameObject& obstacle, const CushionSettings& s) const {
    using namespace TraversalParts;
    const Palette colours = Palette::Make();
    Transform* root = obstacle.transform();
    const float halfD = 0.5f * s.depth;

    // The pillow squashes from its base, so its pivot sits on the road.
    GameObject* pillow = Empty("Pillow", root, {0.0f, 0.0f, halfD});
    // Half extents: the ends take up half the depth on each side, so at the defaults the box is
    // 2.8 - 0.8 = 2.0 to each side and the caps bring it back to 2.8.
    GameObject* body = Block("Body", pillow->transform(), {0.5f * s.width - halfD, 0.5f * s.height, halfD},
                             {0.0f, 0.5f * s.height, 0.0f}, colours.pink, Layers::kGround);
    // Rounded ends, so it reads as soft rather than as a wall.
    for (const float side : {-1.0f, 1.0f}) {
        GameObject* end =
            Shapes::MeshObject(side < 0 ? "End Left" : "End Right", body->transform(),
                               Shapes::Capsule("Cushion End", halfD, s.height, 6, 16), colours.pink);
        end->transform()->SetLocalPosition({side * (0.5f * s.width - halfD), 0.0f, 0.0f});
    }
    // Stands 0.02 out of the front and back faces, so the strip shows, while its top stays 0.01
    // below the body's.
    Block("Piping", body->transform(), {0.5f * s.width - halfD, 0.04f, halfD + 0.02f},
          {0.0f, 0.5f * s.height - 0.05f, 0.0f}, colours.white);

    JumpTriggerVolume(obstacle, s.width, s.height, 0.0f, s.triggerLength);

    auto clip = std::make_shared<AnimationClip>("CushionBreathe");
    clip->SetLooping(true);
    clip->SetLength(1.6f);
    // The first and last keys are equal, so the loop has no jump; a 1.0 high cushion sinks to 0.9
    // at 0.8 seconds.
    AnimationCurve squash({{0.0f, 1.0f}, {0.8f, 0.9f}, {1.6f, 1.0f}});
    squash.SetTangents(ECurveTangents::Flat);
    clip->SetCurve("Pillow", "localScale.y", squash);
    Loop(obstacle, obstacle, clip);
}

}  // namespace holdrun
