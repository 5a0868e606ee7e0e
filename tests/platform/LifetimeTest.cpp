// Destroys from every place a game makes them, run under the sanitizers: each destroy hook runs
// once, every handle to the dead reads as empty, and nothing reads freed memory.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"

using namespace holdrun;

namespace {

// Global because hooks, routines and callbacks with no other common object all write to it; the
// test clears it before each case.
std::vector<std::string> g_trace;

struct Probe : ComponentOf<Probe> {
    std::string label;
    std::function<void()> onDestroyAct;
    Event<> changed;

    // Outside a build scope this runs before Make has set the label, so the entry is a bare
    // ".awake". Inside a scope Awake waits for the scope's end and carries the name.
    void Awake() override { g_trace.push_back(label + ".awake"); }
    void OnDestroy() override {
        g_trace.push_back(label + ".destroy");
        // Runs after the entry is written, so a destroy made from here is traced after the hook
        // that caused it.
        if (onDestroyAct) onDestroyAct();
    }

    // The routine destroys its own owner while it is running. The label is read once more after
    // that, so the component's memory has to last until the routine reaches its next wait;
    // ".resumed" must never appear in a trace.
    Routine DestroyOwnObjectNextFrame() {
        co_await NextFrame();
        Engine::Get().DestroyImmediate(gameObject());
        g_trace.push_back(label + ".after");  // the routine's own code goes on to its next wait
        co_await NextFrame();
        g_trace.push_back(label + ".resumed");
    }
};

struct World {
    Engine& engine;
    Probe* Make(const std::string& name, Probe* parent = nullptr) {
        GameObject* go = engine.CreateGameObject(name, parent ? parent->transform() : nullptr);
        auto* p = go->AddComponent<Probe>();
        p->label = name;
        // Handles are kept in creation order, which is also the order in which a case lists its
        // survivors.
        handles.emplace_back(go);
        return p;
    }
    std::vector<Handle<GameObject>> handles;
};

struct LifetimeCase {
    const char* name;
    std::function<void(World&)> act;  // may tick frames
    std::vector<std::string> trace;   // after the awakes
    std::vector<std::string> survivors;
};

// Built on first use, because the suite's registration asks for the count and the names before any
// test body runs.
const std::vector<LifetimeCase>& Cases() {
    static const std::vector<LifetimeCase> cases = {
        {"destroy then destroy at once",
         [](World& w) {
             Probe* a = w.Make("a");
             // Destroy only queues the object. The destroy at once overtakes it, and the queued
             // entry must not run the hook a second time on a later tick.
             w.engine.Destroy(a->gameObject());
             w.engine.DestroyImmediate(a->gameObject());
         },
         {"a.destroy"},
         {}},
        {"parent destroyed at once with a queued child",
         [](World& w) {
             Probe* a = w.Make("a");
             Probe* c = w.Make("c", a);
             w.engine.Destroy(c->gameObject());
             w.engine.DestroyImmediate(a->gameObject());
         },
         {"a.destroy", "c.destroy"},
         {}},
        {"a queued component of an object destroyed at once",
         [](World& w) {
             Probe* a = w.Make("a");
             auto* extra = a->gameObject()->AddComponent<Probe>();
             extra->label = "extra";
             w.engine.Destroy(extra);
             w.engine.DestroyImmediate(a->gameObject());
         },
         {"a.destroy", "extra.destroy"},
         {}},
        {"the object's own routine destroys it at once",
         [](World& w) {
             Probe* a = w.Make("a");
             w.Make("b");
             a->StartRoutine(a->DestroyOwnObjectNextFrame());
             w.engine.Tick(1.0f / 60.0f);
         },
         {"a.destroy", "a.after"},
         {"b"}},
        {"another object's destroy hook destroys at once",
         [](World& w) {
             Probe* a = w.Make("a");
             Probe* b = w.Make("b");
             GameObject* target = b->gameObject();
             // The hook runs in a later tick, after this function has returned, so the target is
             // captured by value. Only the world is captured by reference, and it lives until the
             // test ends.
             a->onDestroyAct = [&w, target] { w.engine.DestroyImmediate(target); };
             w.engine.Destroy(a->gameObject());
         },
         {"a.destroy", "b.destroy"},
         {}},
        {"a child's destroy hook destroys its parent at once",
         [](World& w) {
             Probe* a = w.Make("a");
             Probe* c = w.Make("c", a);
             w.Make("b");
             GameObject* parent = a->gameObject();
             // The parent's destroy comes back to c while c is already being destroyed, and c's
             // hook must not run again.
             c->onDestroyAct = [&w, parent] { w.engine.DestroyImmediate(parent); };
             w.engine.Destroy(c->gameObject());
         },
         {"c.destroy", "a.destroy"},
         {"b"}},
        {"a destroy hook destroys a child of the dying tree at once",
         [](World& w) {
             Probe* a = w.Make("a");
             Probe* c = w.Make("c", a);
             GameObject* child = c->gameObject();
             a->onDestroyAct = [&w, child] { w.engine.DestroyImmediate(child); };
             w.engine.DestroyImmediate(a->gameObject());
         },
         {"a.destroy", "c.destroy"},
         {}},
        {"destroyed at once inside a build scope",
         [](World& w) {
             // Awake is held back until the scope closes. By then a is gone, so it gets neither
             // Awake nor OnDestroy, while b wakes as usual.
             Engine::BuildScope scope;
             Probe* a = w.Make("a");
             w.Make("b");
             w.engine.DestroyImmediate(a->gameObject());
         },
         {"b.awake"},
         {"b"}},
        {"a callback destroys the event's owner",
         [](World& w) {
             Probe* a = w.Make("a");
             GameObject* owner = a->gameObject();
             // The first callback destroys the event along with its owner in the middle of the
             // Invoke, and the second callback must still be called. Both subscriptions then end
             // after their event.
             Subscription first = a->changed.Subscribe([&w, owner] { w.engine.DestroyImmediate(owner); });
             Subscription second = a->changed.Subscribe([] { g_trace.push_back("second"); });
             a->changed.Invoke();
         },
         {"a.destroy", "second"},
         {}},
    };
    return cases;
}

class LifetimeTest : public ::testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(LifetimeTest, HooksOnceHandlesEmptyNoFreedReads) {
    const LifetimeCase& c = Cases()[GetParam()];
    g_trace.clear();
    Engine engine;
    World world{engine, {}};
    c.act(world);
    // Gives queued destroys time to run and a wrongly surviving routine the chance to betray
    // itself by resuming.
    for (int i = 0; i < 3; ++i) engine.Tick(1.0f / 60.0f);

