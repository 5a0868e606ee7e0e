#include "content/RunnerAnimator.h"

#include "platform/core/GameObject.h"

namespace holdrun {
namespace {

using B = ERunnerBone;

int H(std::string_view name) {
    return Animator::StringToHash(name);
}

struct Names {
    int idle = H("Idle"), run = H("Run"), waving = H("Waving"), armStretching = H("Arm Stretching"),
        aware = H("Aware"), warmingUp = H("Warming Up"), win = H("Win"), lose = H("Lose"),
        jump = H("Running_Jump_2"), hit = H("Hit"), crawl = H("Crawl"), dizzy = H("Dizzy"),
        laying = H("Idle_Laying"), kipUp = H("Kip Up"), planeSwing = H("PlaneSwing");
    int idleVariation[5] = {H("idle1"), H("idle2"), H("idle3"), H("idle4"), H("idle5")};
    // Parameters.
    int runB = H("RunB"), stairs = H("Stairs"), runSpeed = H("RunSpeed"), bend = H("BendRatio"),
        dance = H("DanceIndex"), superIdle = H("SuperIdle"), stopIdleChange = H("Stop Idle Change"),
        injured = H("InjuredB"), crowl = H("CrowlB"), dizzyB = H("DizzyB");
    int runT = H("Run"), idleT = H("Idle"), jumpT = H("JumpT"), winT = H("Win"), loseT = H("Lose"),
        frontalHit = H("FrontalHit"), hitFromBehind = H("HitFromBehind"), fall = H("Fall"),
        kipUpT = H("KipUpT");
};
const Names& N() {
    static const Names n;
    return n;
}

const char* NameOf(int hash) {
    const Names& n = N();
    if (hash == n.idle) return "Idle";
    if (hash == n.run) return "Run";
    if (hash == n.win) return "Win";
    if (hash == n.lose) return "Lose";
    if (hash == n.jump) return "Running_Jump_2";
    if (hash == n.hit) return "Hit";
    if (hash == n.crawl) return "Crawl";
    if (hash == n.dizzy) return "Dizzy";
    for (int i = 0; i < 5; ++i)
        if (hash == n.idleVariation[i])
            return i == 0 ? "idle1" : i == 1 ? "idle2" : i == 2 ? "idle3" : i == 3 ? "idle4" : "idle5";
    return "";
}

constexpr float kTau = 6.2831853f;

void Rot(RunnerRig::Pose& p, B b, float x, float y = 0.0f, float z = 0.0f) {
    p.rotation[static_cast<size_t>(b)] = Euler(x, y, z);
}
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

RunnerRig::Pose IdleClip(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float breathe = std::sin(t * kTau * 0.4f);
    RestArms(p, 9.0f + 2.0f * breathe);
    Rot(p, B::Spine1, 1.5f * breathe);
    Rot(p, B::Head, -1.0f * breathe);
    Rot(p, B::Hips, 0.0f, 0.0f, 1.5f * std::sin(t * kTau * 0.23f));
    p.hipsOffset.y = -0.005f * (1.0f - breathe);
    return p;
}

RunnerRig::Pose RunClip(float phase, float bend) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float a = phase * kTau;
    const float s = std::sin(a);
    const float lift = Clamp01(-std::sin(a - 0.9f));
    const float liftR = Clamp01(std::sin(a - 0.9f));
    Rot(p, B::ThighL, -42.0f * s);
    Rot(p, B::ThighR, 42.0f * s);
    Rot(p, B::ShinL, 12.0f + 62.0f * lift);
    Rot(p, B::ShinR, 12.0f + 62.0f * liftR);
    Rot(p, B::FootL, -10.0f * s);
    Rot(p, B::FootR, 10.0f * s);
    Rot(p, B::UpperArmL, 38.0f * s, 0.0f, -14.0f);
    Rot(p, B::UpperArmR, -38.0f * s, 0.0f, 14.0f);
    Rot(p, B::ForearmL, -62.0f);
    Rot(p, B::ForearmR, -62.0f);
    p.hipsOffset.y = 0.055f * std::fabs(std::sin(a)) - 0.035f;
    Rot(p, B::Hips, 0.0f, 9.0f * s, 0.0f);
    const float lean = Clamp(bend, -1.0f, 1.5f);
    Rot(p, B::Spine1, 6.0f * lean);
    Rot(p, B::Spine2, 6.0f * lean);
    Rot(p, B::Spine3, 5.0f * lean, -11.0f * s, 0.0f);
    Rot(p, B::Head, -4.0f * lean);
    return p;
}

RunnerRig::Pose WavingClip(float t) {
    RunnerRig::Pose p = IdleClip(t);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 145.0f);
    Rot(p, B::ForearmR, 0.0f, 0.0f, 28.0f * std::sin(t * kTau * 2.2f));
    Rot(p, B::Head, 0.0f, 0.0f, 4.0f * std::sin(t * kTau * 1.1f));
    return p;
}

