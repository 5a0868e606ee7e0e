/*
 * Flies the plane two levels above this object along a straight line for a set time. Enabling the
 * object fixes the velocity and banks the plane; Update then moves it and finally deactivates it,
 * which also stops this script, since it sits beneath the plane.
 */
#include "track/obstacles/PlaneFlightScript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace holdrun {

void PlaneFlightScript::OnEnable() {
    flightTimer = 0.0f;
    Transform* plane = Plane();
    if (!plane) return;
    // The heading is taken once: the plane keeps its line however the track turns under it.
    velocity = plane->forward() * speed + glm::vec3(0.0f, climb, 0.0f) + plane->right() * drift;
    // Banked after the velocity is taken: the roll tilts the plane's right axis, and a drift read
    // afterwards would also climb or sink.
    plane->SetRotation(plane->rotation() * Euler(0.0f, 0.0f, -bankDegrees));
}

void PlaneFlightScript::Update() {
    Transform* plane = Plane();
    if (!plane) return;
    flightTimer += Time::deltaTime();
    plane->Translate(velocity * Time::deltaTime());
    if (flightTimer >= flightSeconds) plane->gameObject()->SetActive(false);
}

// Null when either ancestor is missing, in which case OnEnable and Update leave everything in
// place.
Transform* PlaneFlightScript::Plane() const {
    Transform* paths = transform()->parent();
    return paths ? paths->parent() : nullptr;
}

void PlaneFlightScript::DescribeFields(FieldVisitor& v) {
    v.Setting("speed", speed);
    v.Setting("climb", climb);
    v.Setting("drift", drift);
    v.Setting("bankDegrees", bankDegrees);
    v.Setting("flightSeconds", flightSeconds);
    v.State("flightTimer", flightTimer);
    v.State("velocity", velocity);
}

}  // namespace holdrun
