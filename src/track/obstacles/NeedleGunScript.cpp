#include "track/obstacles/NeedleGunScript.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace holdrun {

namespace {

bool Wrapped(float previous, float current) {
    return previous > 0.95f && current < 0.05f;
}

}  // namespace

// A threshold is crossed once: the end the ratio arrives at counts, the one it leaves does not, so
// a ratio resting on a threshold fires it once. A wrap from near 1 to near 0 is the sweep going on
// past its end: the thresholds left above the previous ratio and those up to the current one fire,
// and barrel 0 always does; the ones the sweep already passed do not fire again.
bool NeedleGunScript::FiresBarrel(float threshold, float previous, float current) {
    if (Wrapped(previous, current)) return threshold <= 0.0f || threshold > previous || threshold <= current;
    if (current > previous) return threshold > previous && threshold <= current;
    if (current < previous) return threshold >= current && threshold < previous;
    return false;
}

void NeedleGunScript::Start() {
    Transform* guns = gunsParent.Get();
    GameObject* prototype = needleGO.Get();
    if (!guns || !prototype) return;
    const int n = guns->childCount();
    thresholds.clear();
    // A single barrel fires on each wrap of the sweep.
    for (int i = 0; i < n; ++i)
        thresholds.push_back(n > 1 ? static_cast<float>(i) / static_cast<float>(n - 1) : 0.0f);
    Engine& e = Engine::Get();
    const glm::vec3 below = transform()->position() - glm::vec3(0.0f, 50.0f, 0.0f);
    for (int i = 0; i < 2 * n; ++i) {
        GameObject* needle = e.Instantiate(*prototype, below, transform()->rotation(), needlesParent.Get());
        needle->SetActive(true);
        needles.push_back(needle->transform());
    }
}

void NeedleGunScript::LateUpdate() {
    if (Transform* guns = gunsParent.Get(); guns && work && gunRatio > 0.0f) {
        const int n = std::min(guns->childCount(), static_cast<int>(thresholds.size()));
        for (int i = 0; i < n; ++i)
            if (FiresBarrel(thresholds[static_cast<size_t>(i)], previousRatio, gunRatio))
                Fire(*guns->GetChild(i));
        previousRatio = gunRatio;
    }
    // Fired needles finish their flight whether or not the gun is still working.
    const glm::vec3 step = transform()->forward() * (needleSpeed * Time::deltaTime());
    for (const Handle<Transform>& h : needles) {
        Transform* needle = h.Get();
        if (needle && needle->localPosition().z < kFlightEnd) needle->Translate(step);
    }
}

void NeedleGunScript::DescribeFields(FieldVisitor& v) {
    v.Reference("gunsParent", gunsParent);
    v.Reference("needleGO", needleGO);
    v.Reference("needlesParent", needlesParent);
    v.Setting("needleSpeed", needleSpeed);
    v.State("work", work);
    v.State("gunRatio", gunRatio);
    v.Reference("needles", needles);
    v.State("nextNeedle", nextNeedle);
    v.State("previousRatio", previousRatio);
}

void NeedleGunScript::Fire(const Transform& barrel) {
    if (needles.empty()) return;
    nextNeedle %= static_cast<int>(needles.size());
    Transform* needle = needles[static_cast<size_t>(nextNeedle)].Get();
    nextNeedle = (nextNeedle + 1) % static_cast<int>(needles.size());
    if (!needle) return;
    needle->SetPosition(barrel.position());
    if (needle->childCount() == 0) return;
    GameObject* tip = needle->GetChild(0)->gameObject();
    if (tip->GetName() != barrel.gameObject()->tag()) tip->SetName(barrel.gameObject()->tag());
}

}  // namespace holdrun
