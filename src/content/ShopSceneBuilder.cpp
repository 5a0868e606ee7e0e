/*
 * Assembles the skin shop's object tree in code and wires it to one ShopManager.
 * ShopSceneBuilder::Build creates that manager first, then passes it through the preview and
 * interface steps, which store in its fields the objects and scripts it works with: texts,
 * buttons, animators, the event system and the carousel. Locked-skin hints, the select button and
 * the new-skin banner are built inactive. The cards are made once from the skin presets, and each
 * card's index is its position in that list, so presets, cards and indices must keep the same
 * order.
 */
#include "content/ShopSceneBuilder.h"

#include "content/ContentLibrary.h"
#include "content/LooksBuilder.h"
#include "content/RunnerBody.h"
#include "content/SkinLooks.h"
#include "content/UiPieces.h"
#include "economy/PersSkinScript.h"
#include "economy/ScrollScript.h"
#include "economy/ShopButtonScript.h"
#include "economy/ShopManager.h"
#include "economy/ShopPersScript.h"
#include "economy/SkinManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Light.h"
#include "platform/scene/Material.h"
#include "platform/scene/Shapes.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/LevelScroller.h"

namespace holdrun {
namespace {

using namespace ui;

constexpr glm::vec4 kBackdrop{0.55f, 0.74f, 0.96f, 1.0f};
// Shared by the card positions, the scroller's step and its clamps, so these stay in agreement.
// With cards 260 wide, a step of 300 leaves a gap of 40.
constexpr float kInterButtonX = 300.0f;
constexpr glm::vec2 kCardSize{260.0f, 280.0f};

void BuildStage(Engine& e) {
    GameObject* cam = e.CreateGameObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 38.0f;
    camera->backgroundColor = kBackdrop;
    // The camera stands at positive z and is turned 180 degrees to look back at the origin, where
    // the podium is.
    cam->transform()->SetPositionAndRotation({0.0f, 1.2f, 10.5f}, Euler(9.5f, 180.0f, 0.0f));
    GameObject* sun = e.CreateGameObject("Directional Light");
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.9f, 1.0f};
    light->intensity = 0.9f;
    sun->transform()->SetRotation(Euler(40.0f, 160.0f, 0.0f));
    GameObject* podium = Shapes::MeshObject("Podium", nullptr, Shapes::Cylinder("Podium", 0.85f, 0.24f, 40),
                                            Shapes::Lit("Podium", {0.98f, 0.86f, 0.55f, 1.0f}));
    // The drop of 0.12 is half the podium's 0.24 height, which brings its top to y = 0 for the
    // body standing on it.
    podium->transform()->SetPosition({0.0f, -0.12f, 0.0f});
    GameObject* rim =
        Shapes::MeshObject("Podium Rim", nullptr, Shapes::Cylinder("Podium Rim", 0.95f, 0.14f, 40),
                           Shapes::Lit("Podium Rim", {0.93f, 0.45f, 0.42f, 1.0f}));
    rim->transform()->SetPosition({0.0f, -0.2f, 0.0f});
}

// The runner wearing the skin looked at: its fill is the player's own material.
GameObject* BuildPreview(Engine& e, SkinManager& skins, ShopManager& shop) {
    GameObject* body = e.CreateGameObject("Shop Pers");
    auto* animator = body->AddComponent<Animator>();
    RunnerBody::Build(*body, glm::vec4(1.0f), glm::vec4(1.0f));
    LooksBuilder::BuildFace(*body, LooksBuilder::faceMode);
    SkinLooks::Wear(*body, skins.playerRefMaterial, glm::vec4(1.0f));
    shop.persSkinScript = SkinLooks::DressBody(*body, nullptr);
    auto* pers = body->AddComponent<ShopPersScript>();
    // The body's script and the shop share this one animator, so both drive the same figure.
    pers->animator = animator;
    shop.persAnimator = animator;
    return body;
}

// A padlock: the shackle over the body, gold on the card's dark veil.
void BuildLock(Transform* card) {
    GameObject* lock = Ui("Lock", card);
    // The veil is 28 smaller than the card each way, leaving a border of 14 uncovered on every
    // side.
    Rect(lock)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize - glm::vec2(28.0f));
    Panel(lock, {0.05f, 0.07f, 0.14f, 0.55f}, true);
    GameObject* shackle = Ui("Shackle", lock->transform());
    Rect(shackle)->Place({0.5f, 0.5f}, {0.0f, 34.0f}, {76.0f, 84.0f});
    Panel(shackle, kGold, true);
    GameObject* hole = Ui("Shackle Hole", shackle->transform());
    // The hole is an opaque dark patch over the shackle, not a cut-out. At 40 wide inside 76 it
    // leaves 18 of gold on either side.
    Rect(hole)->Place({0.5f, 0.5f}, {0.0f, -6.0f}, {40.0f, 60.0f});
    Panel(hole, {0.10f, 0.12f, 0.2f, 1.0f}, true);
    GameObject* box = Ui("Lock Body", lock->transform());
    // Made after the shackle so that it covers its foot: the body spans y -74 to 14, while the
    // shackle's lower edge is at -8 and the hole's at -2.
    Rect(box)->Place({0.5f, 0.5f}, {0.0f, -30.0f}, {120.0f, 88.0f});
    Panel(box, kGold, true);
}

