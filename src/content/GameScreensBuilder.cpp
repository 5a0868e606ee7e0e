/*
 * Builds the screens of the game scene as trees of UI objects and stores their widgets in the
 * screen components, the game manager and the GameScreensView. The start, in-game, win and lose
 * screens hang from the canvas; settings, pause and the developer card hang from the overlay.
 * Screen roots stay active and the panels inside them are what gets shown or hidden. Order counts:
 * the developer card looks up a component the start screen adds, and the in-game screen copies
 * widgets from the upgrade manager, which must have built its panel before Build runs.
 */
#include "content/GameScreensBuilder.h"

#include <string>

#include "content/ConfettiView.h"
#include "content/GameScreensView.h"
#include "content/LevelMapBuilder.h"
#include "content/ProceduralTextures.h"
#include "content/UiPieces.h"
#include "content/UiSlide.h"
#include "economy/UpgradeManager.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "ui/GameScreen.h"
#include "ui/LevelLostScreen.h"
#include "ui/LevelPassedScreen.h"
#include "ui/MainSceneScreen.h"
#include "ui/PauseScreen.h"
#include "ui/SettingsScreen.h"
#include "ui/StartMenuScreen.h"
#include "ui/UIEventHandler.h"
#include "ui/UIManager.h"

namespace holdrun {
namespace {

using namespace ui;

// Anchors are fractions of the parent with y pointing up, so a negative y offset from kTop or
// kTopLeft moves down into the screen.
constexpr glm::vec2 kCenter{0.5f, 0.5f};
constexpr glm::vec2 kTop{0.5f, 1.0f};
constexpr glm::vec2 kTopLeft{0.0f, 1.0f};
constexpr int kFlakes = 72;

// Looks the key up while the screen is being built; the label receives the resulting text, not the
// key.
std::string_view T(const char* key) {
    return Localization::Get(key);
}

// A screen's root: stretched over the canvas, always active, so the screen registers and wires
// itself while its panel waits hidden.
GameObject* ScreenRoot(const char* name, Transform* canvas) {
    GameObject* go = Ui(name, canvas);
    Rect(go)->Stretch();
    return go;
}

// The same steps as ScreenRoot, without its promise to stay active: many callers switch the result
// off.
GameObject* Stretched(const char* name, Transform* parent) {
    GameObject* go = Ui(name, parent);
    Rect(go)->Stretch();
    return go;
}

// The position counts from the parent's centre, so a button inside a card is placed from the
// card's middle and not the screen's.
Button* PulsingButton(GameObject* go, const glm::vec2& pos, const glm::vec2& size, const glm::vec4& color,
                      std::string_view label, float labelSize) {
    Button* b = MakeButton(go, kCenter, pos, size, color, label, labelSize);
    Animate(go, PulseClip());
    return b;
}

// A panel that slides up into place each time it is shown.
void SlideIn(GameObject* go) {
    go->AddComponent<UiSlide>();
    Animate(go, SlideInClip());
}

// One star shape serves both the dark slots and the lit stars; the colour alone tells them apart.
GameObject* StarImage(Transform* parent, const char* name, const glm::vec2& pos, float size,
                      const glm::vec4& color) {
    GameObject* star = Ui(name, parent);
    Rect(star)->Place(kCenter, pos, {size, size});
    Panel(star, color, false)->texture = ProceduralTextures::Star();
    return star;
}

// Shared by both win layouts and the lit stars, so an earned star lands exactly on its slot. The
// middle one is 35 higher and 40 larger than its neighbours.
constexpr glm::vec2 kStarPos[3] = {{-210.0f, 250.0f}, {0.0f, 285.0f}, {210.0f, 250.0f}};
constexpr float kStarSize[3] = {170.0f, 210.0f, 170.0f};

// ---------------------------------------------------------------- start and in-game

// ---------------------------------------------------------------- developer settings

// Behind a five-second press of the start screen's settings button: level steps, the colour
// scheme's switch and the beta cohort the press has joined. For the team, so not translated.
void BuildDevSettings(GameManager& gm, Transform* canvas, Transform* overlay) {
    // Needs BuildStartScreen to have run. The `true` includes inactive objects in the search; when
    // no MainSceneScreen is found the manager's field is left as it was.
    if (const auto* main = canvas->gameObject()->GetComponentInChildren<MainSceneScreen>(true))
        gm.devSettingsButton = main->SettingsButton;
    GameObject* root = Stretched("AB Settings", overlay);
    Panel(root, kDim, false, true);
    GameObject* card = Ui("Card", root->transform());
    Rect(card)->Place(kCenter, {0.0f, 0.0f}, {760.0f, 900.0f});
    Panel(card, kCard, true, true);
    GameObject* title = Ui("Title", card->transform());
    Rect(title)->Place(kTop, {0.0f, -90.0f}, {700.0f, 120.0f});
    Label(title->transform(), "Text", "Developer", 80.0f);
    // A handle instead of the reference, so that a press after the manager is gone does nothing.
    Handle<GameManager> h(&gm);
    const auto row = [&](const char* name, float y, const glm::vec4& color, const char* label, auto action) {
        Button* b = MakeButton(Ui(name, card->transform()), kCenter, {0.0f, y}, {560.0f, 120.0f}, color,
                               label, 56.0f);
        // The handle and the action are captured by value because both are locals here, while the
        // listener lives on with the button.
        b->AddListener([h, action] {
            if (GameManager* g = h.Get()) action(*g);
        });
    };
    // The first three rows are 140 apart and 120 tall, leaving gaps of 20; Close sits further
    // down, apart from the actions that change something.
    row("Next Level Button", 190.0f, kBlue, "Level +1", [](GameManager& g) { g.NextLevelButton(); });
    row("Previous Level Button", 50.0f, kBlue, "Level -1", [](GameManager& g) { g.PreviousLevelButton(); });
    row("Colour Scheme Button", -90.0f, kOrange, "Colour scheme",
        [](GameManager& g) { g.ChangeSettingOnButton(); });
    row("Close Button", -300.0f, kGrey, "Close", [](GameManager& g) { g.SwitchSettingsOFF(); });
    // Built hidden; the manager reaches the card through ABSettingsGO.
    root->SetActive(false);
    gm.ABSettingsGO = root;
}

void BuildStartScreen(GameScreensView& view, Transform* canvas, Transform* overlay) {
    GameObject* root = ScreenRoot("Start Screen", canvas);
    auto* start = root->AddComponent<StartMenuScreen>();
    GameObject* panel = Stretched("Panel", root->transform());
    start->panel = panel;
    view.startLevelText = Pill(panel->transform(), "Level", kTop, {0.0f, -40.0f}, {380.0f, 96.0f}, false);

    // A second screen component on the same root: StartMenuScreen holds the panel, this one the
    // settings button inside it.
    auto* main = root->AddComponent<MainSceneScreen>();
    GameObject* settings = Ui("Settings Button", panel->transform());
    main->SettingsButton =
        MakeButton(settings, kTopLeft, {30.0f, -40.0f}, {120.0f, 110.0f}, kPanel, "", 10.0f);
    // Three bars: the menu sign, which needs no glyph of any font.
    for (int i = 0; i < 3; ++i) {
        GameObject* bar = Ui("Bar", settings->transform());
        // The bars' centres are at 24, 0 and -24, and with a height of 10 each that leaves gaps of
        // 14.
        Rect(bar)->Place(kCenter, {0.0f, 24.0f - 24.0f * static_cast<float>(i)}, {64.0f, 10.0f});
        Panel(bar, glm::vec4(1.0f), false);
    }
    LevelMapBuilder::Build(panel->transform(), overlay);
}

void BuildInGameScreen(GameManager& gm, GameScreensView& view, Transform* canvas) {
    GameObject* root = ScreenRoot("In Game Screen", canvas);
    auto* screen = root->AddComponent<GameScreen>();
    // The upgrade panel is built with the upgrade manager; the screen wires its buttons.
    if (const UpgradeManager* u = gm.upgradeManager.Get()) {
        // Copies references, not widgets: the manager and the screen then point at the same
        // buttons and texts. Without an upgrade manager these fields keep their initial values.
        screen->speedUpgradeButton = u->speedUpgradeButton;
        screen->speedCostText = u->speedCostText;
        screen->speedValueText = u->speedValueText;
        screen->speedGemsParent = u->speedGemsParent;
        screen->speedAdsParent = u->speedAdsParent;
        screen->speedMaxedParent = u->speedMaxedParent;
        screen->reviveTimeUpgradeButton = u->reviveTimeUpgradeButton;
        screen->reviveCostText = u->reviveCostText;
        screen->reviveValueText = u->reviveValueText;
        screen->reviveGemsParent = u->reviveGemsParent;
        screen->reviveAdsParent = u->reviveAdsParent;
        screen->reviveMaxedParent = u->reviveMaxedParent;
    }
    GameObject* hud = Stretched("Panel", root->transform());
    // Hides the level, gems, progress bar and the two buttons together, as they are all children
    // of this panel.
    hud->SetActive(false);
    screen->panel = hud;
    view.levelText = Pill(hud->transform(), "Level", kTop, {0.0f, -40.0f}, {380.0f, 96.0f}, false);
    view.gemText = Pill(hud->transform(), "Gems", {1.0f, 1.0f}, {-30.0f, -40.0f}, {300.0f, 96.0f}, true);
    GameObject* bar = Ui("Progress Bar", hud->transform());
    Rect(bar)->Place(kTop, {0.0f, -160.0f}, {600.0f, 26.0f});
    Panel(bar, kPanel, true);
    GameObject* fill = Ui("Fill", bar->transform());
    Rect(fill)->Stretch(4.0f);
    Image* img = Panel(fill, kGreen, false);
    // Progress is shown by the drawn share of the image, from 0 for empty to 1 for full, so the
    // object keeps its size.
    img->filled = true;
    img->fillAmount = 0.0f;
    view.progressFill = img;
    screen->RestartButton = MakeButton(Ui("Restart Button", hud->transform()), kTopLeft, {30.0f, -40.0f},
                                       {240.0f, 96.0f}, kBlue, T("Game.Restart"), 44.0f);
    GameObject* home = Ui("Home Button", hud->transform());
    // 110 below Restart with a height of 96, so 14 remains between the two.
    screen->HomeButton =
        MakeButton(home, kTopLeft, {30.0f, -150.0f}, {240.0f, 96.0f}, kGrey, T("Game.Home"), 44.0f);
    // A child of the root and not of the panel, so it stays active while the panel is hidden.
    GameObject* trigger = Stretched("Start Game Trigger", root->transform());
    screen->startGameTrigger = trigger;
    GameObject* camera = Ui("Canvas Camera", root->transform());
    screen->canvasCamera = camera;
}

// ---------------------------------------------------------------- win

// One layout of the win screen. The first stacks its buttons down the middle; the second sets the
// multiplier and next side by side on a card at the bottom, nearer the thumb.
// Answers the layout's level title.
Text* BuildWinLayout(LevelPassedScreen::Widgets& w, Transform* root, const char* name, bool second,
                     Handle<Image>* background) {
    GameObject* panel = Stretched(name, root);
    panel->SetActive(false);
    // The slide is on the whole panel, so the dim background moves in with the rest.
    SlideIn(panel);
    w.cameraPanel = panel;
    Image* dim = Panel(Stretched("Background", panel->transform()), kDim, false);
    // The screen has a single background field, and it takes the first layout's; the second layout
    // passes null.
    if (background) *background = dim;
    // Created ahead of the buttons so that they lie above it as later siblings and get their own
    // taps; this one takes the taps that fall beside them.
    GameObject* tap = Stretched("Screen Panel Button", panel->transform());
    Panel(tap, kClear, false, true);
    w.ScreenPanelButton = tap->AddComponent<Button>();
    // Full size while pressed, so the area that takes taps does not shrink under the finger.
    w.ScreenPanelButton->pressedScale = 1.0f;
    w.canvasCamera = Ui("Canvas Camera", panel->transform());

    GameObject* title = Ui("Level", panel->transform());
    Rect(title)->Place(kCenter, {0.0f, 640.0f}, {900.0f, 130.0f});
    Text* level = Label(title->transform(), "Text", "", 90.0f);
    GameObject* banner = Ui("Banner", panel->transform());
    Rect(banner)->Place(kCenter, {0.0f, 480.0f}, {900.0f, 170.0f});
    Label(banner->transform(), "Text", T("Game.Win"), 140.0f, kGold);
    // Dark, see-through places for the stars, which remain visible where a star was not earned.
    for (int i = 0; i < 3; ++i)
        StarImage(panel->transform(), "Star Slot", kStarPos[i], kStarSize[i],
                  glm::vec4(0.0f, 0.0f, 0.0f, 0.35f));

    GameObject* earnings = Ui("Earnings", panel->transform());
    Rect(earnings)->Place(kCenter, {0.0f, second ? 60.0f : 70.0f}, {420.0f, 130.0f});
    Panel(earnings, kPanel, true);
    w.EarningsPanelGO = earnings;
    GameObject* gem = Ui("Gem Icon", earnings->transform());
    Rect(gem)->Place({0.0f, 0.5f}, {24.0f, 0.0f}, {90.0f, 90.0f});
    Panel(gem, glm::vec4(1.0f), false)->texture = ProceduralTextures::Gem();
    Text* earned = Label(earnings->transform(), "Text", "", 76.0f);
    // Moved 50 to the right to make room for the gem icon at the left edge.
    Rect(earned->gameObject())->SetAnchoredPosition({50.0f, 0.0f});
    w.EarnedGemsText = earned;

    Transform* buttons = panel->transform();
    // Positions for the first layout, counted from the panel's centre. The second layout replaces
    // them with positions counted from its card's centre, so the two sets cannot be compared
    // directly.
    glm::vec2 multPos{0.0f, -130.0f}, multSize{520.0f, 150.0f};
    glm::vec2 nextPos{0.0f, -360.0f}, nextSize{600.0f, 180.0f};
    glm::vec2 restartPos{0.0f, -580.0f};
    if (second) {
        GameObject* card = Ui("Card", panel->transform());
        Rect(card)->Place(kCenter, {0.0f, -400.0f}, {980.0f, 520.0f});
        Panel(card, kCard, true);
        buttons = card->transform();
        // The card's centre is at -400, so a button at 90 sits at -310 on the panel. The buttons
        // cover -450 to -20 and 20 to 450 across, which leaves 40 between them and 40 to each edge
        // of the 980-wide card.
        multPos = {-235.0f, 90.0f};
        multSize = {430.0f, 170.0f};
        nextPos = {235.0f, 90.0f};
        nextSize = {430.0f, 170.0f};
        restartPos = {0.0f, -140.0f};
    }
    GameObject* mult = Ui("Double Earnings Button", buttons);
    // Has no label of its own; the text made next is kept in the widgets so that the multiplier
    // shown can change.
    w.DoubleEarningsButton = PulsingButton(mult, multPos, multSize, kOrange, "", 10.0f);
    w.DoubleEarningsText = Label(mult->transform(), "Multiplier", "X2", 84.0f);
    w.NextButton =
        PulsingButton(Ui("Next Button", buttons), nextPos, nextSize, kGreen, T("Game.Next"), 90.0f);
    // Has the same place and size as Next, so the two cover each other if both are active.
    w.ShopButton =
        PulsingButton(Ui("Shop Button", buttons), nextPos, nextSize, kOrange, T("Game.Shop"), 90.0f);
    w.RestartButton = MakeButton(Ui("Restart Button", buttons), kCenter, restartPos, {420.0f, 120.0f}, kBlue,
                                 T("Game.Restart"), 60.0f);
    // One home button on each side of Restart, 370 from its centre, which leaves 50 between
    // neighbours. On the card their outer edges reach 480 of the 490 available.
    w.HomeButton_Left =
        MakeButton(Ui("Home Button Left", buttons), kCenter, restartPos + glm::vec2(-370.0f, 0.0f),
                   {220.0f, 120.0f}, kGrey, T("Game.Home"), 50.0f);
    w.HomeButton_Right =
        MakeButton(Ui("Home Button Right", buttons), kCenter, restartPos + glm::vec2(370.0f, 0.0f),
                   {220.0f, 120.0f}, kGrey, T("Game.Home"), 50.0f);
    return level;
}

void BuildWinScreen(GameManager& gm, GameScreensView& view, Transform* canvas) {
    GameObject* root = ScreenRoot("Win Screen", canvas);
    auto* screen = root->AddComponent<LevelPassedScreen>();
    // Index 0 is the stacked layout and index 1 the side-by-side one; each title goes into the
    // view at its layout's index.
    view.winLevelTexts[0] =
        BuildWinLayout(screen->widgets, root->transform(), "Camera Panel", false, &screen->background);
    view.winLevelTexts[1] =
        BuildWinLayout(screen->AB_widgets, root->transform(), "AB_Camera Panel", true, nullptr);

    // The lit stars belong to both layouts; each shows only once it is earned.
    GameObject* lit = Stretched("Stars", root->transform());
    // The stars hang beside the layouts, not inside them, so hiding or sliding a layout does not
    // affect them. Built after both, they are drawn above the dark slots.
    for (int i = 0; i < 3; ++i) {
        GameObject* star = StarImage(lit->transform(), "Star", kStarPos[i], kStarSize[i], kGold);
        Animate(star, PopClip());
        star->SetActive(false);
        view.stars[static_cast<size_t>(i)] = star;
    }

    GameObject* confetti = Stretched("Confetti", root->transform());
    confetti->SetActive(false);
    auto* flakes = confetti->AddComponent<ConfettiView>();
    // The index below is taken modulo 6, so the divisor has to change with the number of colours.
    // With 72 flakes each colour gets 12.
    constexpr glm::vec4 kColors[] = {kGold, kGreen, kOrange, kBlue, kRed, {0.8f, 0.45f, 0.95f, 1.0f}};
    for (int i = 0; i < kFlakes; ++i) {
        GameObject* flake = Ui("Flake", confetti->transform());
        // Widths cycle through 22, 28 and 34, and as 3 divides 6 each colour keeps one width. The
        // flakes are parked 2000 above the centre.
        Rect(flake)->Place(kCenter, {0.0f, 2000.0f}, {22.0f + static_cast<float>(i % 3) * 6.0f, 34.0f});
        Panel(flake, kColors[i % 6], false);
        flakes->flakes.emplace_back(flake->GetComponent<RectTransform>());
    }
    // The manager gets the inactive parent, so one switch brings out the whole set of flakes.
    gm.confettiPS = confetti;
}

// ---------------------------------------------------------------- loss

void BuildLoseScreen(GameScreensView& view, Transform* canvas) {
    GameObject* root = ScreenRoot("Lose Screen", canvas);
    auto* screen = root->AddComponent<LevelLostScreen>();
    GameObject* panel = Stretched("Panel", root->transform());
    panel->SetActive(false);
    screen->panel = panel;
    // The dim image takes taps over the whole screen, which gives the event trigger on the same
    // object its area.
    Panel(panel, kDim, false, true);
    screen->RestartPanel = panel->AddComponent<EventTrigger>();
    // The slide is on this child, so the dim area stays still while the banner and buttons move
    // in.
    GameObject* content = Stretched("Content", panel->transform());
    SlideIn(content);

    GameObject* banner = Ui("Banner", content->transform());
    Rect(banner)->Place(kCenter, {0.0f, 440.0f}, {900.0f, 170.0f});
    Label(banner->transform(), "Text", T("Game.Lose"), 130.0f, glm::vec4(1.0f, 0.55f, 0.5f, 1.0f));
    GameObject* place = Ui("Place", content->transform());
    Rect(place)->Place(kCenter, {0.0f, 220.0f}, {640.0f, 180.0f});
    Panel(place, kPanel, true);
    // Left empty here; the view keeps the reference so the place can be written in.
    view.placeText = Label(place->transform(), "Text", "", 110.0f);
    Animate(place, PopClip());

    GameObject* tryAgain = Ui("Try Again", content->transform());
    Rect(tryAgain)->Place(kCenter, {0.0f, -80.0f}, {900.0f, 100.0f});
    Label(tryAgain->transform(), "Text", T("Game.TryAgain"), 64.0f);
    screen->TryAgainText = tryAgain;

    // Groups Restart and Home under one object, so they can be shown or hidden together, apart
    // from the "try again" line.
    GameObject* buttons = Stretched("Button Panel", content->transform());
    screen->ButtonPanel = buttons;
    screen->RestartButton = PulsingButton(Ui("Restart Button", buttons->transform()), {0.0f, -320.0f},
                                          {600.0f, 180.0f}, kOrange, T("Game.Restart"), 90.0f);
    screen->HomeButton = MakeButton(Ui("Home Button", buttons->transform()), kCenter, {0.0f, -540.0f},
                                    {300.0f, 120.0f}, kGrey, T("Game.Home"), 56.0f);
}

// ---------------------------------------------------------------- settings and pause

// A row of the settings card: its name on the left and a switch on the right, whose "on" face
// is the icon the screen shows and hides.
GameObject* SwitchRow(Transform* card, const char* name, std::string_view label, float y,
                      Handle<Button>& button, Handle<GameObject>& icon) {
    // The button itself is the grey "off" face, and a green "on" face covers it as a child.
    // Showing `icon` therefore reads as on, and hiding it uncovers "off". Both handles are filled
    // for the caller.
    GameObject* row = Ui(name, card);
    Rect(row)->Place(kCenter, {0.0f, y}, {700.0f, 130.0f});
    Text* text = Label(row->transform(), "Name", label, 64.0f);
    text->alignment = ETextAnchor::MiddleLeft;
    GameObject* sw = Ui("Switch", row->transform());
    button = MakeButton(sw, {1.0f, 0.5f}, {0.0f, 0.0f}, {220.0f, 110.0f}, kGrey, T("Game.Off"), 52.0f);
    GameObject* on = Ui("On", sw->transform());
    Rect(on)->Stretch();
    Panel(on, kGreen, true);
    Label(on->transform(), "Label", T("Game.On"), 52.0f);
    icon = on;
    // The caller keeps the vibration row, so that row can be addressed as a whole, and ignores the
    // sound row.
    return row;
}

void BuildSettingsScreen(Transform* overlay) {
    GameObject* root = ScreenRoot("Settings Screen", overlay);
    auto* screen = root->AddComponent<SettingsScreen>();
    GameObject* around = Stretched("Panel Trigger", root->transform());
    GameObject* panel = Stretched("Panel", root->transform());
    panel->SetActive(false);
    screen->panel = panel;
    // The dim area around the card closes it; it lives in the panel so it hides with it.
    around->transform()->SetParent(panel->transform(), false);
    Panel(around, kDim, false, true);
    screen->PanelTrigger = around->AddComponent<EventTrigger>();

    // Must come after the dim area has moved into the panel: as a later sibling the card lies
    // above it. In the other order the dim area would cover the card and take its taps.
    GameObject* card = Ui("Card", panel->transform());
    Rect(card)->Place(kCenter, {0.0f, 0.0f}, {860.0f, 900.0f});
    Panel(card, kCard, true, true);  // a tap on the card is not a tap around it
    SlideIn(card);
    GameObject* title = Ui("Title", card->transform());
    Rect(title)->Place(kTop, {0.0f, -100.0f}, {800.0f, 130.0f});
    Label(title->transform(), "Text", T("Game.Settings"), 90.0f);
    // The two switch rows are 150 apart and 130 tall, so 20 remains between them.
    screen->VibroRow = SwitchRow(card->transform(), "Vibration", T("Game.Vibration"), 170.0f,
                                 screen->VibroButton, screen->VibroIcon);
    SwitchRow(card->transform(), "Sound", T("Game.Sound"), 20.0f, screen->SoundButton, screen->SoundIcon);
    screen->GDPRButton = MakeButton(Ui("Privacy Button", card->transform()), kCenter, {0.0f, -150.0f},
                                    {520.0f, 120.0f}, kBlue, T("Game.Privacy"), 56.0f);
    screen->CloseButton = MakeButton(Ui("Close Button", card->transform()), kCenter, {0.0f, -330.0f},
                                     {420.0f, 130.0f}, kGreen, T("Game.Close"), 64.0f);
}

void BuildPauseScreen(Transform* overlay) {
    GameObject* root = ScreenRoot("Pause Screen", overlay);
    auto* screen = root->AddComponent<PauseScreen>();
    GameObject* panel = Stretched("Panel", root->transform());
    panel->SetActive(false);
    screen->panel = panel;
    Panel(panel, kDim, false, true);  // the race beneath takes no tap while paused
    // No slide here, unlike the settings card: this one appears in place.
    GameObject* card = Ui("Card", panel->transform());
    Rect(card)->Place(kCenter, {0.0f, 0.0f}, {760.0f, 820.0f});
    Panel(card, kCard, true, true);
    GameObject* title = Ui("Title", card->transform());
    Rect(title)->Place(kTop, {0.0f, -110.0f}, {700.0f, 140.0f});
    Label(title->transform(), "Text", T("Game.Paused"), 100.0f);
    // The three buttons leave gaps of 45 and 30, and Quit ends at -375, which is 35 above the
    // card's lower edge at -410.
    screen->ResumeButton = MakeButton(Ui("Resume Button", card->transform()), kCenter, {0.0f, 40.0f},
                                      {560.0f, 160.0f}, kGreen, T("Game.Resume"), 80.0f);
    screen->SettingsButton = MakeButton(Ui("Settings Button", card->transform()), kCenter, {0.0f, -150.0f},
                                        {560.0f, 130.0f}, kBlue, T("Game.Settings"), 64.0f);
    screen->QuitButton = MakeButton(Ui("Quit Button", card->transform()), kCenter, {0.0f, -310.0f},
                                    {560.0f, 130.0f}, kRed, T("Game.Quit"), 64.0f);
}

}  // namespace

void GameScreensBuilder::Build(GameManager& gm, GameScreensView& view, Transform* canvas,
                               Transform* overlay) {
    // Made ahead of the screens, because their roots are active from the start and register
    // themselves.
    GameObject* registry = Engine::Get().CreateGameObject("UI Manager");
    registry->AddComponent<UIManager>();
    registry->AddComponent<UIEventHandler>();
    BuildStartScreen(view, canvas, overlay);
    BuildInGameScreen(gm, view, canvas);
    BuildWinScreen(gm, view, canvas);
    BuildLoseScreen(view, canvas);
    BuildSettingsScreen(overlay);
    BuildPauseScreen(overlay);
    // Last, since it needs the settings button that the start screen has made by now.
    BuildDevSettings(gm, canvas, overlay);
}

}  // namespace holdrun
