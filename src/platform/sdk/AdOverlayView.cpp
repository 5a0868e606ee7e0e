/*
 * Builds the ad overlay's widgets once, hidden, on an object that outlives scene loads, and copies
 * the state of the ad on screen into them in each late update. Ensure creates that object, Awake
 * claims the single instance slot and builds the widget tree, and LateUpdate shows or hides the
 * canvas, lays it out when the screen size has changed and refreshes texts and bar. Data flows one
 * way: the view reads AdOverlay and never changes it.
 */
#include "platform/sdk/AdOverlayView.h"

#include <algorithm>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/device/Input.h"
#include "platform/sdk/AdOverlay.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace holdrun {
namespace {

// The RectTransform goes on before the widget itself, so RectOf finds one on everything made
// through this helper.
template <class T>
T* Widget(GameObject* parent, const char* name) {
    GameObject* go = Engine::Get().CreateGameObject(name, parent->transform());
    go->AddComponent<RectTransform>();
    return go->AddComponent<T>();
}

RectTransform* RectOf(Component* c) {
    return c->gameObject()->GetComponent<RectTransform>();
}

}  // namespace

void AdOverlayView::DescribeFields(FieldVisitor& v) {
    v.Reference("root", root);
    v.Reference("title", title);
    v.Reference("countdown", countdown);
    v.Reference("hint", hint);
    v.Reference("bar", bar);
    v.Reference("closeButton", closeButton);
    v.Reference("closeLabel", closeLabel);
}

// Can be called before each ad: with a view already in place, or no engine to hold one, it returns
// at once.
void AdOverlayView::Ensure() {
    if (instance || !Engine::Exists()) return;
    GameObject* go = Engine::Get().CreateGameObject("AdOverlay");
    Engine::Get().DontDestroyOnLoad(go);
    go->AddComponent<AdOverlayView>();
}

void AdOverlayView::Awake() {
    // A second view removes itself before Build, so there is never a second canvas.
    if (instance && instance.Get() != this) {
        Engine::Get().Destroy(gameObject());
        return;
    }
    instance = this;
    Build();
}

void AdOverlayView::Build() {
    GameObject* canvasObject = Engine::Get().CreateGameObject("AdOverlay Canvas", transform());
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>()->sortingOrder = cSortingOrder;
    root = canvasObject;

    Image* dim = Widget<Image>(canvasObject, "Dim");
    dim->color = {0.02f, 0.02f, 0.05f, 0.92f};
    RectOf(dim)->Stretch();

    Text* t = Widget<Text>(canvasObject, "Title");
    title = t;
    Text* c = Widget<Text>(canvasObject, "Countdown");
    countdown = c;
    Text* h = Widget<Text>(canvasObject, "Hint");
    h->wrap = true;
    hint = h;

    Image* track = Widget<Image>(canvasObject, "Bar Track");
    track->color = {1.0f, 1.0f, 1.0f, 0.15f};
    // The fill is a child of the track and stretches over it, so Layout places only the track and
    // LateUpdate changes only fillAmount.
    Image* fill = Widget<Image>(track->gameObject(), "Bar");
    fill->filled = true;
    fill->color = {0.35f, 0.85f, 0.45f, 1.0f};
    RectOf(fill)->Stretch();
    bar = fill;

    Image* close = Widget<Image>(canvasObject, "Close");
    close->color = {1.0f, 1.0f, 1.0f, 0.9f};
    closeButton = close;
    Text* x = Widget<Text>(close->gameObject(), "Close Label");
    x->text.assign(1, 'X');  // not = "X": GCC 12 at -O3 misreports a restrict overlap
    x->color = {0.05f, 0.05f, 0.08f, 1.0f};
    x->shadow = false;
    RectOf(x)->Stretch();
    closeLabel = x;

    // Stays hidden until LateUpdate finds an ad on screen.
    canvasObject->SetActive(false);
}

void AdOverlayView::Layout(int width, int height) {
    laidOutWidth = width;
    laidOutHeight = height;
    // At least 1, so a zero-sized window still yields a positive resolution and unit.
    const float w = static_cast<float>(std::max(1, width));
    const float h = static_cast<float>(std::max(1, height));
    const float unit = std::min(w, h) / 1080.0f;
    // One canvas unit is one pixel, so the close button lands on AdOverlay's own rectangle.
    root->GetComponent<Canvas>()->referenceResolution = {w, h};
    RectOf(title.Get())->Place({0.5f, 0.5f}, {0.0f, 260.0f * unit}, {w * 0.9f, 90.0f * unit});
    title->fontSize = 64.0f * unit;
    RectOf(countdown.Get())->Place({0.5f, 0.5f}, {0.0f, 40.0f * unit}, {w * 0.5f, 260.0f * unit});
    countdown->fontSize = 220.0f * unit;
    RectOf(hint.Get())->Place({0.5f, 0.5f}, {0.0f, -200.0f * unit}, {w * 0.85f, 120.0f * unit});
    hint->fontSize = 42.0f * unit;
    // No handle is kept for the track, so it is reached as the bar's parent; moving the bar
    // elsewhere in the tree would break this.
    RectOf(bar->transform()->parent()->gameObject()->GetComponent<Image>())
        ->Place({0.5f, 0.5f}, {0.0f, -80.0f * unit}, {w * 0.6f, 18.0f * unit});
    const AdOverlay::Rect r = AdOverlay::CloseButton(width, height);
    RectTransform* closeRect = RectOf(closeButton.Get());
    // CloseButton measures from the bottom left of the screen, hence the zero anchor.
    closeRect->Place({0.0f, 0.0f}, {r.x, r.y}, {r.width, r.height});
    closeLabel->fontSize = r.height * 0.6f;
}

void AdOverlayView::LateUpdate() {
    // A duplicate that Awake turned away has no root and must not touch the widgets.
    if (instance.Get() != this || !root) return;
    const AdOverlay* shown = AdOverlay::Shown();
    root->SetActive(shown != nullptr);
    if (!shown) return;
    if (Input::screenWidth() != laidOutWidth || Input::screenHeight() != laidOutHeight)
        Layout(Input::screenWidth(), Input::screenHeight());
    // Texts change only when what they say changes: no allocation on the frames in between.
    if (static_cast<int>(shown->kind()) != shownKind) {
        // Starts at -1, which matches no kind, so the first ad always fills in both texts.
        shownKind = static_cast<int>(shown->kind());
        const bool rewarded = shown->kind() == AdOverlay::EKind::RewardedVideo;
        title->text = rewarded ? "Rewarded video" : "Advertisement";
        hint->text =
            rewarded ? "Watch to the end for your reward. Closing now gives nothing." : "Close to continue.";
    }
    if (shown->countdown() != shownCountdown) {
        shownCountdown = shown->countdown();
        countdown->text = std::to_string(shownCountdown);
    }
    // With 2 of 5 seconds left the bar is at 1 - 0.4 = 0.6. A zero duration shows a full bar
    // instead of dividing by zero.
    bar->fillAmount = shown->duration() > 0.0f ? 1.0f - shown->secondsLeft() / shown->duration() : 1.0f;
}

}  // namespace holdrun
