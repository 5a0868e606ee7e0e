/*
 * Computes the runner's poses as pure functions of a `Context`: a clip reads its time, run phase,
 * bend or dance number and returns a fresh `Pose`, and nothing is kept between calls. The helpers
 * in the unnamed namespace build the base poses, and the public clips either pass context values
 * to them or write further bone turns over their result. Order matters, because a later `Rot` on a
 * bone discards what an earlier one set there. Angles are in degrees, and left and right limbs
 * mirror each other by opposite z signs. Hips offsets are added to the rest position, so 0 means
 * standing height.
 */
#include "content/RunnerClips.h"

#include <cmath>

namespace holdrun::RunnerClips {
namespace {

using B = ERunnerBone;

// One full turn in radians, so `sin(t * kTau * f)` makes f swings per unit of time: with f = 0.4 a
// breath takes 2.5.
constexpr float kTau = 6.2831853f;

// Replaces the bone's whole rotation, not just the axes given: an axis left out goes back to 0. To
// keep what a base pose put on the bone, use `AddRot`.
void Rot(RunnerRig::Pose& p, B b, float x, float y = 0.0f, float z = 0.0f) {
    p.rotation[static_cast<size_t>(b)] = Euler(x, y, z);
}
// Multiplies the turn onto the rotation already there, on the right, so it acts in the frame the
// base pose has given the bone. This is how a clip adds a head shake without losing the breathing
// nod.
void AddRot(RunnerRig::Pose& p, B b, float x, float y = 0.0f, float z = 0.0f) {
    auto& q = p.rotation[static_cast<size_t>(b)];
    q = q * Euler(x, y, z);
}

// Arms hang a little away from the trunk, forearms a little bent.
void RestArms(RunnerRig::Pose& p, float out = 9.0f, float bend = -14.0f) {
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -out);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, out);
    Rot(p, B::ForearmL, bend);
    Rot(p, B::ForearmR, bend);
}

// Breathing and hip sway run at different rates, 0.4 and 0.23, so the two seldom line up and the
// loop doesn't look mechanical.
RunnerRig::Pose IdlePose(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float breathe = std::sin(t * kTau * 0.4f);
    RestArms(p, 9.0f + 2.0f * breathe);
    Rot(p, B::Spine1, 1.5f * breathe);
    Rot(p, B::Head, -1.0f * breathe);
    Rot(p, B::Hips, 0.0f, 0.0f, 1.5f * std::sin(t * kTau * 0.23f));
    // Ranges from 0 at the top of a breath to -0.01 at the bottom, so idling never lifts the hips
    // above their rest height.
    p.hipsOffset.y = -0.005f * (1.0f - breathe);
    return p;
}

// One stride cycle per whole unit of phase, so only the fraction of `phase` matters. The legs
// swing in opposition: at phase 0.25 the left thigh is at -42 and the right at 42.
RunnerRig::Pose RunPose(float phase, float bend) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float a = phase * kTau;
    const float s = std::sin(a);
    // Each knee folds for one half of the cycle, 0.9 radians behind the thigh swing. The two
    // values are clamped from opposite signs, so one is 0 whenever the other isn't. At phase 0.25
    // `lift` is 0 and `liftR` about 0.62, which gives shins of 12 and about 50.5 degrees.
    const float lift = Clamp01(-std::sin(a - 0.9f));
    const float liftR = Clamp01(std::sin(a - 0.9f));
    Rot(p, B::ThighL, -42.0f * s);
    Rot(p, B::ThighR, 42.0f * s);
    Rot(p, B::ShinL, 12.0f + 62.0f * lift);
    Rot(p, B::ShinR, 12.0f + 62.0f * liftR);
    Rot(p, B::FootL, -10.0f * s);
    Rot(p, B::FootR, 10.0f * s);
    // Each arm swings against the leg on its own side, hence the sign opposite to the thigh's.
    Rot(p, B::UpperArmL, 38.0f * s, 0.0f, -14.0f);
    Rot(p, B::UpperArmR, -38.0f * s, 0.0f, 14.0f);
    Rot(p, B::ForearmL, -62.0f);
    Rot(p, B::ForearmR, -62.0f);
    // The absolute value gives two bobs per cycle, one for each step: lowest at -0.035 when the
    // thighs pass each other, highest at 0.02 when they are furthest apart.
    p.hipsOffset.y = 0.055f * std::fabs(std::sin(a)) - 0.035f;
    Rot(p, B::Hips, 0.0f, 9.0f * s, 0.0f);
    // The lean is shared out along the spine, 6 + 6 + 5 = 17 degrees per unit of bend, and the
    // head turns back 4 of them. At the limit of 1.5 that is 25.5 degrees. The top spine bone also
    // twists against the hips' yaw, so its two turns must go in one `Rot` call.
    const float lean = Clamp(bend, -1.0f, 1.5f);
    Rot(p, B::Spine1, 6.0f * lean);
    Rot(p, B::Spine2, 6.0f * lean);
    Rot(p, B::Spine3, 5.0f * lean, -11.0f * s, 0.0f);
    Rot(p, B::Head, -4.0f * lean);
    return p;
}

// Idles with the right arm and the head taken over; the left arm, spine and hips keep breathing.
// The head tilts at half the rate of the waving forearm.
RunnerRig::Pose WavingPose(float t) {
    RunnerRig::Pose p = IdlePose(t);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 145.0f);
    Rot(p, B::ForearmR, 0.0f, 0.0f, 28.0f * std::sin(t * kTau * 2.2f));
    Rot(p, B::Head, 0.0f, 0.0f, 4.0f * std::sin(t * kTau * 1.1f));
    return p;
}