RunnerRig::Pose StretchClip(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(t * kTau * 0.45f);
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -165.0f);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 165.0f);
    Rot(p, B::ForearmL, 0.0f, 0.0f, -10.0f);
    Rot(p, B::ForearmR, 0.0f, 0.0f, 10.0f);
    Rot(p, B::Spine1, 0.0f, 0.0f, 7.0f * s);
    Rot(p, B::Spine2, 0.0f, 0.0f, 7.0f * s);
    Rot(p, B::Spine3, 0.0f, 0.0f, 5.0f * s);
    return p;
}

RunnerRig::Pose WarmUpClip(float t) {
    // Knee lifts on the spot, arms pumping.
    RunnerRig::Pose p = RunClip(t * 0.9f, 0.0f);
    const float s = std::sin(t * 0.9f * kTau);
    Rot(p, B::ThighL, -55.0f * Clamp01(s));
    Rot(p, B::ThighR, -55.0f * Clamp01(-s));
    Rot(p, B::ShinL, 70.0f * Clamp01(s));
    Rot(p, B::ShinR, 70.0f * Clamp01(-s));
    p.hipsOffset.y = -0.02f + 0.03f * std::fabs(s);
    return p;
}

RunnerRig::Pose AwareClip(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(t * kTau * 0.8f);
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

RunnerRig::Pose JumpClip(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float k = Clamp01(t / 0.6f);
    const float arc = std::sin(3.1415927f * k);
    p.hipsOffset.y = 0.35f * arc;
    Rot(p, B::ThighL, -50.0f * arc);
    Rot(p, B::ThighR, -35.0f * arc);
    Rot(p, B::ShinL, 75.0f * arc);
    Rot(p, B::ShinR, 60.0f * arc);
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -120.0f * arc - 10.0f);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 120.0f * arc + 10.0f);
    return p;
}

