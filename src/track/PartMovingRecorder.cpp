/*
 * Samples an object's local pose on each physics step, adding to both lists together so that equal
 * indexes form one pose.
 */
#include "track/PartMovingRecorder.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace holdrun {

void PartMovingRecorder::DescribeFields(FieldVisitor& v) {
    v.Setting("startRecording", startRecording);
}

void PartMovingRecorder::FixedUpdate() {
    if (!startRecording) return;
    positions.push_back(transform()->localPosition());
    rotations.push_back(transform()->localRotation());
}

void PartMovingRecorder::StopRecording() {
    startRecording = false;
    // Without samples there is no first pose, so the object stays put.
    if (!positions.empty()) transform()->SetLocalPositionAndRotation(positions.front(), rotations.front());
    if (auto* body = gameObject()->GetComponent<Rigidbody>()) body->isKinematic = true;
}

}  // namespace holdrun
