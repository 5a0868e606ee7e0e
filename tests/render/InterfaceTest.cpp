// The interface: anchored layout in windows of any shape, text that fits its box, UTF-8 that
// never reads past its end, and pointer events that make a click only of a press and release
// on the same element.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/device/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace holdrun;

namespace {

// Creates an element through the current Engine, so a test must have constructed one first. A null
// parent is allowed and leaves the element outside any canvas.
GameObject* Element(const char* name, Transform* parent) {
    GameObject* go = Engine::Get().CreateGameObject(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

bool Inside(const ScreenRect& r, float w, float h) {
    return r.min.x >= -0.01f && r.min.y >= -0.01f && r.max().x <= w + 0.01f && r.max().y <= h + 0.01f;
}

}  // namespace

// One tree is laid out again for each window shape, so the cases also show that nothing of the
// previous shape lingers in the rectangles.
TEST(RenderInterface, AnchoredLayoutHoldsInPortraitAndLandscape) {
    Engine engine;
    GameObject* root = engine.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    GameObject* topRight = Element("Gems", root->transform());
    // The arguments are anchor, offset and size, the last two in reference units. The element's
    // own corner follows the anchor, so the negative offsets pull its top right corner inwards
    // from that of the window.
    topRight->GetComponent<RectTransform>()->Place({1.0f, 1.0f}, {-30.0f, -40.0f}, {300.0f, 96.0f});
    GameObject* panel = Element("Panel", root->transform());
    panel->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, -300.0f}, {600.0f, 180.0f});
    GameObject* full = Element("Dim", root->transform());
    full->GetComponent<RectTransform>()->Stretch();
    GameObject* inset = Element("Inset", full->transform());
    // The margin applies to all four sides, so each dimension loses 40 units.
    inset->GetComponent<RectTransform>()->Stretch(20.0f);

    struct Case {
        int w, h;
    };
    for (const Case c :
         {Case{540, 960}, Case{1080, 1920}, Case{1920, 1080}, Case{300, 1200}, Case{1200, 300}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const float w = static_cast<float>(c.w), h = static_cast<float>(c.h);
        canvas->Layout(c.w, c.h);
        // The smaller ratio wins, so the whole 1080 x 1920 reference fits. At 1920 x 1080 the
        // ratios are 1.78 and 0.5625, and the scale is 0.5625: the gems end at 1920 - 16.875 =
        // 1903.125 and are 168.75 wide.
        const float s = std::min(w / 1080.0f, h / 1920.0f);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), s);
        const ScreenRect gems = topRight->GetComponent<RectTransform>()->screenRect;
        EXPECT_NEAR(gems.max().x, w - 30.0f * s, 1e-3f);  // pinned to the corner at any shape
        EXPECT_NEAR(gems.max().y, h - 40.0f * s, 1e-3f);
        EXPECT_NEAR(gems.size.x, 300.0f * s, 1e-3f);
        const ScreenRect p = panel->GetComponent<RectTransform>()->screenRect;
        EXPECT_NEAR(p.center().x, w * 0.5f, 1e-3f);
        // The y axis points up, so an offset of -300 puts the panel below the middle. At 1200 x
        // 300 the scale is 0.15625 and the centre sits at 150 - 46.875 = 103.125.
        EXPECT_NEAR(p.center().y, h * 0.5f - 300.0f * s, 1e-3f);
        EXPECT_TRUE(Inside(gems, w, h));
        EXPECT_TRUE(Inside(p, w, h));
        const ScreenRect d = full->GetComponent<RectTransform>()->screenRect;
        EXPECT_EQ(d.size, glm::vec2(w, h));
        const ScreenRect in = inset->GetComponent<RectTransform>()->screenRect;
        EXPECT_NEAR(in.min.x, 20.0f * s, 1e-3f);
        EXPECT_NEAR(in.size.y, h - 40.0f * s, 1e-3f);
    }
    // A scaled element shrinks about its pivot, and an inactive one is not laid out or listed.
    panel->AddComponent<Image>();
    // At scale factor 1 the width of 600 halves to 300 while the centre stays at 540.
    panel->transform()->SetLocalScale({0.5f, 0.5f, 1.0f});
    canvas->Layout(1080, 1920);
    const ScreenRect scaled = panel->GetComponent<RectTransform>()->screenRect;
    EXPECT_NEAR(scaled.size.x, 300.0f, 1e-3f);
    EXPECT_NEAR(scaled.center().x, 540.0f, 1e-3f);
    // The panel carries the only Image; elements with just a RectTransform are laid out but not
    // listed for drawing.
    ASSERT_EQ(canvas->drawList().size(), 1u);
    panel->SetActive(false);
    canvas->Layout(1080, 1920);
    EXPECT_TRUE(canvas->drawList().empty());
}