RunnerRig::Pose ArmStretchPose(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(t * kTau * 0.45f);
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -165.0f);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 165.0f);
    Rot(p, B::ForearmL, 0.0f, 0.0f, -10.0f);
    Rot(p, B::ForearmR, 0.0f, 0.0f, 10.0f);
    // The sideways bend is spread over three spine bones, which add up to 19 degrees at the peak,
    // so the trunk curves instead of folding at one joint.
    Rot(p, B::Spine1, 0.0f, 0.0f, 7.0f * s);
    Rot(p, B::Spine2, 0.0f, 0.0f, 7.0f * s);
    Rot(p, B::Spine3, 0.0f, 0.0f, 5.0f * s);
    return p;
}

RunnerRig::Pose WarmUpPose(float t) {
    // Knee lifts on the spot, arms pumping.
    RunnerRig::Pose p = RunPose(t * 0.9f, 0.0f);
    // Must use the same 0.9 rate as the `RunPose` call above, or the knees would drift out of step
    // with the arms and feet kept from it. Clamping s and -s lifts one knee at a time: at s = 1
    // the left thigh is at -55 and its shin at 70, while the right leg is straight.
    const float s = std::sin(t * 0.9f * kTau);
    Rot(p, B::ThighL, -55.0f * Clamp01(s));
    Rot(p, B::ThighR, -55.0f * Clamp01(-s));
    Rot(p, B::ShinL, 70.0f * Clamp01(s));
    Rot(p, B::ShinR, 70.0f * Clamp01(-s));
    p.hipsOffset.y = -0.02f + 0.03f * std::fabs(s);
    return p;
}

RunnerRig::Pose AwarePose(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(t * kTau * 0.8f);
    // Thigh, shin and foot turns cancel out (-14 + 24 - 10 = 0), so the soles stay level in the
    // crouch. Change one and the others have to follow.
    Rot(p, B::ThighL, -14.0f);
    Rot(p, B::ThighR, -14.0f);
    Rot(p, B::ShinL, 24.0f);
    Rot(p, B::ShinR, 24.0f);
    Rot(p, B::FootL, -10.0f);
    Rot(p, B::FootR, -10.0f);
    p.hipsOffset.y = -0.04f;
    Rot(p, B::Spine1, 8.0f);
    Rot(p, B::UpperArmL, -20.0f, 0.0f, -24.0f);
    Rot(p, B::UpperArmR, -20.0f, 0.0f, 24.0f);
    Rot(p, B::ForearmL, -55.0f);
    Rot(p, B::ForearmR, -55.0f);
    Rot(p, B::Head, 0.0f, 10.0f * s, 0.0f);
    return p;
}

RunnerRig::Pose JumpPose(float t) {
    // Crouch, spring, knees tucked at the top, legs reaching for the ground on the way down.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // Past `kJumpSeconds` the clip holds its last frame, which is the landing crouch and not the
    // rest pose.
    const float k = Clamp01(t / kJumpSeconds);
    const float arc = std::sin(3.1415927f * k);
    // Squaring narrows the curve, so the knees tuck later and open sooner than the body rises and
    // falls: a quarter of the way in, `arc` is about 0.71 and `tuck` 0.5.
    const float tuck = arc * arc;
    // Full at both ends and 0 in between: it fades out over the first 12% of the jump and comes
    // back over the last 12%. At k = 0.06 it is 0.5, and the hips offset loses 0.04.
    const float crouch = Clamp01(1.0f - k / 0.12f) + Clamp01((k - 0.88f) / 0.12f);
    p.hipsOffset.y = kJumpHeight * arc - 0.08f * crouch;
    // Crouch and tuck add up in the same joints. The left leg tucks further than the right, -80
    // against -55 at the top, so the legs don't move as one.
    Rot(p, B::ThighL, -20.0f * crouch - 80.0f * tuck);
    Rot(p, B::ThighR, -20.0f * crouch - 55.0f * tuck);
    Rot(p, B::ShinL, 40.0f * crouch + 105.0f * tuck);
    Rot(p, B::ShinR, 40.0f * crouch + 80.0f * tuck);
    Rot(p, B::FootL, -15.0f * tuck);
    Rot(p, B::FootR, -15.0f * tuck);
    Rot(p, B::Spine1, 8.0f * crouch + 14.0f * tuck);
    Rot(p, B::Spine2, 6.0f * tuck);
    Rot(p, B::Head, -10.0f * tuck);
    Rot(p, B::UpperArmL, -60.0f * arc, 0.0f, -20.0f - 100.0f * arc);
    Rot(p, B::UpperArmR, -60.0f * arc, 0.0f, 20.0f + 100.0f * arc);
    Rot(p, B::ForearmL, -30.0f * arc);
    Rot(p, B::ForearmR, -30.0f * arc);
    return p;
}

