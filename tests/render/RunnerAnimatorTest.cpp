// The runner's state machine: every trigger and bool reaches its state and shows its own clip,
// and the clips' events reach the body's components by name.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "content/RunnerAnimator.h"
#include "content/RunnerBody.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"

namespace holdrun {
namespace {

// Counts the clip events it hears, by name.
class EventRecorder final : public ComponentOf<EventRecorder> {
  public:
    std::map<std::string, int> heard;
    void DescribeMethods(MethodVisitor& m) override {
        m.Method<&EventRecorder::PlaceLeftFootprint>("PlaceLeftFootprint");
        m.Method<&EventRecorder::PlaceRightFootprint>("PlaceRightFootprint");
        m.Method<&EventRecorder::LeftHandCrawl>("LeftHandCrawl");
        m.Method<&EventRecorder::RightHandCrawl>("RightHandCrawl");
        m.Method<&EventRecorder::PlayLeftHandSplashPS>("PlayLeftHandSplashPS");
        m.Method<&EventRecorder::PlayRightHandSplashPS>("PlayRightHandSplashPS");
        m.Method<&EventRecorder::ThrowLeftShoesOnFinish>("ThrowLeftShoesOnFinish");
        m.Method<&EventRecorder::ThrowRightShoesOnFinish>("ThrowRightShoesOnFinish");
        m.Method<&EventRecorder::Landed>("Landed");
        m.Method<&EventRecorder::JumpOverEnd>("JumpOverEnd");
        m.Method<&EventRecorder::StartToReadMonkeyBars>("StartToReadMonkeyBars");
    }
    void PlaceLeftFootprint() { ++heard["PlaceLeftFootprint"]; }
    void PlaceRightFootprint() { ++heard["PlaceRightFootprint"]; }
    void LeftHandCrawl() { ++heard["LeftHandCrawl"]; }
    void RightHandCrawl() { ++heard["RightHandCrawl"]; }
    void PlayLeftHandSplashPS() { ++heard["PlayLeftHandSplashPS"]; }
    void PlayRightHandSplashPS() { ++heard["PlayRightHandSplashPS"]; }
    void ThrowLeftShoesOnFinish() { ++heard["ThrowLeftShoesOnFinish"]; }
    void ThrowRightShoesOnFinish() { ++heard["ThrowRightShoesOnFinish"]; }
    void Landed() { ++heard["Landed"]; }
    void JumpOverEnd() { ++heard["JumpOverEnd"]; }
    void StartToReadMonkeyBars() { ++heard["StartToReadMonkeyBars"]; }
};

class RunnerAnimatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Engine::BuildScope scope;
        body = engine.CreateGameObject("Runner");
        RunnerBody::Build(*body, RunnerBody::LaneColor(1), RunnerBody::LaneCutColor(1));
        recorder = body->AddComponent<EventRecorder>();
        animator = body->GetComponent<Animator>();
        rig = body->GetComponent<RunnerRig>();
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) engine.Tick(1.0f / 60.0f);
    }
    // How far the shown pose is from standing idle: the largest bone turn, in degrees.
    float DistanceFromIdle() const {
        const RunnerRig::Pose idle =
            RunnerAnimator::Sample(Animator::StringToHash("Idle"), animator->stateTime, 0.0f, *animator);
        float most = 100.0f * glm::length(rig->lastPose.hipsOffset - idle.hipsOffset);
        for (size_t i = 0; i < idle.rotation.size(); ++i)
            most = std::max(
                most, glm::degrees(glm::angle(glm::inverse(idle.rotation[i]) * rig->lastPose.rotation[i])));
        return most;
    }

    Engine engine;
    GameObject* body = nullptr;
    EventRecorder* recorder = nullptr;
    Animator* animator = nullptr;
    RunnerRig* rig = nullptr;
};

// Every state with a trigger or a bool of its own is reached by it from a standing runner.
TEST_F(RunnerAnimatorTest, EveryParameterReachesItsStateAndShowsItsClip) {
    std::map<std::string, std::string> stateOf;
    for (int i = 0; i < RunnerAnimator::StateCount(); ++i) {
        const std::string name(RunnerAnimator::StateName(i));
        const std::string trigger(RunnerAnimator::StateTrigger(i));
        const std::string flag(RunnerAnimator::StateBool(i));
        if (trigger.empty() && flag.empty()) continue;
        SCOPED_TRACE(name);
        animator->Play("Idle");
        Tick(2);
        if (!flag.empty())
            animator->SetBool(flag, true);
        else
            animator->SetTrigger(trigger);
        Tick(1);
        EXPECT_EQ(animator->currentStateName(), name);
        Tick(15);  // past the fade, inside every clip
        EXPECT_EQ(animator->currentStateName(), name);
        EXPECT_GT(DistanceFromIdle(), 8.0f) << "the state shows a clip of its own";
        if (!flag.empty()) {
            animator->SetBool(flag, false);
            Tick(1);
            EXPECT_EQ(animator->currentStateName(), "Idle") << "its bool cleared, the runner stands";
        }
        stateOf[trigger.empty() ? flag : trigger] = name;
    }
    // The runner code's vocabulary, as it sets it.
    for (const char* param : {"SlideT",         "LandT",         "SwimT",
                              "RopeB",          "StartGliderT",  "SpinnerGrinderT",
                              "TarnGrinderT",   "Jump Over",     "StartMonkeyBars",
                              "StartRaker",     "Stretch",       "VacuumSucked",
                              "UnVacuumHitted", "Fall",          "FallIntoWater",
                              "FallToRun",      "StairsRun",     "Pick Up Trophy",
                              "FrontalHit",     "HitFromBehind", "KipUpT",
                              "CrowlB",         "DizzyB",        "HalfB",
                              "InjuredB",       "Roll",          "SqueezeB",
                              "ReviveUpgradeT", "JumpT"})
        EXPECT_TRUE(stateOf.count(param)) << param << " plays no state";
    EXPECT_TRUE(RunnerAnimator().HasState(Animator::StringToHash("PlaneSwing")));
    EXPECT_TRUE(RunnerAnimator().HasState(Animator::StringToHash("Idle_Laying")));
}

