/*
 * Assembles interface elements from small helpers: Ui makes an object with a rectangle, Panel and
 * Label add graphics to it, and MakeButton and Pill combine these. The clips are each built on
 * first use and then shared as constants, and Animate attaches one to an object through a
 * ClipPlayer.
 */
#include "content/UiPieces.h"

#include <string>

#include "content/ProceduralTextures.h"
#include "content/UiSlide.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace holdrun::ui {

// Returns the existing rectangle or adds one, so the helpers also accept objects made without Ui.
RectTransform* Rect(GameObject* go) {
    if (auto* r = go->GetComponent<RectTransform>()) return r;
    return go->AddComponent<RectTransform>();
}

GameObject* Ui(const char* name, Transform* parent) {
    GameObject* go = Engine::Get().CreateGameObject(name, parent);
    go->AddComponent<RectTransform>();
    return go;
}

Image* Panel(GameObject* go, const glm::vec4& color, bool rounded, bool catches) {
    auto* img = go->AddComponent<Image>();
    img->color = color;
    img->raycastTarget = catches;
    if (rounded) {
        // The border is sliced so that the corners keep their shape when the panel is stretched to
        // other sizes.
        img->texture = ProceduralTextures::RoundedRect();
        img->sliceBorder = ProceduralTextures::kRoundedBorder;
        img->sliceScale = 1.6f;
    }
    return img;
}

Text* Label(Transform* parent, const char* name, std::string_view text, float size, const glm::vec4& color,
            float margin) {
    GameObject* go = Ui(name, parent);
    Rect(go)->Stretch(margin);
    auto* t = go->AddComponent<Text>();
    t->text = std::string(text);
    t->fontSize = size;
    t->color = color;
    return t;
}

Button* MakeButton(GameObject* go, const glm::vec2& anchor, const glm::vec2& pos, const glm::vec2& size,
                   const glm::vec4& color, std::string_view label, float labelSize) {
    Rect(go)->Place(anchor, pos, size);
    Panel(go, color, true, true);
    Label(go->transform(), "Label", label, labelSize);
    return go->AddComponent<Button>();
}

// Keeps local rather than world placement, then stretches the object over its new parent. A null
// object is passed through as null.
GameObject* Reparent(GameObject* go, Transform* canvas) {
    if (!go) return nullptr;
    go->transform()->SetParent(canvas, false);
    Rect(go)->Stretch();
    return go;
}

Transform* MakeCanvas(const char* name, int order) {
    GameObject* go = Engine::Get().CreateGameObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->sortingOrder = order;
    return go->transform();
}

Text* Pill(Transform* parent, const char* name, const glm::vec2& anchor, const glm::vec2& pos,
           const glm::vec2& size, bool gem) {
    GameObject* go = Ui(name, parent);
    Rect(go)->Place(anchor, pos, size);
    Panel(go, kPanel, true);
    if (gem) {
        GameObject* icon = Ui("Gem Icon", go->transform());
        // The icon is a square 24 shorter than the pill: a pill 64 high gets a 40 by 40 icon, 16
        // in from the left edge.
        Rect(icon)->Place({0.0f, 0.5f}, {16.0f, 0.0f}, {size.y - 24.0f, size.y - 24.0f});
        Panel(icon, glm::vec4(1.0f), false)->texture = ProceduralTextures::Gem();
    }
    Text* t = Label(go->transform(), "Text", "", size.y * 0.55f);
    if (gem) {
        Rect(t->gameObject())->SetAnchorMin({0.0f, 0.0f});
        // Makes room for the icon. In a pill of 200 by 64 the text becomes 124 wide and moves
        // right by 32, while the icon ends at 56.
        Rect(t->gameObject())->SetSizeDelta({-size.y - 12.0f, -12.0f});
        Rect(t->gameObject())->SetAnchoredPosition({size.y * 0.5f, 0.0f});
    }
    return t;
}

// ---------------------------------------------------------------- clips

namespace {

void ScaleXY(AnimationClip& clip, const AnimationCurve& curve) {
    clip.SetCurve("", "localScale.x", curve);
    clip.SetCurve("", "localScale.y", curve);
}

}  // namespace

std::shared_ptr<const AnimationClip> PulseClip() {
    static const std::shared_ptr<const AnimationClip> clip = [] {
        auto c = std::make_shared<AnimationClip>("Pulse");
        c->SetLooping(true);
        // Each key is a time, a value and two tangents. The first and last values are equal and
        // the tangents flat, so the loop repeats without a jump.
        AnimationCurve swell({{0.0f, 1.0f, 0.0f, 0.0f}, {0.6f, 1.07f, 0.0f, 0.0f}, {1.2f, 1.0f, 0.0f, 0.0f}});
        ScaleXY(*c, swell);
        return c;
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> SlideInClip() {
    static const std::shared_ptr<const AnimationClip> clip = [] {
        auto c = std::make_shared<AnimationClip>("Slide In");
        // Drives the `offset` field of a UiSlide on the animated object, so that component must be
        // present. The steep start slope of -3 flattens to 0 at 0.35 seconds.
        c->SetFieldCurve("", "UiSlide", "offset",
                         AnimationCurve({{0.0f, 1.0f, -3.0f, -3.0f}, {0.35f, 0.0f, 0.0f, 0.0f}}));
        return c;
    }();
    return clip;
}

std::shared_ptr<const AnimationClip> PopClip() {
    static const std::shared_ptr<const AnimationClip> clip = [] {
        auto c = std::make_shared<AnimationClip>("Pop");
        ScaleXY(*c, AnimationCurve(
                        {{0.0f, 0.0f, 0.0f, 0.0f}, {0.2f, 1.25f, 0.0f, 0.0f}, {0.35f, 1.0f, 0.0f, 0.0f}}));
        return c;
    }();
    return clip;
}

// Adds to an existing player instead of making a second one. A player made here runs on unscaled
// time, so its clips still play while game time is stopped; an existing player keeps its own
// setting.
void Animate(GameObject* go, std::shared_ptr<const AnimationClip> clip) {
    if (!go) return;
    auto* player = go->GetComponent<ClipPlayer>();
    if (!player) {
        player = go->AddComponent<ClipPlayer>();
        player->unscaledTime = true;
    }
    player->AddClip(std::move(clip));
}

}  // namespace holdrun::ui