// `dance` picks the routine; 1 and numbers without a case of their own get the default. The
// absolute sine makes `hop` bounce 3.2 times per unit of time and never go below 0, so the body
// doesn't sink under its rest height.
RunnerRig::Pose WinPose(float t, int dance) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float hop = std::fabs(std::sin(t * kTau * 1.6f));
    const float wave = std::sin(t * kTau * 3.0f);
    switch (dance) {
        case 2:  // spin with arms up
            p.hipsOffset.y = 0.06f * hop;
            // A full turn takes 1.2 units of time; the remainder keeps the angle below 360 however
            // long the dance goes on.
            Rot(p, B::Hips, 0.0f, std::fmod(t * 300.0f, 360.0f), 0.0f);
            Rot(p, B::UpperArmL, 0.0f, 0.0f, -150.0f);
            Rot(p, B::UpperArmR, 0.0f, 0.0f, 150.0f);
            break;
        case 3:  // side sway, arms pumping
            Rot(p, B::Spine1, 0.0f, 0.0f, 12.0f * std::sin(t * kTau * 1.2f));
            // Turns two thirds of the sway back, so the hips and chest rock while the shoulders
            // stay more upright: 12 - 8 leaves 4 degrees at the peak.
            Rot(p, B::Spine3, 0.0f, 0.0f, -8.0f * std::sin(t * kTau * 1.2f));
            Rot(p, B::UpperArmL, -90.0f - 30.0f * wave, 0.0f, -20.0f);
            Rot(p, B::UpperArmR, -90.0f + 30.0f * wave, 0.0f, 20.0f);
            Rot(p, B::ForearmL, -60.0f);
            Rot(p, B::ForearmR, -60.0f);
            break;
        case 4:  // hop with alternate arms
            p.hipsOffset.y = 0.16f * hop;
            // The sign of `wave` swaps which arm is up, so the arms switch at once and don't swing
            // across. `Win` overwrites the thighs set below for this dance.
            Rot(p, B::UpperArmL, 0.0f, 0.0f, wave > 0.0f ? -160.0f : -30.0f);
            Rot(p, B::UpperArmR, 0.0f, 0.0f, wave > 0.0f ? 30.0f : 160.0f);
            Rot(p, B::ThighL, -25.0f * hop);
            Rot(p, B::ThighR, -25.0f * hop);
            Rot(p, B::ShinL, 45.0f * hop);
            Rot(p, B::ShinR, 45.0f * hop);
            break;
        case 5:  // clap above the head
            p.hipsOffset.y = 0.05f * hop;
            // The arms take opposite signs of `wave`, so they close and open together, between 132
            // and 168 degrees from hanging.
            Rot(p, B::UpperArmL, -20.0f, 0.0f, -150.0f + 18.0f * wave);
            Rot(p, B::UpperArmR, -20.0f, 0.0f, 150.0f - 18.0f * wave);
            Rot(p, B::ForearmL, 0.0f, 0.0f, -25.0f);
            Rot(p, B::ForearmR, 0.0f, 0.0f, 25.0f);
            break;
        default:  // jump for joy, both arms waving
            p.hipsOffset.y = 0.2f * hop;
            Rot(p, B::UpperArmL, 0.0f, 0.0f, -140.0f - 20.0f * wave);
            Rot(p, B::UpperArmR, 0.0f, 0.0f, 140.0f + 20.0f * wave);
            Rot(p, B::ThighL, -20.0f * hop);
            Rot(p, B::ThighR, -20.0f * hop);
            Rot(p, B::ShinL, 40.0f * hop);
            Rot(p, B::ShinR, 40.0f * hop);
            break;
    }
    Rot(p, B::Head, -8.0f);
    return p;
}

RunnerRig::Pose LosePose(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // The slump builds up over half a unit of time and then holds. The head shake goes on after
    // that; multiplying it by `k` lets it grow from nothing instead of starting with a jerk.
    const float k = Clamp01(t / 0.5f);
    Rot(p, B::Spine1, 10.0f * k);
    Rot(p, B::Spine2, 13.0f * k);
    Rot(p, B::Spine3, 10.0f * k);
    Rot(p, B::Head, 16.0f * k, 14.0f * std::sin(t * kTau * 0.7f) * k, 0.0f);
    Rot(p, B::UpperArmL, -8.0f * k, 0.0f, -4.0f);
    Rot(p, B::UpperArmR, -8.0f * k, 0.0f, 4.0f);
    Rot(p, B::ThighL, -10.0f * k);
    Rot(p, B::ThighR, -10.0f * k);
    Rot(p, B::ShinL, 18.0f * k);
    Rot(p, B::ShinR, 18.0f * k);
    p.hipsOffset.y = -0.035f * k;
    return p;
}

RunnerRig::Pose IdleVariationPose(int which, float t) {
    RunnerRig::Pose p = IdlePose(t);
    // Peaks at t = 1 and is back to about 0 from t = 2 on, so whatever is scaled by it fades out
    // into the idle pose.
    const float k = std::sin(3.1415927f * Clamp01(t / 2.0f));  // in and out over the clip
    switch (which) {
        case 0:  // look around
            AddRot(p, B::Head, 0.0f, 40.0f * std::sin(t * kTau * 0.5f) * k, 0.0f);
            break;
        case 1:  // stretch up
            // The constant 9 is the default arm angle of `RestArms`. `Rot` drops the idle arm
            // pose, so without it the arms would snap against the trunk when `k` is 0.
            Rot(p, B::UpperArmL, 0.0f, 0.0f, -160.0f * k - 9.0f);
            Rot(p, B::UpperArmR, 0.0f, 0.0f, 160.0f * k + 9.0f);
            AddRot(p, B::Spine2, -8.0f * k);
            break;
        case 2:  // scratch the head
            Rot(p, B::UpperArmR, -40.0f * k, 0.0f, 120.0f * k + 9.0f);
            Rot(p, B::ForearmR, 0.0f, 0.0f, (70.0f + 10.0f * std::sin(t * kTau * 4.0f)) * k);
            AddRot(p, B::Head, 0.0f, 0.0f, -8.0f * k);
            break;
        case 3:  // shrug
            Rot(p, B::UpperArmL, -25.0f * k, 0.0f, -35.0f * k - 9.0f);
            Rot(p, B::UpperArmR, -25.0f * k, 0.0f, 35.0f * k + 9.0f);
            Rot(p, B::ForearmL, -70.0f * k);
            Rot(p, B::ForearmR, -70.0f * k);
            p.hipsOffset.y += 0.03f * k;
            break;
        default:  // bounce on the spot
            p.hipsOffset.y += 0.05f * std::fabs(std::sin(t * kTau * 1.5f)) * k;
            break;
    }
    return p;
}