// How each traversal ends: by its own end trigger, by time, or when its bool is cleared.
TEST_F(RunnerAnimatorTest, TraversalsEndWhereTheirEndTriggerOrTheirClipSends) {
    struct Case {
        const char* start;
        const char* end;  // "" ends by time
        int frames;
        const char* then;
    };
    const Case cases[] = {
        {"SwimT", "UnswimT", 1, "Run"},
        {"StartGliderT", "FinishGliderT", 1, "Run"},
        {"StartMonkeyBars", "EndMonkeyBars", 1, "Run"},
        {"Fall", "FallToRun", 1, "Fall To Run"},
        {"FallToRun", "", 40, "Run"},
        {"SlideT", "LandT", 1, "Land"},
        {"LandT", "", 45, "Run"},
        {"Jump Over", "", 60, "Run"},
        {"FrontalHit", "", 60, "Run"},
        {"KipUpT", "", 70, "Run"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        animator->Play("Idle");
        animator->SetBool("RunB", true);
        animator->SetTrigger(c.start);
        Tick(30);
        if (*c.end) animator->SetTrigger(c.end);
        Tick(c.frames);
        EXPECT_EQ(animator->currentStateName(), c.then);
    }
    // A bool of the body's injuries ends a one-shot hit in its own state.
    animator->Play("Idle");
    animator->SetTrigger("HitFromBehind");
    animator->SetBool("InjuredB", true);
    Tick(60);
    EXPECT_EQ(animator->currentStateName(), "Injured");
    // An end trigger for a state the runner is not in changes nothing.
    animator->SetTrigger("UnswimT");
    Tick(1);
    EXPECT_EQ(animator->currentStateName(), "Injured");
    // Cut in the water, a swimmer crawls: the crawl's hips are what move it on.
    animator->SetBool("InjuredB", false);
    animator->Play("Idle");
    animator->SetTrigger("SwimT");
    Tick(30);
    animator->SetBool("CrowlB", true);
    Tick(1);
    EXPECT_EQ(animator->currentStateName(), "Crawl");
}

TEST_F(RunnerAnimatorTest, ClipEventsCallTheBodysMethodsByName) {
    struct Case {
        const char* param;
        bool isBool;
        int frames;
        const char* first;
        const char* second;
        int atLeast;
    };
    const Case cases[] = {
        {"Run", false, 120, "PlaceLeftFootprint", "PlaceRightFootprint", 2},
        {"CrowlB", true, 120, "LeftHandCrawl", "RightHandCrawl", 2},
        {"SwimT", false, 120, "PlayLeftHandSplashPS", "PlayRightHandSplashPS", 1},
        {"LandT", false, 60, "Landed", "Landed", 1},
        {"Jump Over", false, 60, "JumpOverEnd", "JumpOverEnd", 1},
        {"StartMonkeyBars", false, 120, "StartToReadMonkeyBars", "StartToReadMonkeyBars", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.param);
        animator->Play("Idle");
        animator->SetBool("RunB", std::string(c.param) == "Run");
        animator->SetFloat("RunSpeed", 2.5f);
        animator->SetFloat("MonkeyBarSpeed", 1.0f);
        recorder->heard.clear();
        if (c.isBool)
            animator->SetBool(c.param, true);
        else
            animator->SetTrigger(c.param);
        Tick(c.frames);
        EXPECT_GE(recorder->heard[c.first], c.atLeast);
        EXPECT_GE(recorder->heard[c.second], c.atLeast);
        if (c.isBool) animator->SetBool(c.param, false);
    }
    // The one-shot events fire once; the shoes fly off in the kicking dance only.
    for (int dance : {4, 2}) {
        animator->Play("Idle");
        recorder->heard.clear();
        animator->SetInteger("DanceIndex", dance);
        animator->SetTrigger("Win");
        Tick(240);
        EXPECT_EQ(recorder->heard["ThrowLeftShoesOnFinish"], dance == 4 ? 1 : 0);
        EXPECT_EQ(recorder->heard["ThrowRightShoesOnFinish"], dance == 4 ? 1 : 0);
    }
}

// The crawl and the bars walk the hips forward through each cycle for the runner to read.
TEST_F(RunnerAnimatorTest, CrawlAndMonkeyBarsWalkTheHipsForward) {
    for (const char* state : {"Crawl", "Monkey Bars"}) {
        SCOPED_TRACE(state);
        const int h = Animator::StringToHash(state);
        animator->SetFloat("MonkeyBarSpeed", 1.0f);
        const float a = RunnerAnimator::Sample(h, 0.05f, 0.0f, *animator).hipsOffset.z;
        const float b = RunnerAnimator::Sample(h, 0.45f, 0.0f, *animator).hipsOffset.z;
        EXPECT_GT(b - a, 0.05f);
    }
}

}  // namespace
}  // namespace holdrun
