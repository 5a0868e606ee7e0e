#pragma once
// Keeps its own height and follows another object across the ground (x and z).
#include "platform/core/Component.h"

namespace holdrun {

class CameraFollow final : public ComponentOf<CameraFollow> {
  public:
    Handle<Transform> objectToFollow;

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override { v.Reference("objectToFollow", objectToFollow); }
};

}  // namespace holdrun
