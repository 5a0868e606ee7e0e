/*
 * Poses a chain of parts from recorded samples. Start turns the list order into one lag per
 * recorder; Update, when moveRatio has changed, has Place blend the two samples around each
 * recorder's lagged ratio. The first recorder's length sets the sample scale for all of them.
 */
#include "track/MovingPartManager.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "track/PartMovingRecorder.h"

namespace holdrun {
namespace {

// The recording was made 0.32 behind where the parts hang when played back.
constexpr float kForwardShift = 0.32f;

glm::quat QuatLerp(const glm::quat& a, const glm::quat& b, float t) {
    // q and -q are the same rotation; flipping one when the dot product is negative makes the
    // blend take the short way round.
    const glm::quat to = glm::dot(a, b) < 0.0f ? -b : b;
    return glm::normalize(glm::quat(a.w + (to.w - a.w) * t, a.x + (to.x - a.x) * t, a.y + (to.y - a.y) * t,
                                    a.z + (to.z - a.z) * t));
}

}  // namespace

void MovingPartManager::DescribeFields(FieldVisitor& v) {
    v.Reference("recorders", recorders);
    v.Setting("minusRatio", minusRatio);
    v.Setting("moveRatio", moveRatio);
    v.State("maxIndex", maxIndex);
    v.State("lastMoveRatio", lastMoveRatio);
}

void MovingPartManager::Start() {
    const PartMovingRecorder* first = recorders.empty() ? nullptr : recorders.front().Get();
    // A first recorder with no samples gives -1, which makes Place return before it indexes
    // anything.
    maxIndex = first ? first->sampleCount() - 1 : 0;
    lags.resize(recorders.size());
    for (size_t i = 0; i < lags.size(); ++i) lags[i] = -minusRatio * static_cast<float>(i);
}

void MovingPartManager::Update() {
    if (moveRatio == lastMoveRatio) return;
    lastMoveRatio = moveRatio;
    for (size_t i = 0; i < recorders.size() && i < lags.size(); ++i)
        if (PartMovingRecorder* r = recorders[i].Get()) Place(*r, lags[i]);
}

void MovingPartManager::Place(PartMovingRecorder& recorder, float lag) const {
    if (maxIndex < 0) return;
    // With moveRatio 0.5, lag -0.05 and maxIndex 10, t is 4.5, so samples 4 and 5 are blended with
    // k = 0.5. The clamp holds a lagging part at sample 0 until its turn comes.
    const float t = Clamp01(moveRatio + lag) * static_cast<float>(maxIndex);
    const int f = static_cast<int>(std::floor(t));
    const int c = static_cast<int>(std::ceil(t));
    // A recorder shorter than the first is left where it is past its own end.
    if (c >= recorder.sampleCount()) return;
    const float k = c == f ? 0.0f : (t - static_cast<float>(f)) / static_cast<float>(c - f);
    const auto fi = static_cast<size_t>(f), ci = static_cast<size_t>(c);
    const glm::quat rotation = QuatLerp(recorder.rotations[fi], recorder.rotations[ci], k);
    const glm::vec3 position = Lerp(recorder.positions[fi], recorder.positions[ci], k) +
                               rotation * glm::vec3(0.0f, 0.0f, kForwardShift);
    recorder.transform()->SetLocalPositionAndRotation(position, rotation);
}

}  // namespace holdrun