void BuildCard(Transform* content, const SkinPreset& preset, int position, ScrollScript& scroll) {
    GameObject* card = Ui(preset.presetName.c_str(), content);
    // Position 1 sits at the content's centre: positions 0, 1 and 2 get x = -300, 0 and 300. The
    // clamps in BuildCarousel count on this offset.
    Rect(card)->Place({0.5f, 0.5f}, {kInterButtonX * static_cast<float>(position - 1), 0.0f}, kCardSize);
    GameObject* back = Ui("Back", card->transform());
    Rect(back)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    // The starting colour is read from the scroll script, which therefore has to exist before the
    // first card is built.
    Panel(back, scroll.unselectedButtonColor, true);
    GameObject* icon = Ui("Icon", card->transform());
    Rect(icon)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize - glm::vec2(56.0f));
    Image* swatch = Panel(icon, glm::vec4(1.0f), true);
    swatch->texture = preset.skin;
    // A preset without a texture shows as a plain swatch of its main colour; a textured one keeps
    // the white tint set above.
    if (!preset.skin) swatch->color = preset.mainColor;
    BuildLock(card->transform());
    GameObject* applied = Ui("Applied Icon", card->transform());
    Rect(applied)->Place({1.0f, 1.0f}, {-14.0f, -14.0f}, {70.0f, 70.0f});
    Panel(applied, kGreen, true);
    GameObject* mark = Ui("Mark", applied->transform());
    Rect(mark)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {30.0f, 30.0f});
    Panel(mark, glm::vec4(1.0f), true);
    // The applied mark starts hidden, whereas the lock built above is left active.
    applied->SetActive(false);
    // On top, so the press and the tap are the button's.
    GameObject* hit = Ui("Button", card->transform());
    Rect(hit)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, kCardSize);
    Panel(hit, kClear, false, true);
    auto* button = hit->AddComponent<Button>();
    button->pressedTint = glm::vec4(1.0f);
    auto* script = hit->AddComponent<ShopButtonScript>();
    script->thisButton = button;
    script->scrollScript = &scroll;
    script->skinIndex = position;
}

