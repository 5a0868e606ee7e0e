#include "content/RunnerAnimator.h"

#include <array>
#include <cmath>

#include "content/RunnerClips.h"
#include "platform/core/GameObject.h"

namespace holdrun {
namespace {

namespace C = RunnerClips;

// How a state is left.
enum class EStateKind : uint8_t {
    Free,     // idle, run and the set-up states: the run bool and triggers move it
    Sticky,   // a traversal: left by its own end trigger or by another state's trigger
    Caught,   // held by an obstacle: as Sticky, but an injury bool takes over
    OneShot,  // plays `length` seconds, then the injury bool's state or the run or the idle
    Held,     // while its bool is set
};

struct StateEvent {
    float at = -1.0f;  // a loop's cycle fraction, or a one-shot's seconds; negative: none
    std::string_view method;
};

struct StateDef {
    std::string_view name;
    EStateKind kind;
    float length;  // a one-shot's length, a loop's cycle for its events (0: the run cycle)
    std::string_view trigger;
    std::string_view holdBool;
    C::Clip clip;
    std::array<StateEvent, 4> events{};
};

using K = EStateKind;
// Held states in priority order, the first whose bool is set wins.
constexpr StateDef kStates[] = {
    {"Idle", K::Free, 2.5f, "", "", C::Idle},
    {"Run", K::Free, 0.0f, "", "", C::Run, {{{0.3f, "PlaceLeftFootprint"}, {0.8f, "PlaceRightFootprint"}}}},
    {"Waving", K::Free, 1.0f, "", "", C::Waving},
    // The shop's preview runner: a run on the spot, and a wave for a skin put on.
    {"BestRun", K::Free, 0.0f, "", "", C::Run},
    {"Applied", K::OneShot, 1.0f, "Applied", "", C::Waving},
    {"Arm Stretching", K::Free, 1.0f, "", "", C::ArmStretching},
    {"Aware", K::Free, 1.0f, "", "", C::Aware},
    {"Warming Up", K::Free, 1.0f, "", "", C::WarmingUp},
    {"Win", K::Free, 0.0f, "", "", C::Win},
    {"Lose", K::Free, 0.0f, "", "", C::Lose},
    {"idle1", K::Free, 2.0f, "", "", C::IdleVariation1},
    {"idle2", K::Free, 2.0f, "", "", C::IdleVariation2},
    {"idle3", K::Free, 2.0f, "", "", C::IdleVariation3},
    {"idle4", K::Free, 2.0f, "", "", C::IdleVariation4},
    {"idle5", K::Free, 2.0f, "", "", C::IdleVariation5},
    {"Roll", K::Held, 1.0f, "", "Roll", C::Roll},
    {"Squeeze", K::Held, 1.0f, "", "SqueezeB", C::Squeeze},
    {"Rope", K::Held, 1.0f, "", "RopeB", C::Rope},
    {"Crawl",
     K::Held,
     1.0f / 1.4f,
     "",
     "CrowlB",
     C::Crawl,
     {{{0.25f, "LeftHandCrawl"}, {0.75f, "RightHandCrawl"}}}},
    {"Half",
     K::Held,
     0.8f,
     "",
     "HalfB",
     C::Half,
     {{{0.3f, "PlaceLeftFootprint"}, {0.8f, "PlaceRightFootprint"}}}},
    {"Dizzy",
     K::Held,
     1.0f / 0.9f,
     "",
     "DizzyB",
     C::Dizzy,
     {{{0.25f, "PlaceLeftFootprint"}, {0.75f, "PlaceRightFootprint"}}}},
    {"Injured", K::Held, 1.0f, "", "InjuredB", C::Injured},
    {"Stairs Run",
     K::Held,
     0.0f,
     "StairsRun",
     "Stairs",
     C::StairsRun,
     {{{0.3f, "PlaceLeftFootprint"}, {0.8f, "PlaceRightFootprint"}}}},
    {"Frontal Hit", K::OneShot, 0.8f, "FrontalHit", "", C::FrontalHit},
    {"Hit From Behind", K::OneShot, 0.8f, "HitFromBehind", "", C::HitFromBehind},
    {"Kip Up", K::OneShot, 1.0f, "KipUpT", "", C::KipUp},
    {"Idle_Laying", K::OneShot, 1.5f, "", "", C::IdleLaying},
    // The lean goes back at take-off; a trap may take the runner once it comes down; the next
    // jump opens just before the feet touch, so a quick second tap is not lost.
    {"Running_Jump_2",
     K::OneShot,
     C::kJumpSeconds,
     "JumpT",
     "",
     C::Jump,
     {{{0.02f, "SetJumpBendRatio"},
       {0.55f * C::kJumpSeconds, "AllowFallInJump"},
       {0.8f * C::kJumpSeconds, "AllowJumpInput"},
       {0.95f * C::kJumpSeconds, "Landed"}}}},
    {"Fall", K::Sticky, 0.7f, "Fall", "", C::Fall},
    {"Fall To Run", K::OneShot, 0.45f, "FallToRun", "", C::FallToRun},
    {"Fall Into Water", K::Sticky, 1.0f, "FallIntoWater", "", C::FallIntoWater},
    {"Slide", K::Sticky, 1.0f, "SlideT", "", C::Slide},
    {"Land", K::OneShot, 0.6f, "LandT", "", C::Land, {{{0.55f, "Landed"}}}},
    // Caught rather than Sticky: an injury in the water plays its own clip, and a crawler's hips
    // are what carry it on.
    {"Swim",
     K::Caught,
     1.2f,
     "SwimT",
     "",
     C::Swim,
     {{{0.3f, "PlayLeftHandSplashPS"}, {0.8f, "PlayRightHandSplashPS"}}}},
    {"Glider", K::Sticky, 1.0f, "StartGliderT", "", C::Glider},
    {"PlaneSwing", K::Sticky, 1.0f, "", "", C::PlaneSwing},
    {"Spinner Grinder", K::Caught, 1.0f, "SpinnerGrinderT", "", C::SpinnerGrinder},
    {"Tarn Grinder", K::Caught, 1.0f, "TarnGrinderT", "", C::TarnGrinder},
    {"Jump Over", K::OneShot, 0.9f, "Jump Over", "", C::JumpOver, {{{0.85f, "JumpOverEnd"}}}},
    {"Monkey Bars",
     K::Sticky,
     1.0f,
     "StartMonkeyBars",
     "",
     C::MonkeyBars,
     {{{0.05f, "StartToReadMonkeyBars"}, {0.95f, "StopToReadMonkeyBars"}}}},
    {"Raker", K::Caught, 1.0f, "StartRaker", "", C::Raker},
    {"Stretch", K::Sticky, 1.0f, "Stretch", "", C::Stretch},
    {"Vacuum", K::Caught, 1.0f, "VacuumSucked", "", C::Vacuum},
    {"Un Vacuum", K::OneShot, 1.0f, "UnVacuumHitted", "", C::UnVacuum},
    {"Pick Up Trophy",
     K::Sticky,
     0.0f,
     "Pick Up Trophy",
     "",
     C::PickUpTrophy,
     {{{0.8f, "PickUpTrophy"}, {2.2f, "StartElevator"}}}},
    {"Revive Upgrade", K::OneShot, 1.2f, "ReviveUpgradeT", "", C::ReviveUpgrade},
};
constexpr int kStateCount = static_cast<int>(std::size(kStates));

// End triggers: each returns the runner from its traversals to running or standing.
struct ExitDef {
    std::string_view trigger;
    std::array<std::string_view, 2> from;
};
constexpr ExitDef kExits[] = {
    {"UnswimT", {"Swim", "Fall Into Water"}},
    {"FinishGliderT", {"Glider", "PlaneSwing"}},
    {"EndMonkeyBars", {"Monkey Bars", ""}},
};

struct Hashes {
    std::array<int, kStateCount> state{};
    std::array<int, kStateCount> trigger{};
    std::array<int, kStateCount> holdBool{};
    std::array<int, std::size(kExits)> exitTrigger{};
    std::array<std::array<int, 2>, std::size(kExits)> exitFrom{};
    int runB = H("RunB"), stairs = H("Stairs"), runSpeed = H("RunSpeed"), bend = H("BendRatio"),
        dance = H("DanceIndex"), superIdle = H("SuperIdle"), stopIdleChange = H("Stop Idle Change"),
        monkeyBarSpeed = H("MonkeyBarSpeed");
    int runT = H("Run"), idleT = H("Idle"), winT = H("Win"), loseT = H("Lose");
    int idle = H("Idle"), run = H("Run"), win = H("Win"), lose = H("Lose"), monkeyBars = H("Monkey Bars"),
        stairsRun = H("Stairs Run");
    std::array<int, 5> idleVariation{H("idle1"), H("idle2"), H("idle3"), H("idle4"), H("idle5")};

