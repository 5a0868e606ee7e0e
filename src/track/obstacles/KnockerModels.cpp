/*
 * Supplies the small building blocks that obstacle kinds assemble: drawn pieces, collider volumes,
 * bodies and clips. Pieces and volumes are separate, so a model can look one way and collide
 * another. For animation, the phase times of a cycle become stepped on/off curves, which go into a
 * looping clip of the same length, and a player then runs that clip on the object.
 */
#include "track/obstacles/KnockerModels.h"

#include <algorithm>
#include <array>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Shapes.h"

namespace holdrun::KnockerModels {

std::shared_ptr<Material> Paint(std::string_view name, const glm::vec4& color) {
    return Shapes::Lit(name, color);
}

// Takes half sizes, while BoxVolume takes full ones: a piece of {1, 1, 1} is covered by a volume
// of {2, 2, 2}.
GameObject* BoxPiece(std::string_view name, Transform* parent, const glm::vec3& h,
                     const glm::vec3& localPosition, std::shared_ptr<Material> material) {
    return MeshPiece(name, parent, Shapes::Box(name, h), localPosition, std::move(material));
}

GameObject* MeshPiece(std::string_view name, Transform* parent, std::shared_ptr<Mesh> mesh,
                      const glm::vec3& localPosition, std::shared_ptr<Material> material,
                      const glm::quat& localRotation) {
    GameObject* go = Shapes::MeshObject(name, parent, std::move(mesh), std::move(material));
    go->transform()->SetLocalPositionAndRotation(localPosition, localRotation);
    return go;
}

BoxCollider* BoxVolume(GameObject& object, const glm::vec3& size, const glm::vec3& center, int layer,
                       std::string_view tag, bool trigger) {
    object.SetLayer(layer);
    // An empty tag leaves the object's present tag alone, but the layer is always overwritten, so
    // a later volume on the same object changes the layer for the earlier ones too.
    if (!tag.empty()) object.SetTag(std::string(tag));
    auto* box = object.AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
    box->isTrigger = trigger;
    return box;
}

SphereCollider* SphereVolume(GameObject& object, float radius, int layer, std::string_view tag,
                             bool trigger) {
    object.SetLayer(layer);
    if (!tag.empty()) object.SetTag(std::string(tag));
    auto* sphere = object.AddComponent<SphereCollider>();
    sphere->radius = radius;
    sphere->isTrigger = trigger;
    return sphere;
}

BoxCollider* BoxVolumeChild(std::string_view name, Transform* parent, const glm::vec3& size,
                            const glm::vec3& localPosition, int layer, std::string_view tag, bool trigger) {
    // The offset goes to the child's transform and the box stays centred on it; the parent keeps
    // its own layer and tag.
    return BoxVolume(*Empty(name, parent, localPosition), size, glm::vec3(0.0f), layer, tag, trigger);
}

Rigidbody* KinematicBody(GameObject& object) {
    auto* body = object.AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    return body;
}

// Window(1, 2, 3) gives the keys 0:0, 1:1 and 2:0. A window that reaches the clip's end gets no
// closing key and stays on until the loop restarts.
AnimationCurve Window(float from, float to, float length) {
    AnimationCurve c;
    c.AddKey({0.0f, from <= 0.0f ? 1.0f : 0.0f});
    if (from > 0.0f) c.AddKey({from, 1.0f});
    if (to < length) c.AddKey({to, 0.0f});
    c.SetTangents(ECurveTangents::Constant);
    return c;
}

PhaseTimes PhaseTimes::Scaled(float k) const {
    // Negative times mark phases that do not occur and pass through unscaled.
    const auto at = [k](float t) { return t < 0.0f ? t : t * k; };
    return {at(charging), at(closing), at(closed), at(opening), at(opened)};
}

AnimationCurve Keys(std::initializer_list<glm::vec2> keys, float timeScale, ECurveTangents tangents) {
    AnimationCurve c;
    for (const glm::vec2& k : keys) c.AddKey({k.x * timeScale, k.y});
    c.SetTangents(tangents);
    return c;
}

// With opened 0, charging 1, closing 1.5, closed 1.7, opening 2.5 and length 3, `opened` is on
// over 0 to 1, `isCharging` over 1 to 1.5, and so on to `isOpening` over 2.5 to 3.
void AddPhaseFlags(AnimationClip& clip, const std::string& path, float length, const PhaseTimes& phases) {
    struct Flag {
        const char* field;
        float start;
    };
    const std::array<Flag, 5> flags = {{{"isCharging", phases.charging},
                                        {"isClosing", phases.closing},
                                        {"closed", phases.closed},
                                        {"isOpening", phases.opening},
                                        {"opened", phases.opened}}};
    for (const Flag& f : flags) {
        // A phase that does not occur gets no curve, so this clip leaves its flag untouched.
        if (f.start < 0.0f) continue;
        float end = length;
        // The nearest later start ends the phase, whatever the order of the table. The comparison
        // is strict, so phases that start together share one window.
        for (const Flag& g : flags)
            if (g.start > f.start) end = std::min(end, g.start);
        clip.SetFieldCurve(path, "ObstacleScript", f.field, Window(f.start, end, length));
    }
    // Charged holds from the end of the charge until the obstacle has opened again.
    if (phases.charging >= 0.0f) {
        float chargedFrom = length;
        for (const Flag& g : flags)
            if (g.start > phases.charging) chargedFrom = std::min(chargedFrom, g.start);
        // `charged` drops as the opening begins, not when it ends: 1.5 to 2.5 in the example
        // above. Without an opening after the charge it holds to the end of the clip.
        const float chargedTo = phases.opening >= chargedFrom ? phases.opening : length;
        clip.SetFieldCurve(path, "ObstacleScript", "charged", Window(chargedFrom, chargedTo, length));
    }
}

std::shared_ptr<AnimationClip> LoopingClip(std::string name, float length) {
    auto clip = std::make_shared<AnimationClip>(std::move(name));
    clip->SetLooping(true);
    // Set explicitly because the last key can come before the end of the cycle, as Window's often
    // does.
    clip->SetLength(length);
    return clip;
}

ClipPlayer* Player(GameObject& object, std::shared_ptr<const AnimationClip> clip, bool playAutomatically) {
    auto* player = object.AddComponent<ClipPlayer>();
    player->playAutomatically = playAutomatically;
    player->AddClip(std::move(clip));
    return player;
}

}  // namespace holdrun::KnockerModels
