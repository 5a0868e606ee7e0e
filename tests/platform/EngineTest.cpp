/*
 * Drives an engine by hand, one Tick per frame, and checks when component hooks, destruction,
 * copying and coroutines take effect. Components write each hook call to a shared trace, and a
 * test compares that trace with the exact order it expects. Tests often clear the trace after
 * their setup, so that only the step under test is seen. Time moves only by the delta passed to
 * Tick, which makes frame counts and waits predictable. The last test needs no engine and checks
 * the random stream.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Random.h"

using namespace holdrun;

namespace {

// Shared by the recorders in a test, so it shows the order between components as well as within
// one. The fixture empties it before each test.
std::vector<std::string> g_trace;

// Only target is described. The label is not, yet the instantiate test expects it in the copy:
// description serves to redirect references, not to list what is copied.
struct Recorder : ComponentOf<Recorder> {
    std::string label;
    Handle<GameObject> target;
    void Awake() override { g_trace.push_back(label + ".awake"); }
    void OnEnable() override { g_trace.push_back(label + ".enable"); }
    void Start() override { g_trace.push_back(label + ".start"); }
    void Update() override { g_trace.push_back(label + ".update"); }
    void FixedUpdate() override { g_trace.push_back(label + ".fixed"); }
    void LateUpdate() override { g_trace.push_back(label + ".late"); }
    void OnDisable() override { g_trace.push_back(label + ".disable"); }
    void OnDestroy() override { g_trace.push_back(label + ".destroy"); }
    void DescribeFields(FieldVisitor& v) override { v.Reference("target", target); }
};

struct RoutineUser : ComponentOf<RoutineUser> {
    std::vector<std::string>* log = nullptr;
    // Uses three kinds of wait in a row and notes the frame in which it resumes, so the test can
    // tell exactly which tick carried it on.
    Routine Sequence() {
        log->push_back("begin");
        co_await NextFrame();
        log->push_back("frame " + std::to_string(Time::frameCount()));
        co_await WaitForSeconds(0.05f);
        log->push_back("seconds " + std::to_string(Time::frameCount()));
        co_await WaitForEndOfFrame();
        log->push_back("end of frame");
    }
};

constexpr float kStep = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { g_trace.clear(); }
    Engine engine;
};

}  // namespace

TEST_F(EngineTest, HooksRunInFrameOrderAndStartPrecedesFirstUpdate) {
    {
        // Awake and OnEnable wait until this scope closes. By then label is set, which is why the
        // trace reads "a.awake" and not ".awake".
        Engine::BuildScope build;
        GameObject* go = engine.CreateGameObject("a");
        go->AddComponent<Recorder>()->label = "a";
    }
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.awake", "a.enable"}));
    g_trace.clear();
    Time::SetFixedDeltaTime(kStep);
    // The delta equals a full fixed step, yet no "a.fixed" is expected, because Start has not run
    // when the physics part of this frame comes up. The next tick has it, ahead of update.
    engine.Tick(kStep);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.start", "a.update", "a.late"}))
        << "no physics step before start; start then update in the same frame";
    g_trace.clear();
    engine.Tick(kStep);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.fixed", "a.update", "a.late"}));
}

TEST_F(EngineTest, NoPhysicsStepAtTimeScaleZero) {
    GameObject* go = engine.CreateGameObject("a");
    go->AddComponent<Recorder>()->label = "a";
    engine.Tick(kStep);
    g_trace.clear();
    Time::SetTimeScale(0.0f);
    // Updates continue while time stands still: ten ticks give ten updates and no fixed step.
    for (int i = 0; i < 10; ++i) engine.Tick(kStep);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.fixed"), 0);
    EXPECT_EQ(std::count(g_trace.begin(), g_trace.end(), "a.update"), 10);
}

TEST_F(EngineTest, BuildingDefersAwakeUntilSettingsAreFilled) {
    // The scene callback is run with hooks held back, without a BuildScope of its own, so the
    // trace is still empty right after AddComponent.
    engine.RegisterScene(0, "s", [&] {
        GameObject* go = engine.CreateGameObject("a");
        auto* r = go->AddComponent<Recorder>();
        EXPECT_TRUE(g_trace.empty());
        r->label = "built";
    });
    engine.LoadSceneNow(0);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"built.awake", "built.enable"}));
}

TEST_F(EngineTest, HandlesEmptyAfterDeferredDestroy) {
    GameObject* go = engine.CreateGameObject("a");
    GameObject* child = engine.CreateGameObject("child", go->transform());
    auto* r = child->AddComponent<Recorder>();
    r->label = "c";
    Handle<GameObject> h(go);
    Handle<Recorder> hr(r);
    // Destroying the parent also takes the child and its component, so both handles below must
    // turn empty although neither the child nor the recorder was named.
    engine.Destroy(go);
    EXPECT_TRUE(h) << "destroy waits for the end of the frame";
    engine.Tick(kStep);
    EXPECT_FALSE(h);
    EXPECT_FALSE(hr);
    EXPECT_NE(std::find(g_trace.begin(), g_trace.end(), "c.destroy"), g_trace.end());
    // A new object in the freed slot does not revive the old handle.
    engine.CreateGameObject("b");
    EXPECT_FALSE(h);
}

TEST_F(EngineTest, InstantiateCopiesStateAndRemapsInnerReferences) {
    GameObject* root = engine.CreateGameObject("root");
    GameObject* inner = engine.CreateGameObject("inner", root->transform());
    GameObject* outside = engine.CreateGameObject("outside");
    auto* a = root->AddComponent<Recorder>();
    a->label = "a";
    a->target = inner;
    auto* b = inner->AddComponent<Recorder>();
    b->label = "b";
    b->target = outside;
    inner->transform()->SetLocalPosition({1, 2, 3});
    // Drops the hooks of the originals, so the final check sees only those of the copy, parent
    // before child.
    g_trace.clear();

    GameObject* copy = engine.Instantiate(*root);
    auto* ca = copy->GetComponent<Recorder>();
    ASSERT_NE(ca, nullptr);
    EXPECT_EQ(ca->label, "a");
    EXPECT_EQ(ca->target.Get(), copy->transform()->GetChild(0)->gameObject())
        << "inner reference follows the copy";
    auto* cb = copy->transform()->GetChild(0)->gameObject()->GetComponent<Recorder>();
    EXPECT_EQ(cb->target.Get(), outside) << "outer reference is kept";
    EXPECT_EQ(copy->transform()->GetChild(0)->localPosition(), glm::vec3(1, 2, 3));
    EXPECT_EQ(g_trace, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));
}

TEST_F(EngineTest, RoutineRunsToFirstWaitThenByPhaseAndStopsWhenDisabled) {
    std::vector<std::string> log;
    GameObject* go = engine.CreateGameObject("r");
    auto* user = go->AddComponent<RoutineUser>();
    user->log = &log;
    engine.Tick(kStep);  // frame 1
    // The routine runs at once up to its first co_await, so "begin" is logged without a tick.
    user->StartRoutine(user->Sequence());
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    engine.Tick(kStep);  // frame 2: next frame
    engine.Tick(kStep);  // 3
    engine.Tick(kStep);  // 4: 3 frames = 0.05 s after frame 2
    // Frame 5. Three steps of 1/60 s after frame 2 make 0.05 s, hence "seconds 5". The
    // end-of-frame wait then completes within the same tick, which finishes the routine.
    engine.Tick(kStep);
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[1], "frame 2");
    EXPECT_EQ(log[2], "seconds 5");
    EXPECT_EQ(log[3], "end of frame");
    EXPECT_EQ(engine.routineCount(), 0u);

    log.clear();
    user->StartRoutine(user->Sequence());
    // Disabling the component ends its routine for good. Ten ticks would be enough for the full
    // sequence, so a log with only "begin" shows that it never resumed.
    user->SetEnabled(false);
    for (int i = 0; i < 10; ++i) engine.Tick(kStep);
    EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
    EXPECT_EQ(engine.routineCount(), 0u);
}

TEST_F(EngineTest, DeactivatingParentDisablesChildrenOnce) {
    GameObject* root = engine.CreateGameObject("root");
    GameObject* child = engine.CreateGameObject("child", root->transform());
    child->AddComponent<Recorder>()->label = "c";
    g_trace.clear();
    root->SetActive(false);
    // The child is already inactive through its parent, so this adds no second disable. It does
    // set the child's own flag, so reactivating the root leaves the child off until it is switched
    // on itself.
    child->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.disable"}));
    child->SetActive(true);
    EXPECT_EQ(g_trace, (std::vector<std::string>{"c.disable", "c.enable"}));
}

TEST(RandomTest, RangesAndDeterminism) {
    RandomStream random(42);
    std::vector<int> first;
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(1, 4);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 4) << "integer ranges exclude the upper bound";
        sawMin |= v == 1;
        // Keeps the first ten integers for comparison after the stream is seeded again.
        if (i < 10) first.push_back(v);
        const float f = random.Range(0.05f, 0.1f);
        ASSERT_GE(f, 0.05f);
        ASSERT_LE(f, 0.1f);
    }
    EXPECT_TRUE(sawMin);
    random.InitState(42);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(random.Range(1, 4), first[static_cast<size_t>(i)]);
        // The result is unused, but the draw must stay: the first loop took an integer and a float
        // in turn, and without it the integers would no longer line up.
        random.Range(0.05f, 0.1f);
    }
    // An empty integer range returns its lower bound.
    EXPECT_EQ(random.Range(5, 5), 5);
}
