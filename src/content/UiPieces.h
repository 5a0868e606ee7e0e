#pragma once
// The interface's building blocks in the game's look: rounded dark pills, labels, coloured
// buttons and canvases, and the short clips the screens play (a pulse, a slide in, a pop).
// Decorative graphics do not catch the pointer, so a tap through them reaches the race.
#include <memory>
#include <string_view>

#include "platform/anim/AnimationClip.h"
#include "platform/data/Math.h"

namespace holdrun {

class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;

namespace ui {

// ---- palette ----
constexpr glm::vec4 kPanel{0.0f, 0.0f, 0.0f, 0.38f};
constexpr glm::vec4 kDim{0.02f, 0.04f, 0.1f, 0.55f};
constexpr glm::vec4 kCard{0.13f, 0.16f, 0.27f, 0.94f};
constexpr glm::vec4 kGreen{0.27f, 0.78f, 0.33f, 1.0f};
constexpr glm::vec4 kOrange{0.98f, 0.58f, 0.18f, 1.0f};
constexpr glm::vec4 kBlue{0.25f, 0.52f, 0.92f, 1.0f};
constexpr glm::vec4 kRed{0.90f, 0.33f, 0.33f, 1.0f};
constexpr glm::vec4 kGrey{0.45f, 0.47f, 0.55f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};
constexpr glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

RectTransform* Rect(GameObject* go);
GameObject* Ui(const char* name, Transform* parent);
// An image filling its rectangle; `catches` makes it take the pointer (a button's, a blocker's).
Image* Panel(GameObject* go, const glm::vec4& color, bool rounded, bool catches = false);
Text* Label(Transform* parent, const char* name, std::string_view text, float size,
            const glm::vec4& color = glm::vec4(1.0f), float margin = 12.0f);
// A coloured rounded button with a label, placed at `pos` from `anchor`.
Button* MakeButton(GameObject* go, const glm::vec2& anchor, const glm::vec2& pos, const glm::vec2& size,
                   const glm::vec4& color, std::string_view label, float labelSize);
GameObject* Reparent(GameObject* go, Transform* canvas);
Transform* MakeCanvas(const char* name, int order);
// A dark rounded pill with an optional gem icon and a text; `anchor` is both the point of the
// screen and the point of the pill that `pos` offsets.
Text* Pill(Transform* parent, const char* name, const glm::vec2& anchor, const glm::vec2& pos,
           const glm::vec2& size, bool gem);

// ---- clips ----
// A gentle looping swell of the object's scale: a button asking to be pressed.
std::shared_ptr<const AnimationClip> PulseClip();
// A panel sliding into place from below (its UiSlide offset from 1 to 0), easing out.
std::shared_ptr<const AnimationClip> SlideInClip();
// Scale from nothing past full size and back: a star or a label arriving.
std::shared_ptr<const AnimationClip> PopClip();
// Gives an object a clip player that plays `clip` whenever the object is shown.
void Animate(GameObject* go, std::shared_ptr<const AnimationClip> clip);

}  // namespace ui
}  // namespace holdrun
