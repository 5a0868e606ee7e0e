#pragma once
// Joints between the Rigidbody on this object and `connectedBody` (or the world when it has none),
// for ragdolls. The connected side is fixed where it is when the joint is made; a joint is made
// once both bodies exist in the world and unmade when either leaves it.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class Rigidbody;
struct JointNative;

enum class EJointType { Fixed, Hinge, Character };

class Joint : public Behaviour {
  public:
    Joint() = default;
    Joint(const Joint& other);  // a copy makes its own constraint
    ~Joint() override;

    // Settings
    Handle<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};            // in this object's local space
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // hinge axis; the twist axis of a character joint
    bool enableCollision = false;      // whether the two bodies still collide with each other

    virtual EJointType jointType() const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void DescribeFields(FieldVisitor& visitor) override;

  private:
    friend class PhysicsWorld;
    JointNative* native = nullptr;
};

class FixedJoint final : public ComponentOf<FixedJoint, Joint> {
  public:
    EJointType jointType() const override { return EJointType::Fixed; }
};

class HingeJoint final : public ComponentOf<HingeJoint, Joint> {
  public:
    bool useLimits = false;
    float minAngle = -45.0f;  // degrees about `axis`
    float maxAngle = 45.0f;
    EJointType jointType() const override { return EJointType::Hinge; }
    void DescribeFields(FieldVisitor& visitor) override;
};

// A cone about `axis` for the swing and a symmetric twist about it, as a shoulder or a hip.
class CharacterJoint final : public ComponentOf<CharacterJoint, Joint> {
  public:
    glm::vec3 swingAxis{0.0f, 1.0f, 0.0f};
    float swing1Limit = 40.0f;  // degrees about `swingAxis`
    float swing2Limit = 40.0f;  // degrees about the third axis
    float twistLimit = 20.0f;   // degrees either way about `axis`
    EJointType jointType() const override { return EJointType::Character; }
    void DescribeFields(FieldVisitor& visitor) override;
};

}  // namespace holdrun
