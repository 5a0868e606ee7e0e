/*
 * Fades one footprint through its material and keeps it in place on moving ground.
 * ResetFootprint() starts the fade by zeroing the timer that Update() runs up to time_. StickTo()
 * stores the marker's current pose relative to the ground, so the marker must be placed before
 * that call; LateUpdate() then rebuilds the world pose from it.
 */
#include "runner/FootprintScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Math.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshRenderer.h"

namespace holdrun {

void FootprintScript::DescribeFields(FieldVisitor& v) {
    v.Setting("time_", time_);
    v.Setting("maxTransparency", maxTransparency);
    v.Reference("meshRenderer", meshRenderer);
    v.State("timer", timer);
    v.Reference("ground", ground);
    v.State("groundLocalPosition", groundLocalPosition);
    v.State("groundLocalRotation", groundLocalRotation);
}

void FootprintScript::Awake() {
    if (!meshRenderer) meshRenderer = gameObject()->GetComponent<MeshRenderer>();
}

void FootprintScript::Update() {
    // Once the timer reaches time_ the material is no longer written. The clamp below makes the
    // last write exactly 0.
    if (!(timer < time_)) return;
    timer += Time::deltaTime();
    const float t = time_ > 0.0f ? Clamp01(timer / time_) : 1.0f;
    // With the default settings, 1.5 seconds of 3 give 0.9 * 0.5 = 0.45.
    SetTransparency(maxTransparency * (1.0f - t));
}

void FootprintScript::LateUpdate() {
    const Transform* g = ground.Get();
    if (!g) return;
    transform()->SetPositionAndRotation(g->TransformPoint(groundLocalPosition),
                                        g->rotation() * groundLocalRotation);
}

void FootprintScript::StickTo(Transform* movingGround) {
    ground = movingGround;
    if (!movingGround) return;
    // The exact reverse of what LateUpdate() computes, so sticking by itself doesn't move the
    // print.
    groundLocalPosition = movingGround->InverseTransformPoint(transform()->position());
    groundLocalRotation = glm::inverse(movingGround->rotation()) * transform()->rotation();
}

void FootprintScript::ResetFootprint() {
    SetTransparency(maxTransparency);
    timer = 0.0f;
}

void FootprintScript::SetTransparency(float value) {
    if (MeshRenderer* r = meshRenderer.Get())
        if (Material* m = r->material()) m->SetFloat("_Transparency", value);
}

}  // namespace holdrun