// Starts at full recoil and eases off linearly to the rest pose at 0.8: at t = 0.4 the first spine
// bone is at -9 of its -18 degrees.
RunnerRig::Pose HitPose(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float k = 1.0f - Clamp01(t / 0.8f);
    Rot(p, B::Spine1, -18.0f * k);
    Rot(p, B::Spine2, -12.0f * k);
    Rot(p, B::Head, -15.0f * k);
    Rot(p, B::UpperArmL, -40.0f * k, 0.0f, -60.0f * k);
    Rot(p, B::UpperArmR, -40.0f * k, 0.0f, 60.0f * k);
    return p;
}

RunnerRig::Pose CrawlPose(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // The same 1.4 rate drives the forward drag of the hips below, so the drag starts over just as
    // the limbs pass their middle position. Change both together.
    const float s = std::sin(t * kTau * 1.4f);
    Rot(p, B::Hips, 75.0f);
    p.hipsOffset.y = -0.45f;
    Rot(p, B::Head, -50.0f);
    Rot(p, B::UpperArmL, -150.0f + 25.0f * s, 0.0f, -15.0f);
    Rot(p, B::UpperArmR, -150.0f - 25.0f * s, 0.0f, 15.0f);
    Rot(p, B::ThighL, -20.0f * s);
    Rot(p, B::ThighR, 20.0f * s);
    // The hips drag forward through each cycle and start over: a sawtooth the runner reads.
    p.hipsOffset.z = kCrawlStride * (t * 1.4f - std::floor(t * 1.4f));
    return p;
}

RunnerRig::Pose DizzyPose(float t) {
    RunnerRig::Pose p = IdlePose(t);
    const float s = std::sin(t * kTau * 0.9f);
    AddRot(p, B::Spine1, 0.0f, 0.0f, 9.0f * s);
    AddRot(p, B::Head, 0.0f, 0.0f, -14.0f * s);
    // Both arms add the same signed sway, so they tip to one side together, as if for balance: at
    // s = 1 they stand at -25 and 45.
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -35.0f + 10.0f * s);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 35.0f + 10.0f * s);
    return p;
}

// A single smooth rise and fall: 0 at the start, 1 at half of `length`, about 0 from `length` on.
// Time before 0 gives 0 too, so a caller delays a move by subtracting its start time. `length`
// must be above 0.
float Arc(float t, float length) {
    return std::sin(3.1415927f * Clamp01(t / length));
}

// The fraction of the current period that has passed, from 0 up to 1: time 1.5 with a period of
// 1.2 gives 0.25. Using floor keeps negative times in that range too. `period` must not be 0.
float Cycle(float t, float period) {
    const float u = t / period;
    return u - std::floor(u);
}

// Hanging from the hands: arms overhead, legs loose under the hips.
RunnerRig::Pose HangPose(float t, float swing) {
    // `swing` is the leg swing in degrees to either side of -10, and the hips follow with 0.35 of
    // it. With 14 the thighs move between -24 and 4 and the hips by 4.9 each way. Both legs swing
    // together.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(t * kTau * 0.8f);
    Rot(p, B::UpperArmL, -12.0f, 0.0f, -168.0f);
    Rot(p, B::UpperArmR, -12.0f, 0.0f, 168.0f);
    Rot(p, B::ForearmL, -8.0f);
    Rot(p, B::ForearmR, -8.0f);
    Rot(p, B::ThighL, -10.0f + swing * s);
    Rot(p, B::ThighR, -10.0f + swing * s);
    Rot(p, B::ShinL, 18.0f);
    Rot(p, B::ShinR, 18.0f);
    Rot(p, B::Hips, 0.35f * swing * s);
    Rot(p, B::Head, -6.0f);
    return p;
}

// Flat on the belly, limbs as the stroke or the flail puts them.
RunnerRig::Pose ProneBase(float pitch, float depth) {
    // Positive pitch lies face down, negative pitch on the back, as `KipUp` and `Raker` use it.
    // `depth` is how far the hips drop, so it is given as a positive number. The head turns back
    // 0.6 of the pitch to look along the ground.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    Rot(p, B::Hips, pitch);
    p.hipsOffset.y = -depth;
    Rot(p, B::Head, -0.6f * pitch);
    return p;
}

}  // namespace