    std::vector<std::string> trace;
    // Awake entries are dropped unless the case expects them, so only the build scope case has to
    // list one.
    for (const std::string& t : g_trace)
        if (t.find(".awake") == std::string::npos ||
            c.trace.end() != std::find(c.trace.begin(), c.trace.end(), t))
            trace.push_back(t);
    EXPECT_EQ(trace, c.trace);
    std::vector<std::string> alive;
    for (const Handle<GameObject>& h : world.handles)
        if (h) alive.push_back(h->GetName());
    EXPECT_EQ(alive, c.survivors);
    EXPECT_EQ(engine.objectCount(), c.survivors.size());
    EXPECT_EQ(engine.routineCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Destroys, LifetimeTest, ::testing::Range<size_t>(0, Cases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "a child's destroy" becomes "a_child_s_destroy".
                             std::string n = Cases()[info.param].name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(LifetimeEventTest, AnEventDeletedByItsOwnCallbackFinishesItsInvoke) {
    struct Owner {
        Event<int> changed;
    };
    auto* owner = new Owner;
    std::vector<int> seen;
    Subscription first = owner->changed.Subscribe([&](int v) {
        seen.push_back(v);
        // The running lambda is itself held by the event being deleted, so Invoke has to keep its
        // callbacks alive until it returns. The second one still gets the 4 and adds 5 to the
        // list.
        delete owner;
    });
    Subscription second = owner->changed.Subscribe([&](int v) { seen.push_back(v + 1); });
    owner->changed.Invoke(4);
    EXPECT_EQ(seen, (std::vector<int>{4, 5}));
    first.Reset();  // the event is gone: dropping its subscriptions is safe
}
