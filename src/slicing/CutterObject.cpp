/*
 * Holds a cut target's snapshot and works out the bind pose of a bone for it. BindposeFor uses no
 * stored state, so the matrices can be computed before the object that keeps them is constructed.
 */
#include "slicing/CutterObject.h"

#include <cmath>
#include <utility>

#include "slicing/CutterPlane.h"

namespace holdrun::slicing {

CutterObject::CutterObject(slicing::CutterMesh mesh, std::vector<glm::mat4> bindposes, std::string name,
                           bool needsScaleAdjust)
    : CutterMesh(std::move(mesh)),
      NeedsScaleAdjust(needsScaleAdjust),
      _bindposes(std::move(bindposes)),
      _name(std::move(name)) {}

glm::mat4 CutterObject::BindposeFor(const glm::mat4& boneWorldToLocal, const glm::mat4& meshLocalToWorld,
                                    const glm::vec3& targetLocalScale) {
    glm::mat4 inverseScale(1.0f);
    for (int axis = 0; axis < 3; ++axis) {
        const float s = targetLocalScale[axis];
        // A scale of (2, 1, 0) gives the diagonal 0.5, 1, 1.
        if (std::fabs(s) > CutterPlane::kNormalizeGuard && std::isfinite(s))
            inverseScale[axis][axis] = 1.0f / s;
    }
    return boneWorldToLocal * meshLocalToWorld * inverseScale;
}

}  // namespace holdrun::slicing