RunnerRig::Pose Idle(const Context& c) {
    return IdlePose(c.time);
}
RunnerRig::Pose Run(const Context& c) {
    return RunPose(c.phase, c.bend);
}
RunnerRig::Pose Waving(const Context& c) {
    return WavingPose(c.time);
}
RunnerRig::Pose ArmStretching(const Context& c) {
    return ArmStretchPose(c.time);
}
RunnerRig::Pose WarmingUp(const Context& c) {
    return WarmUpPose(c.time);
}
RunnerRig::Pose Aware(const Context& c) {
    return AwarePose(c.time);
}
RunnerRig::Pose Jump(const Context& c) {
    return JumpPose(c.time);
}
RunnerRig::Pose Win(const Context& c) {
    RunnerRig::Pose p = WinPose(c.time, c.dance);
    // Replaces the thigh lift of the hop for the whole dance, while the shins keep bouncing. The
    // left kick runs from 0.45 to 0.80 and the right from 0.75 to 1.10; outside those times the
    // thigh is straight.
    if (c.dance == 4) {
        // The kicks that send the shoes flying.
        Rot(p, B::ThighL, -70.0f * Arc(c.time - 0.45f, 0.35f));
        Rot(p, B::ThighR, -70.0f * Arc(c.time - 0.75f, 0.35f));
    }
    return p;
}
RunnerRig::Pose Lose(const Context& c) {
    return LosePose(c.time);
}
// The clip names count from 1, the cases in `IdleVariationPose` from 0.
RunnerRig::Pose IdleVariation1(const Context& c) {
    return IdleVariationPose(0, c.time);
}
RunnerRig::Pose IdleVariation2(const Context& c) {
    return IdleVariationPose(1, c.time);
}
RunnerRig::Pose IdleVariation3(const Context& c) {
    return IdleVariationPose(2, c.time);
}
RunnerRig::Pose IdleVariation4(const Context& c) {
    return IdleVariationPose(3, c.time);
}
RunnerRig::Pose IdleVariation5(const Context& c) {
    return IdleVariationPose(4, c.time);
}
RunnerRig::Pose FrontalHit(const Context& c) {
    return HitPose(c.time);
}
// Fades over 0.8 like `HitPose`, but the spine, head and arms swing the other way, and the left
// leg alone bends to catch the body.
RunnerRig::Pose HitFromBehind(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float k = 1.0f - Clamp01(c.time / 0.8f);
    Rot(p, B::Spine1, 22.0f * k);
    Rot(p, B::Spine2, 14.0f * k);
    Rot(p, B::Head, 18.0f * k);
    Rot(p, B::UpperArmL, 45.0f * k, 0.0f, -40.0f * k);
    Rot(p, B::UpperArmR, 45.0f * k, 0.0f, 40.0f * k);
    Rot(p, B::ThighL, -25.0f * k);
    Rot(p, B::ShinL, 30.0f * k);
    return p;
}
RunnerRig::Pose Crawl(const Context& c) {
    return CrawlPose(c.time);
}
RunnerRig::Pose Dizzy(const Context& c) {
    RunnerRig::Pose p = DizzyPose(c.time);
    // Repeats the sway that `DizzyPose` works out inside, at the same 0.9 rate, so the legs
    // stagger in step with the trunk.
    const float s = std::sin(c.time * kTau * 0.9f);
    Rot(p, B::ThighL, -22.0f * s);
    Rot(p, B::ThighR, 22.0f * s);
    Rot(p, B::ShinL, 20.0f * Clamp01(s));
    Rot(p, B::ShinR, 20.0f * Clamp01(-s));
    return p;
}
RunnerRig::Pose Half(const Context& c) {
    // The stride is timed by the clip's own clock, not by `c.phase`. The hip roll below has the
    // same 0.8 period, so it stays locked to the legs; it also replaces the yaw `RunPose` gave the
    // hips.
    RunnerRig::Pose p = RunPose(Cycle(c.time, 0.8f), 0.0f);
    Rot(p, B::Hips, 0.0f, 0.0f, 8.0f * std::sin(c.time * kTau / 0.8f));
    return p;
}
RunnerRig::Pose Injured(const Context& c) {
    RunnerRig::Pose p = IdlePose(c.time);
    Rot(p, B::Spine1, 12.0f);
    Rot(p, B::Spine2, 10.0f);
    Rot(p, B::Head, 14.0f, 0.0f, 6.0f * std::sin(c.time * kTau * 0.3f));
    // Sets the arms again, closer to the body and still, so they no longer follow the breathing.
    // Of the idle motion only the hip sway is left.
    RestArms(p, 6.0f, -4.0f);
    Rot(p, B::ShinL, 12.0f);
    Rot(p, B::ShinR, 12.0f);
    p.hipsOffset.y = -0.04f;
    return p;
}
RunnerRig::Pose Roll(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // One somersault takes 0.6 units of time. The three spine bones below curl by 84 degrees in
    // all to round the back.
    Rot(p, B::Hips, std::fmod(c.time * 600.0f, 360.0f));
    p.hipsOffset.y = -0.3f;
    for (B b : {B::Spine1, B::Spine2, B::Spine3}) Rot(p, b, 28.0f);
    Rot(p, B::ThighL, -120.0f);
    Rot(p, B::ThighR, -120.0f);
    Rot(p, B::ShinL, 140.0f);
    Rot(p, B::ShinR, 140.0f);
    Rot(p, B::UpperArmL, -60.0f, 0.0f, -10.0f);
    Rot(p, B::UpperArmR, -60.0f, 0.0f, 10.0f);
    Rot(p, B::ForearmL, -110.0f);
    Rot(p, B::ForearmR, -110.0f);
    return p;
}
RunnerRig::Pose Squeeze(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(c.time * kTau * 2.0f);
    Rot(p, B::ThighL, -30.0f);
    Rot(p, B::ThighR, -30.0f);
    Rot(p, B::ShinL, 55.0f);
    Rot(p, B::ShinR, 55.0f);
    p.hipsOffset.y = -0.12f;
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -2.0f + 3.0f * s);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 2.0f - 3.0f * s);
    Rot(p, B::Head, 10.0f);
    return p;
}
RunnerRig::Pose Rope(const Context& c) {
    return HangPose(c.time, 14.0f);
}
RunnerRig::Pose IdleLaying(const Context& c) {
    RunnerRig::Pose p = ProneBase(-82.0f, 0.5f);
    // Subtracts from the depth `ProneBase` has set; a plain assignment would lift the body off the
    // ground.
    p.hipsOffset.y -= 0.01f * std::sin(c.time * kTau * 0.4f);
    RestArms(p, 30.0f, -10.0f);
    return p;
}
RunnerRig::Pose KipUp(const Context& c) {
    // From lying on the back: legs tuck, the hips spring up and the body stands.
    const float k = Clamp01(c.time / 1.0f);
    const float tuck = Arc(c.time, 0.7f);
    // The pitch falls off with the square of `k`, the depth linearly, so the hips rise ahead of
    // the body straightening up: at k = 0.5 the pitch is still -61.5 degrees, but half the depth
    // is gone. The extra spring on the next line lasts from 0.35 to 0.85, and by 1.0 the hips are
    // upright at rest height.
    RunnerRig::Pose p = ProneBase(-82.0f * (1.0f - k * k), 0.5f * (1.0f - k));
    p.hipsOffset.y += 0.15f * Arc(c.time - 0.35f, 0.5f);
    Rot(p, B::ThighL, -100.0f * tuck);
    Rot(p, B::ThighR, -100.0f * tuck);
    Rot(p, B::ShinL, 110.0f * tuck);
    Rot(p, B::ShinR, 110.0f * tuck);
    Rot(p, B::UpperArmL, -150.0f * tuck, 0.0f, -10.0f);
    Rot(p, B::UpperArmR, -150.0f * tuck, 0.0f, 10.0f);
    return p;
}
RunnerRig::Pose Slide(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(c.time * kTau * 1.3f);
    p.hipsOffset.y = -0.36f;
    Rot(p, B::ThighL, -84.0f);
    Rot(p, B::ThighR, -84.0f);
    Rot(p, B::ShinL, 8.0f);
    Rot(p, B::ShinR, 8.0f);
    Rot(p, B::Spine1, -14.0f);
    Rot(p, B::Spine2, -6.0f);
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -55.0f - 8.0f * s);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 55.0f - 8.0f * s);
    Rot(p, B::Head, 6.0f);
    return p;
}
RunnerRig::Pose Land(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // Deepest at 0.3 and standing again at 0.6, with the arms still held 25 degrees out.
    const float k = Arc(c.time, 0.6f);
    Rot(p, B::ThighL, -45.0f * k);
    Rot(p, B::ThighR, -45.0f * k);
    Rot(p, B::ShinL, 80.0f * k);
    Rot(p, B::ShinR, 80.0f * k);
    Rot(p, B::FootL, -30.0f * k);
    Rot(p, B::FootR, -30.0f * k);
    p.hipsOffset.y = -0.22f * k;
    Rot(p, B::Spine1, 18.0f * k);
    Rot(p, B::UpperArmL, -50.0f * k, 0.0f, -25.0f);
    Rot(p, B::UpperArmR, -50.0f * k, 0.0f, 25.0f);
    return p;
}
RunnerRig::Pose Swim(const Context& c) {
    // A front crawl: the arms stroke half a cycle apart, the legs flutter.
    RunnerRig::Pose p = ProneBase(78.0f, 0.55f);
    // A stroke is a full turn of the arm, so the wrap from 1 to 0 doesn't show. The right arm's
    // offset of 0.6 is half the 1.2 period; change the two together. The shoulder twist below uses
    // the same `u` to roll with the stroke.
    const float u = Cycle(c.time, 1.2f);
    Rot(p, B::UpperArmL, -360.0f * u, 0.0f, -12.0f);
    Rot(p, B::UpperArmR, -360.0f * Cycle(c.time + 0.6f, 1.2f), 0.0f, 12.0f);
    Rot(p, B::ForearmL, -20.0f);
    Rot(p, B::ForearmR, -20.0f);
    const float f = std::sin(c.time * kTau * 3.0f);
    Rot(p, B::ThighL, 15.0f * f);
    Rot(p, B::ThighR, -15.0f * f);
    Rot(p, B::Spine3, 0.0f, 10.0f * std::sin(u * kTau), 0.0f);
    return p;
}
RunnerRig::Pose Glider(const Context& c) {
    RunnerRig::Pose p = HangPose(c.time, 5.0f);
    // Takes the hips, thighs and upper arms over from the hanging pose; the forearms, shins and
    // head stay as `HangPose` set them.
    Rot(p, B::Hips, 18.0f, 0.0f, 4.0f * std::sin(c.time * kTau * 0.35f));
    Rot(p, B::ThighL, 24.0f);
    Rot(p, B::ThighR, 18.0f);
    Rot(p, B::UpperArmL, -28.0f, 0.0f, -160.0f);
    Rot(p, B::UpperArmR, -28.0f, 0.0f, 160.0f);
    return p;
}
RunnerRig::Pose PlaneSwing(const Context& c) {
    // The widest swing among the hanging clips: thighs from -45 to 25 degrees, hips 12.25 each
    // way.
    RunnerRig::Pose p = HangPose(c.time, 35.0f);
    Rot(p, B::Head, 16.0f);
    return p;
}
RunnerRig::Pose SpinnerGrinder(const Context& c) {
    // Caught and struggling: arms flail overhead, legs kick.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(c.time * kTau * 2.6f);
    // Both arms share the sign of the sideways term, so they sweep to one side together, while the
    // forward swing and the kicking thighs alternate.
    Rot(p, B::UpperArmL, -30.0f * s, 0.0f, -130.0f + 25.0f * s);
    Rot(p, B::UpperArmR, 30.0f * s, 0.0f, 130.0f + 25.0f * s);
    Rot(p, B::ThighL, -35.0f * s);
    Rot(p, B::ThighR, 35.0f * s);
    Rot(p, B::ShinL, 40.0f);
    Rot(p, B::ShinR, 40.0f);
    Rot(p, B::Spine1, -10.0f);
    Rot(p, B::Head, -15.0f, 12.0f * s, 0.0f);
    return p;
}
RunnerRig::Pose TarnGrinder(const Context& c) {
    // Pulled in: braced backwards, arms reaching away from the blades.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(c.time * kTau * 3.2f);
    Rot(p, B::Spine1, -18.0f);
    Rot(p, B::Spine2, -10.0f);
    Rot(p, B::ThighL, -35.0f);
    Rot(p, B::ThighR, 10.0f);
    Rot(p, B::ShinL, 20.0f);
    Rot(p, B::ShinR, 35.0f);
    Rot(p, B::UpperArmL, 30.0f + 12.0f * s, 0.0f, -60.0f);
    Rot(p, B::UpperArmR, 30.0f - 12.0f * s, 0.0f, 60.0f);
    Rot(p, B::Head, -12.0f);
    return p;
}
RunnerRig::Pose JumpOver(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // The whole leap lasts 0.9 and peaks at 0.45 with the hips 0.6 up. That height is set here and
    // doesn't follow `kJumpHeight`.
    const float arc = Arc(c.time, 0.9f);
    p.hipsOffset.y = 0.6f * arc;
    Rot(p, B::ThighL, -85.0f * arc);
    Rot(p, B::ThighR, -60.0f * arc);
    Rot(p, B::ShinL, 100.0f * arc);
    Rot(p, B::ShinR, 90.0f * arc);
    Rot(p, B::Spine1, 20.0f * arc);
    Rot(p, B::UpperArmL, -140.0f * arc, 0.0f, -20.0f);
    Rot(p, B::UpperArmR, -140.0f * arc, 0.0f, 20.0f);
    return p;
}
RunnerRig::Pose MonkeyBars(const Context& c) {
    // Hand over hand: each half cycle one arm reaches for the next bar and the hips swing after.
    RunnerRig::Pose p = HangPose(c.time, 20.0f);
    const float u = Cycle(c.time, 1.0f);
    const float reach = std::sin(u * kTau);
    Rot(p, B::UpperArmL, -25.0f * reach - 10.0f, 0.0f, -165.0f);
    Rot(p, B::UpperArmR, 25.0f * reach - 10.0f, 0.0f, 165.0f);
    // Moves ahead by one stride per cycle and drops back to 0 at the wrap, a sawtooth like the one
    // in `Crawl`. It shares `u` with the arms, so the wrap falls where the reach passes 0.
    p.hipsOffset.z = kMonkeyBarStride * u;
    return p;
}
RunnerRig::Pose Raker(const Context& c) {
    // Dragged on the back, arms and legs in the air.
    RunnerRig::Pose p = ProneBase(-80.0f, 0.45f);
    const float s = std::sin(c.time * kTau * 1.8f);
    Rot(p, B::UpperArmL, -110.0f + 20.0f * s, 0.0f, -30.0f);
    Rot(p, B::UpperArmR, -110.0f - 20.0f * s, 0.0f, 30.0f);
    Rot(p, B::ThighL, -60.0f + 15.0f * s);
    Rot(p, B::ThighR, -60.0f - 15.0f * s);
    Rot(p, B::ShinL, 50.0f);
    Rot(p, B::ShinR, 50.0f);
    return p;
}
RunnerRig::Pose Stretch(const Context& c) {
    // Feet planted, the upper body reaching on ahead.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(c.time * kTau * 0.7f);
    Rot(p, B::Spine1, 16.0f);
    Rot(p, B::Spine2, 10.0f);
    Rot(p, B::Spine3, 6.0f);
    // Turns back part of the 32 degrees the spine leans, to keep the face up.
    Rot(p, B::Head, -14.0f);
    Rot(p, B::UpperArmL, -95.0f + 5.0f * s, 0.0f, -10.0f);
    Rot(p, B::UpperArmR, -95.0f - 5.0f * s, 0.0f, 10.0f);
    Rot(p, B::ThighL, -12.0f);
    Rot(p, B::ThighR, 12.0f);
    return p;
}
RunnerRig::Pose Vacuum(const Context& c) {
    // Hanging by the head in the nozzle, everything else dangling and flailing.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(c.time * kTau * 2.2f);
    Rot(p, B::UpperArmL, 20.0f * s, 0.0f, -40.0f - 30.0f * s);
    Rot(p, B::UpperArmR, -20.0f * s, 0.0f, 40.0f - 30.0f * s);
    Rot(p, B::ThighL, -25.0f * s);
    Rot(p, B::ThighR, 25.0f * s);
    Rot(p, B::ShinL, 30.0f);
    Rot(p, B::ShinR, 30.0f);
    Rot(p, B::Spine1, 0.0f, 0.0f, 6.0f * s);
    return p;
}
RunnerRig::Pose UnVacuum(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // Bends most at 0.5 and is back in the rest pose at 1.0, since all the turns below are scaled
    // by it.
    const float k = Arc(c.time, 1.0f);
    Rot(p, B::Spine1, -20.0f * k);
    Rot(p, B::Spine2, -12.0f * k);
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -90.0f * k);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 90.0f * k);
    Rot(p, B::ThighL, -40.0f * k);
    Rot(p, B::ShinL, 50.0f * k);
    p.hipsOffset.y = -0.15f * k;
    return p;
}
RunnerRig::Pose Fall(const Context& c) {
    // Off the ledge: running on in the air, arms wheeling forward.
    RunnerRig::Pose p = RunPose(Cycle(c.time, 0.5f), 0.6f);
    // The arms wheel at their own 0.7 period, apart from the 0.5 of the legs. The right arm's
    // shift of 0.35 is half of that period and keeps the arms opposite.
    const float u = Cycle(c.time, 0.7f);
    Rot(p, B::UpperArmL, -360.0f * u, 0.0f, -25.0f);
    Rot(p, B::UpperArmR, -360.0f * Cycle(c.time + 0.35f, 0.7f), 0.0f, 25.0f);
    // Clears the step bob left by `RunPose`, as there is no ground to push off from.
    p.hipsOffset.y = 0.0f;
    return p;
}
RunnerRig::Pose FallIntoWater(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(c.time * kTau * 3.0f);
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -150.0f - 20.0f * s);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 150.0f - 20.0f * s);
    Rot(p, B::ThighL, -10.0f * s);
    Rot(p, B::ThighR, 10.0f * s);
    Rot(p, B::Head, -20.0f);
    return p;
}
RunnerRig::Pose FallToRun(const Context& c) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    // A quick dip that absorbs the landing: lowest at 0.225 and over at 0.45. The legs bend
    // unevenly and the arms swing opposite ways, close to a running step.
    const float k = Arc(c.time, 0.45f);
    Rot(p, B::ThighL, -55.0f * k);
    Rot(p, B::ThighR, -20.0f * k);
    Rot(p, B::ShinL, 70.0f * k);
    Rot(p, B::ShinR, 50.0f * k);
    p.hipsOffset.y = -0.18f * k;
    Rot(p, B::Spine1, 22.0f * k);
    Rot(p, B::UpperArmL, 30.0f * k, 0.0f, -20.0f);
    Rot(p, B::UpperArmR, -40.0f * k, 0.0f, 20.0f);
    return p;
}
RunnerRig::Pose StairsRun(const Context& c) {
    RunnerRig::Pose p = RunPose(c.phase, 0.4f);
    const float s = std::sin(c.phase * kTau);
    // Lifts the knee higher and pushes back less than a flat run: at s = 1 the left thigh is at
    // -62 and the right at 10. The sign of `s` matches `RunPose`, so the shins, feet and arms kept
    // from it stay in step.
    Rot(p, B::ThighL, -62.0f * Clamp01(s) + 10.0f * Clamp01(-s));
    Rot(p, B::ThighR, -62.0f * Clamp01(-s) + 10.0f * Clamp01(s));
    return p;
}
RunnerRig::Pose PickUpTrophy(const Context& c) {
    // Bend down to the trophy, lift it overhead and hold it there.
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float down = Arc(c.time, 1.2f);
    // Starts at 0.8, before the bend ends at 1.2, so the arms rise while the back still
    // straightens. At time 1.0 `down` is 0.5 and `lift` a third, which puts the left arm at -30
    // and -65. From 1.4 on `lift` stays at 1, and the trophy stays up.
    const float lift = Clamp01((c.time - 0.8f) / 0.6f);
    Rot(p, B::Spine1, 35.0f * down);
    Rot(p, B::Spine2, 20.0f * down);
    Rot(p, B::ThighL, -30.0f * down);
    Rot(p, B::ThighR, -30.0f * down);
    Rot(p, B::ShinL, 45.0f * down);
    Rot(p, B::ShinR, 45.0f * down);
    p.hipsOffset.y = -0.12f * down;
    Rot(p, B::UpperArmL, -60.0f * down, 0.0f, -15.0f - 150.0f * lift);
    Rot(p, B::UpperArmR, -60.0f * down, 0.0f, 15.0f + 150.0f * lift);
    Rot(p, B::Head, -10.0f * lift);
    return p;
}
RunnerRig::Pose ReviveUpgrade(const Context& c) {
    RunnerRig::Pose p = IdlePose(c.time);
    const float k = Arc(c.time, 1.2f);
    Rot(p, B::UpperArmR, -30.0f * k, 0.0f, 150.0f * k + 9.0f);
    // The inner bracket runs from 0 to 1, so the forearm pumps to one side only and fades in and
    // out with `k`.
    Rot(p, B::ForearmR, 0.0f, 0.0f, 40.0f * k * (0.5f + 0.5f * std::sin(c.time * kTau * 3.0f)));
    p.hipsOffset.y += 0.06f * k;
    return p;
}

}  // namespace holdrun::RunnerClips