RunnerRig::Pose WinClip(float t, int dance) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float hop = std::fabs(std::sin(t * kTau * 1.6f));
    const float wave = std::sin(t * kTau * 3.0f);
    switch (dance) {
        case 2:  // spin with arms up
            p.hipsOffset.y = 0.06f * hop;
            Rot(p, B::Hips, 0.0f, std::fmod(t * 300.0f, 360.0f), 0.0f);
            Rot(p, B::UpperArmL, 0.0f, 0.0f, -150.0f);
            Rot(p, B::UpperArmR, 0.0f, 0.0f, 150.0f);
            break;
        case 3:  // side sway, arms pumping
            Rot(p, B::Spine1, 0.0f, 0.0f, 12.0f * std::sin(t * kTau * 1.2f));
            Rot(p, B::Spine3, 0.0f, 0.0f, -8.0f * std::sin(t * kTau * 1.2f));
            Rot(p, B::UpperArmL, -90.0f - 30.0f * wave, 0.0f, -20.0f);
            Rot(p, B::UpperArmR, -90.0f + 30.0f * wave, 0.0f, 20.0f);
            Rot(p, B::ForearmL, -60.0f);
            Rot(p, B::ForearmR, -60.0f);
            break;
        case 4:  // hop with alternate arms
            p.hipsOffset.y = 0.16f * hop;
            Rot(p, B::UpperArmL, 0.0f, 0.0f, wave > 0.0f ? -160.0f : -30.0f);
            Rot(p, B::UpperArmR, 0.0f, 0.0f, wave > 0.0f ? 30.0f : 160.0f);
            Rot(p, B::ThighL, -25.0f * hop);
            Rot(p, B::ThighR, -25.0f * hop);
            Rot(p, B::ShinL, 45.0f * hop);
            Rot(p, B::ShinR, 45.0f * hop);
            break;
        case 5:  // clap above the head
            p.hipsOffset.y = 0.05f * hop;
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

RunnerRig::Pose LoseClip(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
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

RunnerRig::Pose IdleVariationClip(int which, float t) {
    RunnerRig::Pose p = IdleClip(t);
    const float k = std::sin(3.1415927f * Clamp01(t / 2.0f));  // in and out over the clip
    switch (which) {
        case 0:  // look around
            AddRot(p, B::Head, 0.0f, 40.0f * std::sin(t * kTau * 0.5f) * k, 0.0f);
            break;
        case 1:  // stretch up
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

RunnerRig::Pose HitClip(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float k = 1.0f - Clamp01(t / 0.8f);
    Rot(p, B::Spine1, -18.0f * k);
    Rot(p, B::Spine2, -12.0f * k);
    Rot(p, B::Head, -15.0f * k);
    Rot(p, B::UpperArmL, -40.0f * k, 0.0f, -60.0f * k);
    Rot(p, B::UpperArmR, -40.0f * k, 0.0f, 60.0f * k);
    return p;
}

RunnerRig::Pose CrawlClip(float t) {
    RunnerRig::Pose p = RunnerRig::Pose::Rest();
    const float s = std::sin(t * kTau * 1.4f);
    Rot(p, B::Hips, 75.0f);
    p.hipsOffset.y = -0.45f;
    Rot(p, B::Head, -50.0f);
    Rot(p, B::UpperArmL, -150.0f + 25.0f * s, 0.0f, -15.0f);
    Rot(p, B::UpperArmR, -150.0f - 25.0f * s, 0.0f, 15.0f);
    Rot(p, B::ThighL, -20.0f * s);
    Rot(p, B::ThighR, 20.0f * s);
    return p;
}

RunnerRig::Pose DizzyClip(float t) {
    RunnerRig::Pose p = IdleClip(t);
    const float s = std::sin(t * kTau * 0.9f);
    AddRot(p, B::Spine1, 0.0f, 0.0f, 9.0f * s);
    AddRot(p, B::Head, 0.0f, 0.0f, -14.0f * s);
    Rot(p, B::UpperArmL, 0.0f, 0.0f, -35.0f + 10.0f * s);
    Rot(p, B::UpperArmR, 0.0f, 0.0f, 35.0f + 10.0f * s);
    return p;
}

RunnerRig::Pose Blend(const RunnerRig::Pose& a, const RunnerRig::Pose& b, float t) {
    RunnerRig::Pose p;
    for (size_t i = 0; i < p.rotation.size(); ++i)
        p.rotation[i] = glm::slerp(a.rotation[i], b.rotation[i], t);
    p.hipsOffset = a.hipsOffset + (b.hipsOffset - a.hipsOffset) * t;
    return p;
}

}  // namespace

std::shared_ptr<const AnimatorController> RunnerAnimator::Shared() {
    static const std::shared_ptr<const AnimatorController> instance = std::make_shared<RunnerAnimator>();
    return instance;
}

bool RunnerAnimator::HasState(int h) const {
    const Names& n = N();
    for (int s : {n.idle, n.run, n.waving, n.armStretching, n.aware, n.warmingUp, n.win, n.lose, n.jump,
                  n.hit, n.crawl, n.dizzy, n.laying, n.kipUp, n.planeSwing})
        if (h == s) return true;
    for (int s : n.idleVariation)
        if (h == s) return true;
    return false;
}

RunnerRig::Pose RunnerAnimator::Sample(int h, float t, float runPhase, const Animator& a) {
    const Names& n = N();
    if (h == n.run) return RunClip(runPhase, a.GetFloat(n.bend));
    if (h == n.waving) return WavingClip(t);
    if (h == n.armStretching) return StretchClip(t);
    if (h == n.warmingUp) return WarmUpClip(t);
    if (h == n.aware) return AwareClip(t);
    if (h == n.win) return WinClip(t, a.GetInteger(n.dance));
    if (h == n.lose) return LoseClip(t);
    if (h == n.jump) return JumpClip(t);
    if (h == n.hit) return HitClip(t);
    if (h == n.crawl || h == n.laying) return CrawlClip(t);
    if (h == n.dizzy) return DizzyClip(t);
    for (int i = 0; i < 5; ++i)
        if (h == n.idleVariation[i]) return IdleVariationClip(i, t);
    return IdleClip(t);
}

void RunnerAnimator::Evaluate(Animator& a, float dt) const {
    const Names& n = N();
    RunnerRig* rig = a.gameObject() ? a.gameObject()->GetComponent<RunnerRig>() : nullptr;
    if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
    const int before = a.currentStateHash();

    // Transitions. The end-of-race reactions win over everything and hold until a state is
    // played by name.
    int target = 0;
    if (a.ConsumeTrigger(n.winT))
        target = n.win;
    else if (a.ConsumeTrigger(n.loseT))
        target = n.lose;
    const int cur = target ? target : before;
    const bool ended = cur == n.win || cur == n.lose;
    if (!ended && !target) {
        const bool runHeld = a.GetBool(n.runB) || a.GetBool(n.stairs);
        const bool runTrigger = a.ConsumeTrigger(n.runT);
        const bool idleTrigger = a.ConsumeTrigger(n.idleT);
        const bool oneShot = cur == n.jump || cur == n.hit;
        if (a.GetBool(n.crowl) || a.GetBool(n.injured)) {
            target = n.crawl;
        } else if (a.GetBool(n.dizzyB)) {
            target = n.dizzy;
        } else if (a.ConsumeTrigger(n.frontalHit) || a.ConsumeTrigger(n.hitFromBehind) ||
                   a.ConsumeTrigger(n.fall)) {
            target = n.hit;
        } else if (a.ConsumeTrigger(n.jumpT)) {
            target = n.jump;
        } else if (oneShot) {
            const float length = cur == n.jump ? 0.6f : 0.8f;
            if (a.stateTime >= length) target = runHeld ? n.run : n.idle;
        } else if ((runTrigger || runHeld) && cur != n.run) {
            target = n.run;
        } else if (cur == n.run && !runHeld) {
            target = n.idle;
        } else if (cur == n.crawl || cur == n.dizzy) {
            target = runHeld ? n.run : n.idle;
        } else if (idleTrigger && cur != n.idle && !runHeld) {
            target = n.idle;
        }
        a.ConsumeTrigger(n.kipUpT);
        // A long idle plays one of the five variations, then idles again.
        const int now = target ? target : cur;
        bool variation = false;
        for (int v : n.idleVariation) variation = variation || now == v;
        if (now == n.idle && a.GetBool(n.superIdle) && !a.GetBool(n.stopIdleChange)) {
            for (int v : n.idleVariation)
                if (a.ConsumeTrigger(v)) {
                    target = v;
                    break;
                }
        } else if (variation && a.stateTime >= 2.0f && !target) {
            target = n.idle;
        }
    }
    if (target && target != before) a.PlayHash(target, NameOf(target));
    if (!rig) {
        a.stateTime += dt;
        return;
    }

    // A state change, ours or a state played by name, fades from the pose last shown.
    const int state = a.currentStateHash();
    if (state != rig->fromState) {
        rig->fromPose = rig->lastPose;
        // A body's first state shows at once: there is no pose of its own to fade from.
        rig->blend = rig->fromState == 0 ? 1.0f : 0.0f;
        rig->fromState = state;
    }
    a.stateTime += dt;
    if (state == n.run) {
        const float speed = std::max(0.0f, a.GetFloat(n.runSpeed));
        rig->runPhase = std::fmod(rig->runPhase + dt * speed * kRunCyclesPerSpeed, 1.0f);
    }
    rig->blend = std::min(1.0f, rig->blend + dt / kFadeSeconds);
    const RunnerRig::Pose pose = Sample(state, a.stateTime, rig->runPhase, a);
    rig->lastPose = rig->blend < 1.0f
                        ? Blend(rig->fromPose, pose, rig->blend * rig->blend * (3.0f - 2.0f * rig->blend))
                        : pose;
    rig->Apply(rig->lastPose);
}

}  // namespace holdrun
