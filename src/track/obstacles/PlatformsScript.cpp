/*
 * Shuttles a row of platforms between a start and a finish. Start sorts the children into these
 * roles, divides the stretch into equal slots and picks a random point in the cycle; Update
 * advances the timer and places everything through PlatformDistance and Place. An empty platform
 * list is the sign of an unusable set-up and makes Update do nothing.
 */
#include "track/obstacles/PlatformsScript.h"

#include <cmath>

#include "platform/anim/SplineComputer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "play/GameSeeds.h"

namespace holdrun {

AnimationCurve PlatformsScript::DefaultMoveCurve() {
    AnimationCurve c({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, 0.0f}});
    c.SetTangents(ECurveTangents::Flat);
    return c;
}

void PlatformsScript::Start() {
    platforms.clear();
    startPositioner = finishPositioner = {};
    const auto& children = transform()->GetChildren();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* p = children[i]->gameObject()->GetComponent<SplinePositioner>();
        if (!p) continue;
        if (!startPositioner.Get())
            startPositioner = p;
        else
            platforms.emplace_back(p);
    }
    // The last positioner was collected as a platform; it is really the finish, so it moves out of
    // the list. With only a start and a finish, the list ends up empty and the check below stops
    // the set-up.
    if (!platforms.empty()) {
        finishPositioner = platforms.back();
        platforms.pop_back();
    }
    // Written as a negation so that a NaN time_ is refused as well as zero or a negative one;
    // PlatformDistance divides by it.
    if (platforms.empty() || !(time_ > 0.0f)) {
        Log::Warning("Platforms", gameObject()->GetName() +
                                      ": needs a start, a finish and a platform between them, and a "
                                      "positive time_; the platforms stand still");
        platforms.clear();
        return;
    }
    const float start = startPositioner->distance;
    const float finish = finishPositioner->distance;
    // Slot length, then the travel left inside it: 18 m over 3 platforms gives 6 m, and a 4 m
    // platform can move 2 m.
    platformOffset = (finish - start) / static_cast<float>(platforms.size());
    platformMove = platformOffset - 4.0f * platformDiff;
    for (auto& p : platforms) p->transform()->SetLocalScale({2.0f * platformDiff, 5.0f, 5.0f});
    // A random phase keeps separate obstacles from moving in step.
    timer = GameSeeds::effects.Range(0.0f, time_);
    Update();
}

void PlatformsScript::Update() {
    if (platforms.empty() || !startPositioner.Get() || !finishPositioner.Get()) return;
    timer += Time::deltaTime();
    // The remainder keeps the phase below 1 even after a frame longer than the cycle: 7 s in a 3.2
    // s cycle becomes 0.6 s.
    if (timer >= time_) timer = std::fmod(timer, time_);
    // The ends are placed too: the track moves its parts into place after the obstacles start.
    Place(*startPositioner, startPositioner->distance);
    Place(*finishPositioner, finishPositioner->distance);
    for (size_t i = 0; i < platforms.size(); ++i)
        if (SplinePositioner* p = platforms[i].Get()) Place(*p, PlatformDistance(static_cast<int>(i), timer));
}

// Returns the platform's centre, hence the half length in base. With 6 m slots, 2 m of travel and
// the start at 0, at t = 0 platform 0 is at 4 and platform 1 at 8, so their ends meet at 6. Half a
// cycle later platform 1 is at 10 and platform 2 at 14, meeting at 12.
float PlatformsScript::PlatformDistance(int index, float t) const {
    const float base = (startPositioner.Get() ? startPositioner->distance : 0.0f) + 2.0f * platformDiff;
    const float phase = t / time_;
    // Even platforms read the curve from 0.5 down to 0 and back up. This equals a shift of half a
    // cycle only while the curve is symmetric about 0.5.
    const float p = index % 2 == 1 ? phase : std::abs(phase - 0.5f);
    return base + platformOffset * static_cast<float>(index) + platformMove * moveCurve.Evaluate(p);
}

void PlatformsScript::Place(SplinePositioner& positioner, float distance) const {
    positioner.distance = distance;
    if (positioner.spline.Get()) {
        positioner.Rebuild();
        return;
    }
    // Off the track (a gallery) the platforms run straight along this object's forward axis,
    // from the start at its origin.
    glm::vec3 local = positioner.transform()->localPosition();
    // Only z changes, so a sideways or vertical offset survives. The start must exist here; Update
    // checks that before placing anything.
    local.z = distance - startPositioner->distance;
    positioner.transform()->SetLocalPosition(local);
}

void PlatformsScript::DescribeFields(FieldVisitor& v) {
    v.Setting("platformDiff", platformDiff);
    v.Setting("time_", time_);
    v.Reference("startPositioner", startPositioner);
    v.Reference("finishPositioner", finishPositioner);
    v.Reference("platforms", platforms);
    v.State("platformOffset", platformOffset);
    v.State("platformMove", platformMove);
    v.State("timer", timer);
}

}  // namespace holdrun