// Glyphs gets its box and scale directly, so the text needs no canvas. The same Text goes through
// each mode in turn, and every block builds on the settings left by the one before.
TEST(RenderInterface, TextFitsItsBox) {
    Engine engine;
    if (!Font::Default()) GTEST_SKIP() << "DejaVu Sans Bold is not installed";
    GameObject* go = Element("Label", nullptr);
    auto* text = go->AddComponent<Text>();
    text->text = "A rather long line of text for a narrow box";
    // Size 80 is too much for the box both ways: the box is 60 high, and 43 characters do not fit
    // in its 300 pixels of width at that size.
    text->fontSize = 80.0f;
    const ScreenRect box{{100.0f, 200.0f}, {300.0f, 60.0f}};
    // The smallest rectangle around all the quads. It reads the first quad without a check, so the
    // list must not be empty.
    auto bounds = [](const std::vector<GlyphQuad>& q) {
        ScreenRect r{q.front().min, q.front().max - q.front().min};
        glm::vec2 lo = q.front().min, hi = q.front().max;
        for (const auto& g : q) {
            lo = glm::min(lo, g.min);
            hi = glm::max(hi, g.max);
        }
        r.min = lo;
        r.size = hi - lo;
        return r;
    };
    const auto& fitted = text->Glyphs(box, 1.0f);
    ASSERT_FALSE(fitted.empty());
    const ScreenRect r = bounds(fitted);
    // One pixel of slack on each side, since it is the glyph quads that are measured.
    EXPECT_TRUE(r.min.x >= box.min.x - 1.0f && r.max().x <= box.max().x + 1.0f);
    EXPECT_TRUE(r.min.y >= box.min.y - 1.0f && r.max().y <= box.max().y + 1.0f);
    EXPECT_NEAR(r.center().x, box.center().x, 2.0f);  // centred by default

    // Wrapped, it breaks at spaces into several lines instead of shrinking as far.
    text->wrap = true;
    const ScreenRect tall{{0.0f, 0.0f}, {300.0f, 400.0f}};
    const auto& wrapped = text->Glyphs(tall, 1.0f);
    const ScreenRect wr = bounds(wrapped);
    // More than 80 high proves several lines: squeezed onto one line, 43 characters would have
    // about 7 pixels each and stay far lower.
    EXPECT_GT(wr.size.y, 80.0f);
    EXPECT_LE(wr.max().x, tall.max().x + 1.0f);

    // Without shrinking, a left-aligned line starts at the box's left edge and keeps its size.
    text->wrap = false;
    text->shrinkToFit = false;
    text->alignment = ETextAnchor::MiddleLeft;
    const auto& plain = text->Glyphs(box, 1.0f);
    // Wider than the box shows that the size was kept. The left edge gets 8 pixels of tolerance
    // because a glyph's quad need not begin exactly at the pen position.
    EXPECT_GT(bounds(plain).size.x, box.size.x);
    EXPECT_NEAR(bounds(plain).min.x, box.min.x, 8.0f);

    // Nothing to draw at a zero or broken size.
    text->fontSize = 0.0f;
    EXPECT_TRUE(text->Glyphs(box, 1.0f).empty());
    // NaN compares false with everything, so a check for a size at or below zero would not catch
    // it by itself.
    text->fontSize = std::nanf("");
    EXPECT_TRUE(text->Glyphs(box, 1.0f).empty());
}