    static int H(std::string_view name) { return name.empty() ? 0 : Animator::StringToHash(name); }
    Hashes() {
        for (int i = 0; i < kStateCount; ++i) {
            state[static_cast<size_t>(i)] = H(kStates[i].name);
            trigger[static_cast<size_t>(i)] = H(kStates[i].trigger);
            holdBool[static_cast<size_t>(i)] = H(kStates[i].holdBool);
        }
        for (size_t i = 0; i < std::size(kExits); ++i) {
            exitTrigger[i] = H(kExits[i].trigger);
            exitFrom[i] = {H(kExits[i].from[0]), H(kExits[i].from[1])};
        }
    }
};
const Hashes& N() {
    static const Hashes n;
    return n;
}

int IndexOf(int hash) {
    const Hashes& n = N();
    for (int i = 0; i < kStateCount; ++i)
        if (n.state[static_cast<size_t>(i)] == hash) return i;
    return -1;
}

// The held state whose bool is set, first in priority; -1 when none.
int HeldByBool(const Animator& a) {
    const Hashes& n = N();
    for (int i = 0; i < kStateCount; ++i)
        if (kStates[i].kind == K::Held && a.GetBool(n.holdBool[static_cast<size_t>(i)])) return i;
    return -1;
}

// The state played by a trigger set this frame, consumed; -1 when none.
int ByTrigger(Animator& a) {
    const Hashes& n = N();
    for (int i = 0; i < kStateCount; ++i)
        if (n.trigger[static_cast<size_t>(i)] && a.ConsumeTrigger(n.trigger[static_cast<size_t>(i)]))
            return i;
    return -1;
}

bool Exits(Animator& a, int current) {
    const Hashes& n = N();
    bool exit = false;
    for (size_t i = 0; i < std::size(kExits); ++i)
        if (a.ConsumeTrigger(n.exitTrigger[i]))
            exit = exit || n.exitFrom[i][0] == current || n.exitFrom[i][1] == current;
    return exit;
}

// Calls `method` on every component of the body that lists it, as a clip event would.
class EventFinder final : public MethodVisitor {
  public:
    explicit EventFinder(std::string_view wanted) : wanted(wanted) {}
    void Visit(std::string_view name, EMethodArg takes, MethodThunk call) override {
        if (!found && name == wanted && takes == EMethodArg::None) found = call;
    }
    std::string_view wanted;
    MethodThunk found = nullptr;
};

void Fire(GameObject& body, std::string_view method) {
    static const MethodArg kNoArgument;
    const auto& components = body.GetComponents();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        EventFinder finder(method);
        c->DescribeMethods(finder);
        if (finder.found) finder.found(*c, kNoArgument);
    }
}

// Fires the state's events that fall in (from, to]: cycles of a loop, seconds of a one-shot.
void FireEvents(GameObject& body, const StateDef& def, double from, double to, bool cyclic) {
    for (const StateEvent& e : def.events) {
        if (e.at < 0.0f || e.method.empty()) continue;
        if (!cyclic) {
            if (from < e.at && e.at <= to) Fire(body, e.method);
            continue;
        }
        for (double k = std::floor(from - e.at) + 1.0; k + e.at <= to; k += 1.0) Fire(body, e.method);
    }
}

// The kicking dance sends the shoes off, left then right, as its kicks land.
constexpr int kKickingDance = 4;
constexpr StateDef kKicks = {"Win",
                             K::OneShot,
                             0.0f,
                             "",
                             "",
                             C::Win,
                             {{{0.55f, "ThrowLeftShoesOnFinish"}, {0.85f, "ThrowRightShoesOnFinish"}}}};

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
    return IndexOf(h) >= 0;
}