void BuildCarousel(Transform* canvas, const std::vector<SkinPreset>& presets, ShopManager& shop) {
    GameObject* view = Ui("Skins Viewport", canvas);
    // Across the whole window: a wide one shows more cards.
    Rect(view)->Place({0.5f, 0.0f}, {0.0f, 360.0f}, {1080.0f, 320.0f});
    Rect(view)->SetAnchorMin({0.0f, 0.0f});
    Rect(view)->SetAnchorMax({1.0f, 0.0f});
    // Once the anchors span the window's width, the size's x is an addition to that width, so the
    // 1080 given by Place has to become 0. The vertical anchors coincide, so 320 is still the
    // height.
    Rect(view)->SetSizeDelta({0.0f, 320.0f});
    Panel(view, kPanel, false, true);
    GameObject* content = Ui("Skins Content", view->transform());
    Rect(content)->Place({0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* strip = view->AddComponent<LevelScroller>();
    strip->content = Rect(content);
    strip->viewport = Rect(view);
    strip->interButtonX = kInterButtonX;
    // Card 0 lies at x = -300 and is centred when the content is at +300; the extra 70 lets the
    // strip be pulled a little past it.
    strip->clampMaxX = kInterButtonX + 70.0f;
    // The last card is centred at -300 * (size - 2), again with 70 to spare: five skins give -900
    // - 70 = -970. The size is cast to int before the subtraction because an unsigned size below 2
    // would wrap round; the max then holds the term at 0.
    strip->clampMinX =
        -kInterButtonX * static_cast<float>(std::max<int>(0, static_cast<int>(presets.size()) - 2)) - 70.0f;
    auto* scroll = view->AddComponent<ScrollScript>();
    scroll->scroller = strip;
    for (size_t i = 0; i < presets.size(); ++i)
        BuildCard(content->transform(), presets[i], static_cast<int>(i), *scroll);
    shop.scrollScript = scroll;
    shop.buttonsParent = content;
}

void BuildInterface(Engine& e, ShopManager& shop, const std::vector<SkinPreset>& presets) {
    auto* events = e.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    shop.eventSystem = events;
    Transform* canvas = MakeCanvas("Shop Canvas", 0);

    GameObject* title = Ui("Title", canvas);
    Rect(title)->Place({0.5f, 1.0f}, {0.0f, -100.0f}, {700.0f, 120.0f});
    Label(title->transform(), "Text", Localization::Get("Shop.Title"), 96.0f);

    GameObject* name = Ui("Skin Name", canvas);
    Rect(name)->Place({0.5f, 0.0f}, {0.0f, 880.0f}, {620.0f, 110.0f});
    Panel(name, kPanel, true);
    shop.skinNameText = Label(name->transform(), "Text", "", 84.0f, kGold);
    Animate(name, PopClip());
    // Fetched only after Animate, which is relied on to have given the panel its ClipPlayer.
    shop.skinNameAnimation = name->GetComponent<ClipPlayer>();

    // This hint, the tomorrow hint and the select button share the spot at height 720. All three
    // start inactive, and showing two at once would make them overlap.
    GameObject* atLevel = Ui("Open At Level", canvas);
    Rect(atLevel)->Place({0.5f, 0.0f}, {0.0f, 720.0f}, {640.0f, 130.0f});
    Panel(atLevel, kPanel, true);
    shop.unlockAtLevelText = Label(atLevel->transform(), "Text", "", 60.0f);
    atLevel->SetActive(false);
    shop.unlockAtLevel = atLevel;

    GameObject* tomorrow = Ui("Unlock Tomorrow", canvas);
    Rect(tomorrow)->Place({0.5f, 0.0f}, {0.0f, 720.0f}, {640.0f, 130.0f});
    Panel(tomorrow, kPanel, true);
    Label(tomorrow->transform(), "Text", Localization::Get("Shop.Tomorrow"), 60.0f);
    tomorrow->SetActive(false);
    shop.unlockTomorrow = tomorrow;

    // The button listeners capture a handle instead of a raw pointer and look it up on each click,
    // so a click after the shop is gone does nothing.
    Handle<ShopManager> self(&shop);
    GameObject* select = Ui("Select Button", canvas);
    MakeButton(select, {0.5f, 0.0f}, {0.0f, 720.0f}, {520.0f, 150.0f}, kGreen,
               Localization::Get("Shop.Select"), 72.0f)
        ->AddListener([self] {
            if (ShopManager* s = self.Get()) s->SaveSkin();
        });
    Animate(select, PulseClip());
    select->SetActive(false);
    shop.selectButton = select;

    BuildCarousel(canvas, presets, shop);

    GameObject* play = Ui("Play Button", canvas);
    MakeButton(play, {0.5f, 0.0f}, {0.0f, 150.0f}, {600.0f, 160.0f}, kOrange, Localization::Get("Shop.Play"),
               84.0f)
        ->AddListener([self] {
            if (ShopManager* s = self.Get()) s->LoadNextScene();
        });

    GameObject* banner = Ui("New Skin", canvas);
    Rect(banner)->Place({0.5f, 1.0f}, {0.0f, -300.0f}, {760.0f, 150.0f});
    Panel(banner, kGold, true);
    Label(banner->transform(), "Text", Localization::Get("Shop.NewSkin"), 84.0f, {0.35f, 0.18f, 0.02f, 1.0f});
    // The player is added by hand here so that automatic play can be switched off; the shop keeps
    // it to start the pop itself.
    auto* pop = banner->AddComponent<ClipPlayer>();
    pop->playAutomatically = false;
    pop->AddClip(PopClip());
    banner->SetActive(false);
    shop.newSkinAnimation = pop;
}

}  // namespace

// The presets and the player's material must be ready in `skins` before this call, since the cards
// and the preview are built from them here.
void ShopSceneBuilder::Build(SkinManager& skins) {
    Engine& e = Engine::Get();
    // First, so its set-up runs before the buttons'.
    auto* shop = e.CreateGameObject("Shop Manager")->AddComponent<ShopManager>();
    // Pairs the name of each boss's skin with that boss's level index, taken from the progression
    // data.
    for (const LevelsToChange& boss : ContentLibrary::Progression().bosses)
        shop->bossSkins.push_back({boss.skinNameToUnlock, boss.levelIndex});
    BuildStage(e);
    BuildPreview(e, skins, *shop);
    BuildInterface(e, *shop, skins.skinsPresets);
}

}  // namespace holdrun