TEST(RenderInterface, Utf8DecodingNeverReadsPastTheEnd) {
    struct Case {
        std::string bytes;
        std::vector<uint32_t> codepoints;
    };
    // For a valid pair, C3 A9 gives 3 * 64 + 41 = 233, which is E9. An overlong form or a
    // surrogate yields one replacement character for its whole sequence, while a lead byte
    // followed by ASCII gives up only itself, so the characters after it survive.
    const Case cases[] = {
        {"Az", {'A', 'z'}},
        {"\xC3\xA9", {0xE9}},             // é
        {"\xE2\x98\x85", {0x2605}},       // ★
        {"\xF0\x9F\x8D\x8C", {0x1F34C}},  // four bytes
        {"\xC3", {0xFFFD}},               // truncated at the end
        {"\xE2\x98", {0xFFFD}},           // truncated at the end
        {"\xC0\xAF", {0xFFFD}},           // overlong
        {"\xED\xA0\x80", {0xFFFD}},       // a surrogate
        {"\x80x", {0xFFFD, 'x'}},         // a stray continuation byte
        {"\xE2(x", {0xFFFD, '(', 'x'}},   // a lead byte followed by ASCII
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> got;
        for (size_t i = 0; i < c.bytes.size();) {
            const size_t before = i;
            got.push_back(Font::NextCodepoint(c.bytes, i));
            // Each call must consume at least one byte, or a loop like this one would never end.
            // Both position checks are ASSERTs, to stop before a bad index is used again.
            ASSERT_GT(i, before);
            ASSERT_LE(i, c.bytes.size());
        }
        EXPECT_EQ(got, c.codepoints) << "case with " << c.bytes.size() << " bytes";
    }
}

TEST(RenderInterface, ClickNeedsPressAndReleaseOnTheSameElement) {
    Engine engine;
    // This equals the canvas reference size, so one unit is one pixel: the button covers x 340 to
    // 740 and y 860 to 1060.
    Input::SetScreenSize(1080, 1920);
    GameObject* root = nullptr;
    Button* button = nullptr;
    int clicks = 0, enters = 0, exits = 0, downs = 0;
    {
        Engine::BuildScope scope;
        engine.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
        root = engine.CreateGameObject("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        // Fills the window and is created before the button, so the button lies over it and takes
        // the pointer where they overlap.
        GameObject* area = Element("Start Area", root->transform());
        area->GetComponent<RectTransform>()->Stretch();
        // Fully transparent, yet it still catches the pointer: the hit test goes by the image's
        // rectangle and not by its alpha.
        area->AddComponent<Image>()->color = glm::vec4(0.0f);
        auto* trigger = area->AddComponent<EventTrigger>();
        trigger->onPointerEnter = [&] { ++enters; };
        trigger->onPointerExit = [&] { ++exits; };
        trigger->onPointerDown = [&] { ++downs; };
        GameObject* b = Element("Next", root->transform());
        b->GetComponent<RectTransform>()->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {400.0f, 200.0f});
        b->AddComponent<Image>();
        GameObject* label = Element("Label", b->transform());
        label->GetComponent<RectTransform>()->Stretch();
        label->AddComponent<Text>()->text = "Next";  // texts do not catch the pointer
        button = b->AddComponent<Button>();
        button->AddListener([&] { ++clicks; });
    }
    // Queues one pointer state and ticks so that it is handled. A press and its release therefore
    // take two calls.
    auto frame = [&](bool down, glm::vec2 p) {
        Input::QueuePointer(down, p);
        engine.Tick(1.0f / 60.0f);
    };
    const glm::vec2 onButton(540.0f, 960.0f), offButton(540.0f, 300.0f);

    // The press alone only shrinks the button; the click arrives with the release, which also
    // restores the scale.
    frame(true, onButton);
    EXPECT_TRUE(button->isPressed());
    EXPECT_LT(button->transform()->localScale().x, 1.0f);
    frame(false, onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->isPressed());
    EXPECT_FLOAT_EQ(button->transform()->localScale().x, 1.0f);

    frame(true, onButton);  // pressed on, released off: no click
    frame(false, offButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(enters, 1);  // the move off the button entered the start area behind it
    // Moving onto the area with the pointer held is an enter but not a press, because the press
    // belongs to the button.
    EXPECT_EQ(downs, 0);

    frame(true, offButton);  // the area behind gets its own press
    frame(false, offButton);
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 1);

    // A button that is not interactable ignores the press but still covers what lies behind it:
    // the pointer leaves the area and counts as being over an element.
    button->interactable = false;
    frame(true, onButton);
    frame(false, onButton);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(exits, 1);  // the area was left once, for the button
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
}