int RunnerAnimator::StateCount() {
    return kStateCount;
}

std::string_view RunnerAnimator::StateName(int index) {
    return index >= 0 && index < kStateCount ? kStates[index].name : std::string_view();
}

std::string_view RunnerAnimator::StateTrigger(int index) {
    return index >= 0 && index < kStateCount ? kStates[index].trigger : std::string_view();
}

std::string_view RunnerAnimator::StateBool(int index) {
    return index >= 0 && index < kStateCount ? kStates[index].holdBool : std::string_view();
}

RunnerRig::Pose RunnerAnimator::Sample(int h, float t, float runPhase, const Animator& a) {
    const Hashes& n = N();
    C::Context c;
    c.time = t;
    c.phase = runPhase;
    c.bend = a.GetFloat(n.bend);
    c.dance = a.GetInteger(n.dance);
    const int i = IndexOf(h);
    return i >= 0 ? kStates[i].clip(c) : C::Idle(c);
}

void RunnerAnimator::Evaluate(Animator& a, float dt) const {
    const Hashes& n = N();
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
    if (cur != n.win && cur != n.lose && !target) {
        const bool runHeld = a.GetBool(n.runB) || a.GetBool(n.stairs);
        const bool runTrigger = a.ConsumeTrigger(n.runT);
        const bool idleTrigger = a.ConsumeTrigger(n.idleT);
        const int locomotion = runHeld ? n.run : n.idle;
        const int curIndex = IndexOf(cur);
        const EStateKind kind = curIndex >= 0 ? kStates[curIndex].kind : K::Free;
        const int held = HeldByBool(a);
        const int heldHash = held >= 0 ? n.state[static_cast<size_t>(held)] : 0;
        const int triggered = ByTrigger(a);
        if (triggered >= 0) {
            target = n.state[static_cast<size_t>(triggered)];
        } else if (Exits(a, cur)) {
            target = heldHash ? heldHash : locomotion;
        } else if (kind == K::Caught) {
            if (heldHash) target = heldHash;
        } else if (kind == K::OneShot) {
            if (a.stateTime >= kStates[curIndex].length) target = heldHash ? heldHash : locomotion;
        } else if (kind == K::Held) {
            if (heldHash != cur) target = heldHash ? heldHash : locomotion;
        } else if (kind == K::Free) {
            if (heldHash) {
                target = heldHash;
            } else if ((runTrigger || runHeld) && cur != n.run) {
                target = n.run;
            } else if (cur == n.run && !runHeld) {
                target = n.idle;
            } else if (idleTrigger && cur != n.idle && !runHeld) {
                target = n.idle;
            }
        }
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
    if (target && target != before) {
        const int i = IndexOf(target);
        a.PlayHash(target, i >= 0 ? kStates[i].name : std::string_view());
    }
    if (!rig) {
        a.stateTime += dt;
        return;
    }

    // A state change, ours or a state played by name, fades from the pose last shown.
    const int state = a.currentStateHash();
    const int index = IndexOf(state);
    const bool runCycle = index >= 0 && kStates[index].length == 0.0f && kStates[index].kind != K::Sticky &&
                          state != n.win && state != n.lose;
    if (state != rig->fromState) {
        rig->fromPose = rig->lastPose;
        // A body's first state shows at once: there is no pose of its own to fade from.
        rig->blend = rig->fromState == 0 ? 1.0f : 0.0f;
        rig->fromState = state;
        rig->clipTime = 0.0f;
        rig->eventClock = runCycle ? rig->runPhase : 0.0f;
    }
    // The bars swing at their own rate; a rate that is not positive holds the clip.
    float rate = 1.0f;
    if (state == n.monkeyBars) {
        const float r = a.GetFloat(n.monkeyBarSpeed);
        rate = std::isfinite(r) && r > 0.0f ? r : 0.0f;
    }
    a.stateTime += dt;
    rig->clipTime += dt * rate;
    const double fromClock = rig->eventClock;
    if (runCycle) {
        const float speed = std::max(0.0f, a.GetFloat(n.runSpeed));
        const float step = dt * (std::isfinite(speed) ? speed : 0.0f) * kRunCyclesPerSpeed;
        rig->runPhase = std::fmod(rig->runPhase + step, 1.0f);
        rig->eventClock += step;
    } else if (index >= 0 && kStates[index].kind != K::OneShot && kStates[index].length > 0.0f) {
        rig->eventClock += dt * rate / kStates[index].length;
    } else {
        rig->eventClock += dt * rate;
    }
    rig->blend = std::min(1.0f, rig->blend + dt / kFadeSeconds);
    const RunnerRig::Pose pose = Sample(state, rig->clipTime, rig->runPhase, a);
    rig->lastPose = rig->blend < 1.0f
                        ? Blend(rig->fromPose, pose, rig->blend * rig->blend * (3.0f - 2.0f * rig->blend))
                        : pose;
    rig->Apply(rig->lastPose);
    if (index >= 0 && rig->eventClock > fromClock) {
        const bool cyclic = runCycle || (kStates[index].kind != K::OneShot && kStates[index].length > 0.0f);
        FireEvents(*a.gameObject(), kStates[index], fromClock, rig->eventClock, cyclic);
        if (state == n.win && a.GetInteger(n.dance) == kKickingDance)
            FireEvents(*a.gameObject(), kKicks, fromClock, rig->eventClock, false);
    }
}

}  // namespace holdrun
