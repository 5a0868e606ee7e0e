// A copy of an object tree carries settings and state, never what belongs to the original: its
// event subscribers, callbacks wired to it, or references into it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/data/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"

using namespace holdrun;

namespace {

// Only count is handed to the visitor. The event is left out, and the first test pins down that a
// copy's event begins empty while count comes across.
struct Announcer : ComponentOf<Announcer> {
    int count = 0;
    Event<int> changed;
    void DescribeFields(FieldVisitor& v) override { v.State("count", count); }
};

// Describes `listed` but not `forgotten`: the audit must name it.
struct Forgetful : ComponentOf<Forgetful> {
    Handle<GameObject> listed;
    std::vector<Handle<Transform>> forgotten;
    void DescribeFields(FieldVisitor& v) override { v.Reference("listed", listed); }
};

// Passes both a single handle and a vector of handles to the visitor, so the audit has nothing to
// name when this component is copied.
struct Described : ComponentOf<Described> {
    Handle<GameObject> one;
    std::vector<Handle<Transform>> many;
    void DescribeFields(FieldVisitor& v) override {
        v.Reference("one", one);
        v.Reference("many", many);
    }
};

class CopyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ResetOnce();
        // The sink captures the fixture, so whatever the audit logs lands in lines, where the
        // tests can check both silence and wording.
        Log::SetSink([this](ELogLevel, std::string_view line) { lines.emplace_back(line); });
        engine.auditCopies = true;
    }
    // The sink must go before lines does. Members are destroyed in reverse order, so lines dies
    // before engine, and a message logged while the engine shuts down would otherwise reach a dead
    // vector.
    void TearDown() override { Log::SetSink(nullptr); }

    Engine engine;
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(CopyTest, CopiedEventStartsWithNoSubscribers) {
    GameObject* go = engine.CreateGameObject("announcer");
    auto* original = go->AddComponent<Announcer>();
    original->count = 3;
    std::vector<int> heard;
    Subscription sub = original->changed.Subscribe([&](int v) { heard.push_back(v); });

    auto* copy = engine.Instantiate(*go)->GetComponent<Announcer>();
    EXPECT_EQ(copy->count, 3) << "state is copied";
    EXPECT_EQ(copy->changed.SubscriberCount(), 0u);
    copy->changed.Invoke(1);
    original->changed.Invoke(2);
    EXPECT_EQ(heard, (std::vector<int>{2})) << "only the original's event reaches its subscriber";

    // Destroying the original must not disturb the copy's event, and heard stays at {2} because no
    // subscriber was ever attached to the copy.
    engine.DestroyImmediate(go);
    copy->changed.Invoke(3);
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST_F(CopyTest, CallbacksWiredToTheOriginalStayWithIt) {
    GameObject* go = engine.CreateGameObject("button");
    auto* button = go->AddComponent<Button>();
    auto* trigger = go->AddComponent<EventTrigger>();
    int clicks = 0;
    int downs = 0;
    button->AddListener([&] { ++clicks; });
    trigger->onPointerDown = [&] { ++downs; };
    button->pressedScale = 0.9f;

    GameObject* copyGo = engine.Instantiate(*go);
    auto* copyButton = copyGo->GetComponent<Button>();
    auto* copyTrigger = copyGo->GetComponent<EventTrigger>();
    EXPECT_FLOAT_EQ(copyButton->pressedScale, 0.9f) << "settings are copied";
    // The copy is clicked first, while clicks is still 0, so a listener carried over by mistake
    // would show up before the original adds its own click.
    copyButton->Click();
    EXPECT_FALSE(static_cast<bool>(copyTrigger->onPointerDown));
    EXPECT_EQ(clicks, 0);
    button->Click();
    trigger->onPointerDown();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(downs, 1);
}

TEST_F(CopyTest, AuditNamesAReferenceTheDescriptionLeavesOut) {
    GameObject* root = engine.CreateGameObject("root");
    GameObject* inner = engine.CreateGameObject("inner", root->transform());
    GameObject* outside = engine.CreateGameObject("outside");

    auto* described = root->AddComponent<Described>();
    described->one = inner;
    // One target lies inside the copied tree and one outside it. The first must be redirected to
    // the copied child, the second must still point at the same object.
    described->many = {inner->transform(), outside->transform()};
    GameObject* copy = engine.Instantiate(*root);
    Transform* copiedInner = copy->transform()->GetChild(0);
    auto* d = copy->GetComponent<Described>();
    EXPECT_EQ(d->one.Get(), copiedInner->gameObject());
    EXPECT_EQ(d->many[0].Get(), copiedInner);
    EXPECT_EQ(d->many[1].Get(), outside->transform()) << "a reference out of the tree is kept";
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty vector.
    EXPECT_TRUE(lines.empty()) << lines.front();

    auto* forgetful = root->AddComponent<Forgetful>();
    forgetful->listed = inner;
    forgetful->forgotten = {outside->transform()};
    engine.Instantiate(*root);
    EXPECT_TRUE(lines.empty()) << "a forgotten reference out of the tree does no harm";

    // Now the undescribed vector points at root's own child, so a copy would keep a link into the
    // original tree. That is the case the audit reports, with one line giving the component type
    // and the quoted object name.
    forgetful->forgotten.push_back(inner->transform());
    engine.Instantiate(*root);
    // ASSERT rather than EXPECT, because the checks below index lines[0].
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("[Engine]"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("Forgetful"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"root\""), std::string::npos) << lines[0];
}
