/*
 * Assembles the level map as a tree of nodes and wires it to its menu component. Build makes the
 * strip first, because the scroller and the menu both need its rectangle and that of the card from
 * BuildCard. It then fills the menu's picture lists, adds the shop button, and hands over the
 * cloud player that BuildClouds returns. Apart from the shop button's listener, nothing here
 * reacts to play; the components made here carry the behaviour from then on.
 */
#include "content/LevelMapBuilder.h"

#include "content/ContentLibrary.h"
#include "content/LevelMapPictures.h"
#include "content/ProceduralTextures.h"
#include "content/UiPieces.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/LevelButtonScript.h"
#include "ui/LevelScroller.h"
#include "ui/MainMenuManager.h"

namespace holdrun {
namespace {

using namespace ui;

constexpr glm::vec2 kCenter{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kBottom{0.5f, 0.0f};
constexpr glm::vec2 kCardSize{200.0f, 236.0f};
constexpr glm::vec2 kPictureSize{178.0f, 146.0f};
// Distance from one card's centre to the next: with cards 200 wide, it leaves a gap of 32.
constexpr float kCardSpacing = 232.0f;
constexpr glm::vec4 kInk{0.16f, 0.18f, 0.26f, 1.0f};

// The texture may be null, as it is for the level picture of the template card, so the Image can
// exist before its picture is chosen.
Image* Picture(GameObject* go, const std::shared_ptr<Texture2D>& texture, const glm::vec4& color) {
    Image* img = Panel(go, color, false);
    img->texture = texture;
    return img;
}

GameObject* Placed(const char* name, Transform* parent, const glm::vec2& anchor, const glm::vec2& pos,
                   const glm::vec2& size) {
    GameObject* go = Ui(name, parent);
    Rect(go)->Place(anchor, pos, size);
    return go;
}

// Links the script to the button on the same node. A card gets two such pairs, one on the button
// over the whole card and one on the free-try button.
LevelButtonScript* CardButton(GameObject* go, Button* button) {
    auto* script = go->AddComponent<LevelButtonScript>();
    script->thisButton = button;
    return script;
}

// The polaroid of level 1, with every child the menu dresses on it and its copies.
GameObject* BuildCard(Transform* strip) {
    GameObject* card = Placed("Level Card_1", strip, kCenter, {0.0f, 0.0f}, kCardSize);
    GameObject* back = Ui("Back", card->transform());
    Rect(back)->Stretch();
    Image* backImage = Panel(back, glm::vec4(1.0f), true);

    GameObject* mask = Placed("Main Image Mask", card->transform(), kTop, {0.0f, -11.0f}, kPictureSize);
    GameObject* maskBack = Ui("Mask Back", mask->transform());
    Rect(maskBack)->Stretch();
    Panel(maskBack, kInk, false);
    GameObject* picture = Ui("Main Image Level 1", mask->transform());
    Rect(picture)->Stretch();
    Picture(picture, nullptr, glm::vec4(1.0f));

    // The veil over a locked card's picture.
    GameObject* veil = Placed("LevelBack", card->transform(), kTop, {0.0f, -11.0f}, kPictureSize);
    // Only the Image is disabled here and on the lock, so both nodes stay active. The boss staff
    // and the free-try button are instead deactivated as whole nodes, children included. Code that
    // reveals them has to use the matching switch.
    Panel(veil, glm::vec4(1.0f, 1.0f, 1.0f, 0.82f), false)->SetEnabled(false);
    GameObject* lock = Placed("Lock", card->transform(), kTop, {0.0f, -48.0f}, {72.0f, 72.0f});
    Picture(lock, LevelMapPictures::Lock(), kInk)->SetEnabled(false);

    GameObject* number = Placed("Number", card->transform(), kBottom, {0.0f, 34.0f}, {180.0f, 50.0f});
    auto* text = number->AddComponent<Text>();
    text->text = "1";
    text->fontSize = 46.0f;
    text->color = kInk;
    GameObject* stars = Placed("Stars", card->transform(), kBottom, {0.0f, 2.0f}, {150.0f, 34.0f});
    // Offsets come out as -46, 0 and 46. Stars 36 wide then stand 10 apart, and the row takes 128
    // of the 150 available.
    for (int i = 0; i < 3; ++i)
        Picture(Placed("Star", stars->transform(), kCenter, {-46.0f + 46.0f * static_cast<float>(i), 0.0f},
                       {36.0f, 36.0f}),
                ProceduralTextures::Star(), kGold);

    GameObject* staff = Ui("BossLevelStaff", card->transform());
    Rect(staff)->Stretch();
    GameObject* badge = Placed("Boss Badge", staff->transform(), kTop, {0.0f, 40.0f}, {84.0f, 84.0f});
    Panel(badge, glm::vec4(1.0f), true);
    Picture(Placed("Crown", badge->transform(), kCenter, {0.0f, 2.0f}, {64.0f, 64.0f}),
            LevelMapPictures::Crown(), kGold);
    GameObject* beaten = Placed("Boss Beaten", staff->transform(), kTop, {62.0f, -20.0f}, {64.0f, 64.0f});
    Panel(beaten, kGreen, true);
    Picture(Placed("Check", beaten->transform(), kCenter, {0.0f, 0.0f}, {52.0f, 52.0f}),
            LevelMapPictures::Check(), glm::vec4(1.0f));
    staff->SetActive(false);

    GameObject* buttonGo = Ui("Button", card->transform());
    Rect(buttonGo)->Stretch();
    Panel(buttonGo, kClear, false, true);
    auto* button = buttonGo->AddComponent<Button>();
    // The button's own panel is clear, so the card's visible back serves as its target graphic
    // instead.
    button->targetGraphic = backImage;
    CardButton(buttonGo, button);

    GameObject* freeTry = Placed("Try For Free", card->transform(), kBottom, {0.0f, 8.0f}, {176.0f, 70.0f});
    Panel(freeTry, kGreen, true, true);
    Picture(Placed("Video", freeTry->transform(), {0.0f, 0.5f}, {8.0f, 0.0f}, {44.0f, 44.0f}),
            LevelMapPictures::Video(), glm::vec4(1.0f));
    GameObject* label = Placed("Label", freeTry->transform(), kCenter, {20.0f, 0.0f}, {120.0f, 60.0f});
    auto* labelText = label->AddComponent<Text>();
    labelText->text = std::string(Localization::Get("Game.Free"));
    labelText->fontSize = 40.0f;
    CardButton(freeTry, freeTry->AddComponent<Button>());
    Animate(freeTry, PulseClip());
    freeTry->SetActive(false);
    return card;
}

// Two banks of cloud that meet in the middle of the screen.
ClipPlayer* BuildClouds(Transform* overlay) {
    GameObject* clouds = Ui("Clouds", overlay);
    Rect(clouds)->Stretch();
    auto clip = std::make_shared<AnimationClip>("CloudClose");
    // The curve takes the vertical scale from 0 at time 0 to 1 at time 0.9. Both banks share it,
    // so they arrive together.
    const AnimationCurve close({{0.0f, 0.0f, 0.0f, 0.0f}, {0.9f, 1.0f, 0.0f, 0.0f}});
    for (const auto& [name, anchor] : {std::pair{"Top Cloud", kTop}, std::pair{"Bottom Cloud", kBottom}}) {
        GameObject* bank = Ui(name, clouds->transform());
        RectTransform* rect = Rect(bank);
        // Each bank is anchored to its own half of the screen and pivots on the outer edge.
        // Scaling its height therefore makes it grow from that edge towards the middle; a central
        // pivot would make it swell in place. The extra 40 units of height let the banks overlap
        // where they meet.
        rect->SetAnchorMin({0.0f, anchor.y == 1.0f ? 0.5f : 0.0f});
        rect->SetAnchorMax({1.0f, anchor.y == 1.0f ? 1.0f : 0.5f});
        rect->SetPivot(anchor);
        rect->SetSizeDelta({0.0f, 40.0f});
        Panel(bank, glm::vec4(0.93f, 0.96f, 1.0f, 1.0f), true);
        // Starts flat, matching the curve's first key, so the clouds cover nothing until the clip
        // plays.
        bank->transform()->SetLocalScale({1.0f, 0.0f, 1.0f});
        // The node's name doubles as the curve's path. Both come from the same variable, which
        // keeps them matched if a bank is renamed.
        clip->SetCurve(name, "localScale.y", close);
    }
    auto* player = clouds->AddComponent<ClipPlayer>();
    // The clip waits for an explicit play call, and unscaled time keeps it moving even when game
    // time is slowed or stopped.
    player->playAutomatically = false;
    player->unscaledTime = true;
    player->AddClip(std::move(clip));
    return player;
}

}  // namespace

// The returned menu is a component on the map node, so the reference is good only as long as that
// node lives.
MainMenuManager& LevelMapBuilder::Build(Transform* panel, Transform* overlay) {
    GameObject* map = Placed("Level Map", panel, kTop, {0.0f, -150.0f}, {1080.0f, 250.0f});
    Panel(map, kClear, false, true);  // a press between cards drags the strip too
    // The strip has no width of its own. Card 1 sits at its centre, so positions along the strip
    // are measured from that card.
    GameObject* content = Placed("Levels Content", map->transform(), kCenter, {0.0f, 0.0f}, {0.0f, 250.0f});
    GameObject* first = BuildCard(content->transform());

    auto* scroller = map->AddComponent<LevelScroller>();
    scroller->content = Rect(content);
    scroller->viewport = Rect(map);
    auto* menu = map->AddComponent<MainMenuManager>();
    menu->scroller = scroller;
    menu->levelContentRect = Rect(content);
    menu->firstLevelRect = Rect(first);
    menu->interLevelButtonX = kCardSpacing;

    const int tracks = static_cast<int>(ContentLibrary::Tracks().size());
    // The three lists grow together, one entry per track, so a single index serves them all. A
    // position of 0 and a scale of 1 leave the picture unshifted and at its own size.
    for (int i = 0; i < tracks; ++i) {
        menu->levelSprites.push_back(LevelMapPictures::Track(i));
        menu->levelImagePoss.emplace_back(0.0f);
        menu->levelImageScales.push_back(1.0f);
    }
    // Each picture is stored beside the sprite name it was drawn from, so it can be found by that
    // name. A name used by two bosses is drawn and stored twice.
    for (const LevelsToChange& boss : ContentLibrary::Progression().bosses)
        menu->bossSprites.push_back({boss.sprite, LevelMapPictures::Boss(boss.sprite)});

    GameObject* shop = Ui("Shop Button", panel);
    Button* shopButton = MakeButton(shop, {0.0f, 1.0f}, {20.0f, -410.0f}, {150.0f, 110.0f}, kBlue,
                                    Localization::Get("Game.Shop"), 40.0f);
    Handle<MainMenuManager> owner(menu);
    // The listener holds a handle rather than the raw pointer, so a press that comes after the
    // menu is gone does nothing.
    shopButton->AddListener([owner] {
        if (MainMenuManager* m = owner.Get()) m->LoadShopScene();
    });
    menu->shopButton = shop;
    menu->cloudsAnimations = BuildClouds(overlay);
    return *menu;
}

}  // namespace holdrun
