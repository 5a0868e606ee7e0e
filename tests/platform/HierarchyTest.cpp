// Cached activity and typed component lookups: both must answer exactly what a walk up the
// parents and a dynamic_cast would, after any change of the tree.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Text.h"

using namespace holdrun;

namespace {

// The reference answer: it starts at the object's own transform and stops at the first node that
// is switched off. It reads only activeSelf, so a stale cached value cannot leak into the answer
// the cache is compared with.
bool WalkedActive(const GameObject* go) {
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (!t->gameObject()->activeSelf()) return false;
    return true;
}

struct Counter : ComponentOf<Counter> {
    int enables = 0;
    void OnEnable() override { ++enables; }
};

// A subclass that did not declare itself a kind: found through its base, and by its own type.
struct SpecialCounter : Counter {
    // Copies through this type's own copy constructor, so a clone stays a SpecialCounter.
    Component* CloneComponent() const override { return new SpecialCounter(*this); }
};

// PointerHandler is the second base, so its part of the object need not start at the component's
// address. A lookup has to convert the pointer, not just reinterpret it.
struct Clickable : ComponentOf<Clickable>, PointerHandler {};

}  // namespace

TEST(HierarchyTest, CachedActivityMatchesTheParentWalkAfterEveryChange) {
    Engine engine;
    // a - b - c - d, and e on its own.
    GameObject* a = engine.CreateGameObject("a");
    GameObject* b = engine.CreateGameObject("b", a->transform());
    GameObject* c = engine.CreateGameObject("c", b->transform());
    GameObject* d = engine.CreateGameObject("d", c->transform());
    GameObject* e = engine.CreateGameObject("e");
    auto* counter = d->AddComponent<Counter>();
    std::vector<GameObject*> all{a, b, c, d, e};

    struct Step {
        const char* what;
        std::function<void()> change;
    };
    GameObject* copy = nullptr;
    // The steps run in order on one tree, and each starts from what the one before left behind.
    // Moving or inserting a step changes the meaning of those after it and the enable count below.
    const Step steps[] = {
        {"switch the root off", [&] { a->SetActive(false); }},
        {"switch a middle node off under an inactive root", [&] { c->SetActive(false); }},
        {"switch the root on: c stays off", [&] { a->SetActive(true); }},
        {"move d out from under c", [&] { d->transform()->SetParent(e->transform()); }},
        {"switch e off", [&] { e->SetActive(false); }},
        {"move d under an active parent", [&] { d->transform()->SetParent(b->transform()); }},
        {"move d to the root", [&] { d->transform()->SetParent(nullptr); }},
        {"move an inactive c under inactive e", [&] { c->transform()->SetParent(e->transform()); }},
        {"switch c on under inactive e", [&] { c->SetActive(true); }},
        {"switch e on", [&] { e->SetActive(true); }},
        {"copy a tree with an inactive inner node",
         [&] {
             // By now c is e's only child and d has moved to the root, so the copy is an active
             // root with one inactive, childless node. That is why adding its direct children
             // below covers the whole copy.
             c->SetActive(false);
             copy = engine.Instantiate(*e);
             all.push_back(copy);
             for (Transform* t : copy->transform()->GetChildren()) all.push_back(t->gameObject());
         }},
    };
    for (const Step& s : steps) {
        s.change();
        // Objects the step did not touch are checked too, so a descendant left with a stale value
        // shows up.
        for (const GameObject* go : all)
            EXPECT_EQ(go->activeInHierarchy(), WalkedActive(go)) << s.what << ": " << go->GetName();
    }
    // One at creation, a second when d leaves the inactive c for the active e, a third when it
    // leaves the switched-off e for b. Moving from b to the root keeps d active and must not
    // count.
    EXPECT_EQ(counter->enables, 3) << "enabled once at creation and on each of two reactivations";
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->transform()->GetChild(0)->gameObject()->activeInHierarchy());
}

TEST(HierarchyTest, TypedLookupsFindWhatDynamicCastFinds) {
    Engine engine;
    GameObject* go = engine.CreateGameObject("ui");
    auto* image = go->AddComponent<Image>();
    auto* special = go->AddComponent<SpecialCounter>();
    auto* clickable = go->AddComponent<Clickable>();

    EXPECT_EQ(go->GetComponent<Transform>(), go->transform());
    EXPECT_EQ(go->GetComponent<Image>(), image);
    EXPECT_EQ(go->GetComponent<Graphic>(), image) << "a base declared as a kind finds its leaves";
    EXPECT_EQ(go->GetComponent<Text>(), nullptr) << "a sibling kind is not a match";
    EXPECT_EQ(go->GetComponent<Counter>(), special) << "a subclass answers for its base's kind";
    EXPECT_EQ(go->GetComponent<SpecialCounter>(), special);
    EXPECT_EQ(go->GetComponent<Clickable>(), clickable);
    EXPECT_EQ(go->GetComponent<PointerHandler>(), static_cast<PointerHandler*>(clickable))
        << "an interface is found through its second base";
    // Image was added before the counter and the clickable, so a broad base type has to answer in
    // the order of adding.
    EXPECT_EQ(go->GetComponent<Behaviour>(), image);

    GameObject* child = engine.CreateGameObject("child", go->transform());
    auto* text = child->AddComponent<Text>();
    std::vector<Graphic*> graphics;
    go->GetComponentsInChildren<Graphic>(graphics);
    // The object's own component comes before its child's.
    EXPECT_EQ(graphics, (std::vector<Graphic*>{image, text}));
    EXPECT_EQ(child->GetComponentInParent<Counter>(), special);
}
