/*
 * Each frame puts the needle's first child back at its origin, unrotated, and zeroes the velocity
 * of a non-kinematic body, leaving movement to the gun's Translate.
 */
#include "track/obstacles/NeedleScript.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace holdrun {

void NeedleScript::Update() {
    if (transform()->childCount() > 0)
        transform()->GetChild(0)->SetLocalPositionAndRotation(glm::vec3(0.0f),
                                                              glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (Rigidbody* body = gameObject()->GetComponent<Rigidbody>(); body && !body->isKinematic)
        body->SetVelocity(glm::vec3(0.0f));
}

}  // namespace holdrun
