/*
 * Resolves a runner through its carrier, caching the body last found so that the children are
 * searched only when that body is gone or hidden.
 */
#include "runner/RunnerRef.h"

#include "platform/core/GameObject.h"
#include "runner/PersScript.h"

namespace holdrun {

RunnerRef::RunnerRef(PersScript* runner) : body(runner) {
    // Without a parent the carrier stays empty, and the reference follows this one body.
    if (runner && runner->transform()->parent()) carrier = runner->transform()->parent();
}

PersScript* RunnerRef::Get() const {
    PersScript* known = body.Get();
    if (known && known->gameObject()->activeSelf()) return known;
    const Transform* c = carrier.Get();
    if (!c) return known;
    // By child order, so the same scene finds the same body.
    for (Transform* child : c->GetChildren()) {
        GameObject* go = child->gameObject();
        if (!go->activeSelf()) continue;
        if (PersScript* r = go->GetComponent<PersScript>()) {
            body = r;
            return r;
        }
    }
    return known;
}

bool RunnerRef::operator==(const RunnerRef& other) const {
    // Two bodies under one carrier count as the same runner; bodies are compared only when neither
    // side has a carrier.
    if (carrier || other.carrier) return carrier == other.carrier;
    return body == other.body;
}

void RunnerRef::Describe(FieldVisitor& v, std::string_view name) {
    v.Reference(name, carrier);
    v.Reference(name, body);
}

}  // namespace holdrun
