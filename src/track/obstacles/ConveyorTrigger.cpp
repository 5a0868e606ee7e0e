#include "track/obstacles/ConveyorTrigger.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace holdrun {
namespace {

constexpr size_t kRiders = 32;  // a cut runner's pieces, and some from the runner before it

// A loose piece of a cut runner: what the ragdoll left under its "Ragdoll" parent.
Transform* RagdollPiece(const Collider& c) {
    Transform* t = c.transform();
    for (Transform* walk = t; walk; walk = walk->parent())
        if (walk->parent() && walk->parent()->gameObject()->GetName() == "Ragdoll") return walk;
    return nullptr;
}

}  // namespace

void ConveyorTrigger::DescribeFields(FieldVisitor& v) {
    v.Setting("speed", speed);
    v.Reference("collider", collider);
    v.Reference("riders", riders);
}

void ConveyorTrigger::Awake() {
    riders.reserve(kRiders);
}

void ConveyorTrigger::FixedUpdate() {
    std::erase_if(riders, [](const Handle<Transform>& r) { return !r; });
    const glm::vec3 step = transform()->forward() * (speed * Time::fixedDeltaTime());
    for (const Handle<Transform>& r : riders) r->Translate(step);
}

void ConveyorTrigger::OnTriggerEnter(Collider& other) {
    Transform* piece = RagdollPiece(other);
    if (!piece || riders.size() >= kRiders) return;
    if (std::find(riders.begin(), riders.end(), Handle<Transform>(piece)) == riders.end())
        riders.emplace_back(piece);
}

void ConveyorTrigger::OnTriggerExit(Collider& other) {
    if (Transform* piece = RagdollPiece(other)) std::erase(riders, Handle<Transform>(piece));
}

}  // namespace holdrun
