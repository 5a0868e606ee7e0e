/*
 * Ties joint components to the active physics world: enabling a joint adds it there, disabling or
 * destroying it removes it, and the DescribeFields methods hand the settings to a visitor, base
 * fields first.
 */
#include "platform/physics/Joint.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace holdrun {

// `native` is left out, so a copy starts with none and gets its own when it is enabled; sharing it
// would have two joints remove the same constraint.
Joint::Joint(const Joint& other)
    : Behaviour(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      enableCollision(other.enableCollision) {}

Joint::~Joint() {
    if (native) PhysicsWorld::Active()->Remove(*this);
}

void Joint::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Active()) w->Add(*this);
}

void Joint::OnDisable() {
    if (native) PhysicsWorld::Active()->Remove(*this);
}

void Joint::DescribeFields(FieldVisitor& visitor) {
    visitor.Reference("connectedBody", connectedBody);
    visitor.Setting("anchor", anchor);
    visitor.Setting("axis", axis);
    visitor.Setting("enableCollision", enableCollision);
}

void HingeJoint::DescribeFields(FieldVisitor& visitor) {
    Joint::DescribeFields(visitor);
    visitor.Setting("useLimits", useLimits);
    visitor.Setting("minAngle", minAngle);
    visitor.Setting("maxAngle", maxAngle);
}

void CharacterJoint::DescribeFields(FieldVisitor& visitor) {
    Joint::DescribeFields(visitor);
    visitor.Setting("swingAxis", swingAxis);
    visitor.Setting("swing1Limit", swing1Limit);
    visitor.Setting("swing2Limit", swing2Limit);
    visitor.Setting("twistLimit", twistLimit);
}

}  // namespace holdrun