// The pass counter shows when layout really ran, and the raycasts show that each kind of change is
// noticed without an explicit Layout call.
TEST(RenderInterface, LayoutRunsOnlyAfterAChangeAndTheHitTestNeverSeesAStaleOne) {
    Engine engine;
    GameObject* root = engine.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    auto* canvas = root->AddComponent<Canvas>();
    GameObject* panel = Element("Panel", root->transform());
    // Both parents fill the window, so the button can move from one to the other and keep its
    // place on screen.
    panel->GetComponent<RectTransform>()->Stretch();
    GameObject* other = Element("Other", root->transform());
    other->GetComponent<RectTransform>()->Stretch();
    other->SetActive(false);
    GameObject* b = Element("Button", panel->transform());
    auto* rect = b->GetComponent<RectTransform>();
    rect->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {200.0f, 200.0f});
    auto* image = b->AddComponent<Image>();
    // Moved by 300 the button spans x 740 to 940. The second probe is 50 pixels off its centre, so
    // it hits at full scale but misses at scale 0.1, when the button spans only 830 to 850.
    const glm::vec2 centre(540.0f, 960.0f), right(890.0f, 960.0f);  // inside the moved button, off its centre
    auto hit = [&](glm::vec2 p, int w = 1080, int h = 1920) { return EventSystem::RaycastAt(p, w, h); };

    ASSERT_EQ(hit(centre), image);
    // Read after the first hit, which has already brought the layout up to date.
    const int passes = canvas->layoutPasses();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(hit(centre), image);
    canvas->Layout(1080, 1920);
    EXPECT_EQ(canvas->layoutPasses(), passes) << "nothing changed: the last layout stands";

    struct Step {
        const char* what;
        std::function<void()> change;
        glm::vec2 probe;
        bool hits;
    };
    // The steps are cumulative and their order matters: each starts from the state left by the one
    // before. In the last, the scale becomes 1080 / 4000 = 0.27, so the button shrinks to 54
    // pixels around x = 621 and leaves the probe at 890.
    const Step steps[] = {
        {"moved by its anchored position",
         [&] {
             rect->SetAnchoredPosition({300.0f, 0.0f});
         },
         right, true},
        {"the old place is empty", [] {}, centre, false},
        {"scaled down", [&] { b->transform()->SetLocalScale(glm::vec3(0.1f)); }, right, false},
        {"scaled back", [&] { b->transform()->SetLocalScale(glm::vec3(1.0f)); }, right, true},
        {"its parent switched off", [&] { panel->SetActive(false); }, right, false},
        {"its parent switched on", [&] { panel->SetActive(true); }, right, true},
        {"the image disabled", [&] { image->SetEnabled(false); }, right, false},
        {"the image enabled", [&] { image->SetEnabled(true); }, right, true},
        {"moved under a parent that is off", [&] { b->transform()->SetParent(other->transform(), false); },
         right, false},
        {"that parent switched on", [&] { other->SetActive(true); }, right, true},
        {"a wider reference shrinks it off the probe",
         [&] {
             canvas->referenceResolution = {4000.0f, 1920.0f};
         },
         right, false},
    };
    for (const Step& s : steps) {
        s.change();
        // Compares the outcome with the expectation as booleans, so one line covers both hits and
        // misses.
        EXPECT_EQ(hit(s.probe) == image, s.hits) << s.what;
    }
    const int before = canvas->layoutPasses();
    // Only the window size differs here. The result of the hit is not used, just the layout pass
    // it causes.
    hit(centre, 1920, 1080);
    EXPECT_EQ(canvas->layoutPasses(), before + 1) << "a new window size lays out again";

    // The handle tells when the image is gone, which the raw pointer cannot. Destroy is followed
    // by a tick so that the removal has taken effect, and from then on the raw pointers to the
    // button's parts must not be used.
    Handle<Image> kept(image);
    engine.Destroy(b);
    engine.Tick(1.0f / 60.0f);
    ASSERT_FALSE(kept);
    EXPECT_EQ(hit(centre), nullptr) << "a destroyed element is never hit";
    EXPECT_TRUE(canvas->drawList().empty());
}
