/*
 * Dresses a level in code with its light, sea, runners, track, finish and interface, and builds
 * the enemy load screen and the loading scene. DressGameScene is the main path: it fills the scene
 * and the templates it is given, then leaves the built panels in GameManager and its upgrade
 * manager for them to show. Several steps find earlier work by object name ("Canvas", "Overlay
 * Canvas", "Directional Light"), so both the names and the order of the steps matter. Panels that
 * appear later are built whole and left inactive.
 */
#include "content/SceneDressing.h"

#include "platform/scene/Shapes.h"

#include <memory>

#include "camera/CameraScript.h"
#include "camera/CameraSetterManager.h"
#include "content/FinishStairsModels.h"
#include "content/GameScreensBuilder.h"
#include "content/GameScreensView.h"
#include "content/LoadingScreenView.h"
#include "content/LooksBuilder.h"
#include "content/ProceduralTextures.h"
#include "content/RunnerBody.h"
#include "content/RunnerDetails.h"
#include "content/RunnerInjuryParts.h"
#include "content/RunnerLookScript.h"
#include "content/SkinLooks.h"
#include "content/TrackMesh.h"
#include "content/UiPieces.h"
#include "economy/GemRainGenerator.h"
#include "economy/PersSkinScript.h"
#include "economy/SkinManager.h"
#include "economy/UpgradeManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineMesh.h"
#include "platform/core/Engine.h"
#include "platform/data/Localization.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Light.h"
#include "platform/scene/MeshFilter.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/EnemyLoadScreen.h"
#include "play/GameManager.h"
#include "play/InitialSceneScript.h"
#include "play/JumpTutorialHelper.h"
#include "runner/PersScript.h"
#include "runner/StairsScript.h"
#include "track/PlayersParentScript.h"
#include "track/StartSaverScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

// ---- palette ----
constexpr glm::vec4 kSkyTop{0.36f, 0.60f, 0.95f, 1.0f};
// Shared by the fog, the lower sky and the cameras' background, so that distant things fade into
// the same colour as what lies behind them.
constexpr glm::vec4 kHorizon{0.80f, 0.90f, 0.98f, 1.0f};
constexpr glm::vec4 kWater{0.28f, 0.70f, 0.86f, 1.0f};
constexpr glm::vec4 kFloor{0.99f, 0.80f, 0.64f, 1.0f};
constexpr glm::vec4 kSides{0.93f, 0.45f, 0.42f, 1.0f};
constexpr glm::vec4 kStart{0.62f, 0.82f, 1.0f, 1.0f};

constexpr float kWaterLevel = -3.5f;

// Makes a new material on each call, so tuning the result, as the water and the floor do, touches
// no other object.
std::shared_ptr<Material> Lit(const char* name, const glm::vec4& color,
                              std::shared_ptr<Texture2D> tex = nullptr) {
    auto m = std::make_shared<Material>("Holdrun/Lit");
    m->name = name;
    m->SetMainColor(color);
    if (tex) m->SetMainTexture(std::move(tex));
    return m;
}

// Takes half sizes: h.y = 1.9 gives a box 3.8 tall.
std::shared_ptr<Mesh> BoxMesh(const char* name, const glm::vec3& h, const glm::vec3& c = glm::vec3(0.0f),
                              const glm::vec2& uvScale = glm::vec2(1.0f)) {
    return Shapes::Box(name, h, c, uvScale);
}

GameObject* MeshObject(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> mat) {
    return Shapes::MeshObject(name, parent, std::move(mesh), std::move(mat));
}

// ---- interface pieces of the upgrade panel ----

using namespace ui;

// A child placed in its parent, drawing a label.
Text* PlacedLabel(Transform* parent, const char* name, const glm::vec2& anchor, const glm::vec2& pos,
                  const glm::vec2& size, std::string_view text, float fontSize,
                  const glm::vec4& color = glm::vec4(1.0f)) {
    // The outer object carries the placement and the label fills it with no margin, so moving the
    // text means moving the parent of what is returned.
    GameObject* go = Ui(name, parent);
    Rect(go)->Place(anchor, pos, size);
    return Label(go->transform(), "Text", text, fontSize, color, 0.0f);
}

// One upgrade button: its title, the value it gives, and three faces at its foot (the gem price,
// the watch-a-video offer, maxed), of which the upgrade manager shows one.
struct UpgradeButtonParts {
    Button* button;
    ClipPlayer* pulse;
    Text* valueText;
    Text* costText;
    GameObject* gemsFace;
    GameObject* adsFace;
    GameObject* maxedFace;
};

// Builds the button without knowing which upgrade it serves; BuildUpgradePanel passes the parts on
// to the manager. The value and the cost start as blank text for that reason.
UpgradeButtonParts BuildUpgradeButton(Transform* panel, const char* name, float x, const glm::vec4& color,
                                      std::string_view title) {
    UpgradeButtonParts p{};
    GameObject* go = Ui(name, panel);
    // The two buttons stand at x = -200 and 200 and are 380 wide, which leaves a gap of 20 between
    // them.
    Rect(go)->Place({0.5f, 1.0f}, {x, -390.0f}, {380.0f, 330.0f});
    Panel(go, color, true);
    p.button = go->AddComponent<Button>();
    p.pulse = go->AddComponent<ClipPlayer>();
    // The pulse waits to be played by its owner and does not start when the panel appears.
    p.pulse->playAutomatically = false;
    p.pulse->AddClip(PulseClip());
    PlacedLabel(go->transform(), "Title", {0.5f, 1.0f}, {0.0f, -45.0f}, {360.0f, 70.0f}, title, 54.0f);
    p.valueText =
        PlacedLabel(go->transform(), "Value", {0.5f, 0.5f}, {0.0f, 22.0f}, {360.0f, 100.0f}, "", 84.0f);

    // The faces are placed on exactly the same spot, so showing two together would overlap them.
    auto face = [&](const char* faceName) {
        GameObject* f = Ui(faceName, go->transform());
        Rect(f)->Place({0.5f, 0.0f}, {0.0f, 50.0f}, {330.0f, 80.0f});
        Panel(f, kPanel, true);
        return f;
    };
    p.gemsFace = face("Gems Face");
    GameObject* icon = Ui("Gem Icon", p.gemsFace->transform());
    Rect(icon)->Place({0.0f, 0.5f}, {14.0f, 0.0f}, {60.0f, 60.0f});
    icon->AddComponent<Image>()->texture = ProceduralTextures::Gem();
    // Shifted 30 to the right to make room for the gem icon at the left edge.
    p.costText =
        PlacedLabel(p.gemsFace->transform(), "Cost", {0.5f, 0.5f}, {30.0f, 0.0f}, {250.0f, 80.0f}, "", 54.0f);
    p.adsFace = face("Ads Face");
    PlacedLabel(p.adsFace->transform(), "Offer", {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 80.0f},
                Localization::Get("Game.Free"), 54.0f, kGold);
    p.maxedFace = face("Maxed Face");
    PlacedLabel(p.maxedFace->transform(), "Max", {0.5f, 0.5f}, {0.0f, 0.0f}, {320.0f, 80.0f},
                Localization::Get("Game.Max"), 54.0f, kGold);
    // The gem price is the face left showing until the manager chooses another.
    p.adsFace->SetActive(false);
    p.maxedFace->SetActive(false);
    return p;
}

// A gold badge under a button of the first-upgrade hint, drawn from panels so no glyph can go missing.
GameObject* HintHand(Transform* parent, const char* name, float x) {
    // The caller passes the x of the button it points at, -200 or 200, so the badges have to move
    // when the buttons do.
    GameObject* hand = Ui(name, parent);
    Rect(hand)->Place({0.5f, 1.0f}, {x, -745.0f}, {90.0f, 90.0f});
    Panel(hand, kGold, true);
    Label(hand->transform(), "Text", "!", 72.0f, glm::vec4(0.1f, 0.1f, 0.15f, 1.0f), 0.0f);
    return hand;
}

}  // namespace

// Sets the global render settings and creates the sun and the sea. The water transform may be
// null, in which case no level object is moved to the water height.
void SceneDressing::DressEnvironment(Transform* water) {
    Engine& e = Engine::Get();
    RenderSettings::fog = true;
    RenderSettings::fogColor = kHorizon;
    // Clear up to 40 units, then thickening to full fog at 170, well inside the edges of the sea,
    // which are thereby hidden.
    RenderSettings::fogStartDistance = 40.0f;
    RenderSettings::fogEndDistance = 170.0f;
    RenderSettings::ambientLight = {0.40f, 0.43f, 0.50f, 1.0f};
    auto sky = std::make_shared<Material>("Holdrun/Sky");
    sky->name = "Sky";
    sky->SetColor("_Color", kSkyTop);
    sky->SetColor("_HorizonColor", kHorizon);
    sky->SetColor("_GroundColor", kHorizon);
    RenderSettings::skybox = sky;

    // DressCamera looks this object up by its name, so the sun must be made before the camera is
    // dressed.
    GameObject* sun = e.CreateGameObject("Directional Light");
    auto* light = sun->AddComponent<Light>();
    light->color = {1.0f, 0.96f, 0.88f, 1.0f};
    light->intensity = 0.85f;
    sun->transform()->SetRotation(Euler(52.0f, 28.0f, 0.0f));

    auto waterLook = Lit("Water", kWater, ProceduralTextures::Water());
    // The first two numbers tile the texture, 60 repeats each way, and the last two are its
    // offset. Without the tiling one picture would be stretched over the whole sheet.
    waterLook->SetColor("_MainTex_ST", glm::vec4(60.0f, 60.0f, 0.0f, 0.0f));
    waterLook->SetColor("_SpecColor", glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    waterLook->SetFloat("_Shininess", 80.0f);
    // Under the level's water object, whose height the track sets.
    GameObject* sea = MeshObject("Water Plane", water, BoxMesh("Water", {900.0f, 0.05f, 900.0f}), waterLook);
    // The sheet is 1800 long and is pushed 150 forward, so it runs from z = -750 to z = 1050 and
    // more of it lies ahead than behind.
    sea->transform()->SetLocalPosition({0.0f, 0.0f, 150.0f});
    if (water) water->SetPosition({0.0f, kWaterLevel, 0.0f});
}

// Works on the template, before the runners race. For each runner it builds the body first, since
// the injury parts and the details need the rig's bones, and then adds the face, the look script,
// skins and hand holds. At the end it brings the roster's lists into line with what was built.
void SceneDressing::DressRoster(GameObject& rosterTemplate) {
    auto* roster = rosterTemplate.GetComponent<PlayersParentScript>();
    // The player wears the first colour of the roster's pool, so the roster, which gives no bot
    // the player's colour, recognises it there.
    auto colorOf = [&](int lane, bool cut) {
        if (lane == 1 && roster && !roster->mainColorsContainer.empty() &&
            !roster->cuttedColorsContainer.empty())
            return cut ? roster->cuttedColorsContainer.front() : roster->mainColorsContainer.front();
        return cut ? RunnerBody::LaneCutColor(lane) : RunnerBody::LaneColor(lane);
    };
    std::vector<PersScript*> runners;
    // The flag takes in inactive runners too, which a template may well hold.
    rosterTemplate.GetComponentsInChildren<PersScript>(runners, true);
    for (PersScript* r : runners) {
        GameObject* body = r->gameObject();
        const Transform* carrier = body->transform()->parent();
        // The carrier's place among its siblings is the lane, as RunnerLookScript also reads it at
        // start. A runner without a carrier counts as lane 1, the player's.
        const int lane = carrier ? carrier->GetSiblingIndex() : 1;
        // Returns the rig that the next call needs.
        RunnerRig* rig = RunnerBody::Build(*body, colorOf(lane, false), colorOf(lane, true));
        RunnerInjuryParts::Build(*body, *rig, *r);
        LooksBuilder::BuildFace(*body, LooksBuilder::faceMode);
        body->AddComponent<RunnerLookScript>();
        SkinLooks::DressBody(*body, r);
        FinishStairsModels::DressBody(*body);
        RunnerDetails::Build(*r);
        RunnerBody::AddHandHolds(*r);
    }
    if (!roster) return;
    // Rebuilt in step with persScripts. An empty runner still adds a null entry, so that an index
    // means the same runner in both lists.
    roster->persSkinScripts.clear();
    for (const RunnerRef& runner : roster->persScripts)
        roster->persSkinScripts.emplace_back(runner ? runner->gameObject()->GetComponent<PersSkinScript>()
                                                    : nullptr);
    // Stores the same colours the bodies were painted with, up to the shorter of the two lists.
    // RunnerLookScript repaints from these lists, so without this step a body could change colour
    // at level start.
    for (size_t lane = 0; lane < roster->mainColors.size() && lane < roster->cuttedColors.size(); ++lane) {
        roster->mainColors[lane] = colorOf(static_cast<int>(lane), false);
        roster->cuttedColors[lane] = colorOf(static_cast<int>(lane), true);
    }
}

// Gives the track's parts their mesh and materials, then lays the start platform. The same default
// shape goes to the parts and to the platform, so their cross-sections agree.
void SceneDressing::DressTrack(GameObject& track) {
    auto floor = Lit("Track Floor", kFloor, ProceduralTextures::TrackFloor());
    floor->SetColor("_SpecColor", glm::vec4(0.08f, 0.08f, 0.08f, 1.0f));
    auto sides = Lit("Track Sides", kSides);
    const TrackMesh::Shape shape;
    // A part without a SplineMesh is passed over, which lets the loops below hand over any child.
    auto dressPart = [&](GameObject& part) {
        SplineMesh* mesh = part.GetComponent<SplineMesh>();
        if (!mesh) return;
        TrackMesh::Apply(*mesh, shape);
        // Floor first, sides second: the order pairs the materials with the sections of the mesh.
        part.AddComponent<MeshRenderer>()->sharedMaterials = {floor, sides};
    };
    for (Transform* part : track.transform()->GetChildren()) dressPart(*part->gameObject());
    // The parts the track adds in front of its final part look like its own.
    if (auto* assembly = track.GetComponent<TrackParentScript>()) {
        for (const auto& set : assembly->sets)
            if (GameObject* part = set.Get()) dressPart(*part);
    }
    LooksBuilder::UseSharedMaterials(track);
    // On the first part, which keeps its place: every child of the track is a part.
    if (auto* assembly = track.GetComponent<TrackParentScript>();
        assembly && track.transform()->childCount() > 0) {
        GameObject* start =
            MeshObject("Start Platform", track.transform()->GetChild(0), TrackMesh::StartPlatform(shape),
                       Lit("Start Platform", kStart, ProceduralTextures::TrackFloor()));
        // Set in world space although the platform is a child of the first part, so it lands at
        // the assembly's pose wherever that part stands.
        start->transform()->SetPositionAndRotation(assembly->lastPartPos, assembly->lastPartRot);
        start->SetLayer(Layers::kGround);
        const std::shared_ptr<Mesh>& platform = start->GetComponent<MeshFilter>()->sharedMesh;
        // The platform gets two colliders, its exact mesh, which is live, and a plain box around
        // its bounds, which starts disabled. Both go to StartSaverScript, so neither may be
        // dropped without changing that script's fields.
        auto* exact = start->AddComponent<MeshCollider>();
        exact->sharedMesh = platform;
        auto* box = start->AddComponent<BoxCollider>();
        box->center = platform->bounds.center;
        // Extents are half sizes, so they are doubled for the box.
        box->size = 2.0f * platform->bounds.extents;
        box->SetEnabled(false);
        auto* saver = start->AddComponent<StartSaverScript>();
        saver->collider = box;
        saver->startPlaneMeshCollider = exact;
    }
}

// The stopped moment: the race dimmed behind a hint, which a tap anywhere dismisses.
void SceneDressing::DressJumpTutorial(JumpTutorialHelper& tutorial) {
    using namespace ui;
    // Relies on BuildGameScreens having made the canvas. When none is found the tutorial's
    // backgroundPanel is left as it was.
    GameObject* canvas = Engine::Get().Find("Canvas");
    if (!canvas) return;
    GameObject* back = Ui("Jump Tutorial Back", canvas->transform());
    Rect(back)->Stretch();
    Panel(back, kDim, false);
    GameObject* pill = Ui("Hint", back->transform());
    Rect(pill)->Place({0.5f, 0.0f}, {0.0f, 200.0f}, {640.0f, 130.0f});
    Panel(pill, kPanel, true);
    Label(pill->transform(), "Text", Localization::Get("Game.TapToJump"), 70.0f);
    Animate(pill, PulseClip());
    // Hidden but kept; the tutorial receives it to show when its moment comes.
    back->SetActive(false);
    tutorial.backgroundPanel = back;
}

// Adds the line and the arch to the finish template, and dresses the stairs when the template has
// a "Stairs" child with its script and also has a parent.
void SceneDressing::DressFinish(GameObject& finishTemplate) {
    Transform* t = finishTemplate.transform();
    // Checkered strip across the floor, a little above it, and an arch over it.
    auto checker = std::make_shared<Material>("Holdrun/Unlit");
    checker->name = "Finish Line";
    checker->SetMainTexture(ProceduralTextures::Checker());
    // The strip is 5.5 wide and 1.2 deep, a ratio of about 4.6, and the texture is repeated 4.6
    // times across so that its squares stay square. Its top is at 0.03, and its underside dips
    // 0.01 below the floor to leave no slit.
    GameObject* line =
        MeshObject("Finish Line", t,
                   BoxMesh("Finish Line", {2.75f, 0.02f, 0.6f}, {0.0f, 0.01f, 0.0f}, {4.6f, 1.0f}), checker);
    auto post = Lit("Finish Posts", glm::vec4(0.97f, 0.97f, 0.98f, 1.0f));
    // Half height and centre are both 1.9, so the post stands on the floor and ends at 3.8.
    MeshObject("Finish Post L", t, BoxMesh("Finish Post", {0.14f, 1.9f, 0.14f}, {-2.95f, 1.9f, 0.0f}), post);
    MeshObject("Finish Post R", t, BoxMesh("Finish Post", {0.14f, 1.9f, 0.14f}, {2.95f, 1.9f, 0.0f}), post);
    auto banner = Lit("Finish Banner", glm::vec4(0.96f, 0.28f, 0.32f, 1.0f));
    // Reaches from y = 3.52 to 4.28, overlapping the post tops by 0.28, and 3.1 to each side, just
    // past the posts' outer faces at 3.09.
    MeshObject("Finish Banner", t, BoxMesh("Finish Banner", {3.1f, 0.38f, 0.08f}, {0.0f, 3.9f, 0.0f}),
               banner);
    if (Transform* stairsTr = t->Find("Stairs"))
        if (auto* stairs = stairsTr->gameObject()->GetComponent<StairsScript>(); stairs && t->parent()) {
            // The stairs get the line's renderer before they are dressed.
            stairs->finishMR = line->GetComponent<MeshRenderer>();
            FinishStairsModels::Dress(*stairs, *t->parent());
        }
}

void SceneDressing::DressCamera(GameObject& rig) {
    std::vector<Camera*> cameras;
    rig.GetComponentsInChildren(cameras, true);
    // The background takes the horizon colour on inactive cameras as well, so a switch of camera
    // shows no change behind the fog.
    for (Camera* cam : cameras) cam->backgroundColor = kHorizon;
    // The end moves sweep the sun around the finish.
    if (auto* director = rig.GetComponent<CameraScript>())
        if (GameObject* sun = Engine::Get().Find("Directional Light"))
            director->directionalLightTr = sun->transform();
}

// Makes the two canvases and fills them in order: counter, hint, count down, upgrade panel, then
// the remaining screens. The gem counter has to precede the upgrade panel, because the manager
// borrows the text made for it.
void SceneDressing::BuildGameScreens(GameManager& gm) {
    using namespace ui;
    Engine& e = Engine::Get();
    e.CreateGameObject("EventSystem")->AddComponent<EventSystem>();
    Transform* canvas = MakeCanvas("Canvas", 0);
    // The higher order, 10 against 0, puts this canvas in front of the main one; the load screen
    // uses 20 to lie over both.
    Transform* overlay = MakeCanvas("Overlay Canvas", 10);
    auto* view = canvas->gameObject()->AddComponent<GameScreensView>();
    view->gameManager = &gm;
    LooksBuilder::BuildEmojis(canvas);

    // Before the race: the gem balance and the hold hint.
    if (GameObject* counter = Reparent(gm.gemCounter.Get(), canvas))
        view->counterGemText =
            Pill(counter->transform(), "Gems", {1.0f, 1.0f}, {-30.0f, -40.0f}, {300.0f, 96.0f}, true);
    // The hint object belongs to the manager already and is only moved under the canvas, so
    // whatever switches it on and off still works on the same object.
    if (GameObject* hint = Reparent(gm.holdTutorialGO.Get(), canvas)) {
        GameObject* pill = Ui("Hint", hint->transform());
        // Low on the screen: the runners stand above it in the camera's race pose.
        Rect(pill)->Place({0.5f, 0.0f}, {0.0f, 200.0f}, {640.0f, 130.0f});
        Panel(pill, kPanel, true);
        Label(pill->transform(), "Text", Localization::Get("Game.HoldToRun"), 70.0f);
        Animate(pill, PulseClip());
    }

    BuildCountDown(gm, canvas);

    // Without a manager the panel is not built at all. If the counter was missing, the text handed
    // over here is null.
    if (UpgradeManager* upgrades = gm.upgradeManager.Get()) {
        upgrades->gemCounterMenuGO = gm.gemCounter;
        upgrades->gemCounterMenuText = view->counterGemText;
        BuildUpgradePanel(*upgrades, canvas);
    }

    GameScreensBuilder::Build(gm, *view, canvas, overlay);
}

// Builds both start splashes, the full count and the short "GO!", as inactive panels whose clips
// do all the timing. Each is handed to the manager, and activating one is enough to run it.
void SceneDressing::BuildCountDown(GameManager& gm, Transform* canvas) {
    using namespace ui;
    // "3", "2", "1" and "GO!" pop up in turn over the level controller's 2.5 s wait; GO stays a
    // moment into the race, then the splash switches itself off.
    GameObject* splash = Ui("Start Splash 321", canvas);
    Rect(splash)->Stretch();
    auto clip = std::make_shared<AnimationClip>("Count Down");
    // Four words share the 2.5 s, so a beat is 0.625 s: "3" at 0, "2" at 0.625, "1" at 1.25 and
    // "GO" at 1.875.
    constexpr float kBeat = 2.5f / 4.0f;
    constexpr float kGoLinger = 0.4f;
    const std::string_view words[] = {"3", "2", "1", Localization::Get("Game.Go")};
    for (int i = 0; i < 4; ++i) {
        // The clip finds each word by object name, so the last one is called "GO" whatever the
        // translated text says.
        const std::string name = i < 3 ? std::string(words[i]) : std::string("GO");
        GameObject* word = Ui(name.c_str(), splash->transform());
        Rect(word)->Place({0.5f, 0.6f}, {0.0f, 0.0f}, i < 3 ? glm::vec2(300.0f) : glm::vec2(620.0f, 300.0f));
        Panel(word, kPanel, true);  // a dark disc keeps the figure readable on a bright road
        Label(word->transform(), "Text", words[i], i < 3 ? 230.0f : 170.0f, i < 3 ? glm::vec4(1.0f) : kGold);
        const float from = kBeat * static_cast<float>(i);
        // The last word stays for its beat and the linger, from 1.875 to 2.9.
        const float to = i < 3 ? from + kBeat : from + kBeat + kGoLinger;
        // Pairs of keys 0.001 s apart make the value jump instead of ramping. The "2" is off until
        // 0.624, on from 0.625 to 1.249 and off at 1.25.
        AnimationCurve shown({{0.0f, 0.0f, 0.0f, 0.0f},
                              {std::max(from - 0.001f, 0.0f), 0.0f, 0.0f, 0.0f},
                              {from, 1.0f, 0.0f, 0.0f},
                              {to - 0.001f, 1.0f, 0.0f, 0.0f},
                              {to, 0.0f, 0.0f, 0.0f}});
        // For the first word the general curve would put three keys at time 0, two of them off.
        // This one simply starts on.
        if (i == 0)
            shown = AnimationCurve(
                {{0.0f, 1.0f, 0.0f, 0.0f}, {to - 0.001f, 1.0f, 0.0f, 0.0f}, {to, 0.0f, 0.0f, 0.0f}});
        clip->SetCurve(name, "active", shown);
        // Grows from 0.3 to 1.15 in 0.18 s and settles at 1 by 0.3 s, well within the beat.
        AnimationCurve pop(
            {{from, 0.3f, 0.0f, 0.0f}, {from + 0.18f, 1.15f, 0.0f, 0.0f}, {from + 0.3f, 1.0f, 0.0f, 0.0f}});
        clip->SetCurve(name, "localScale.x", pop);
        clip->SetCurve(name, "localScale.y", pop);
    }
    // 2.9 s, the moment at which the last word goes, so the splash does not vanish under a visible
    // word.
    const float end = 2.5f + kGoLinger;
    clip->SetCurve(
        "", "active",
        AnimationCurve(
            {{0.0f, 1.0f, 0.0f, 0.0f}, {end, 1.0f, 0.0f, 0.0f}, {end + 0.001f, 0.0f, 0.0f, 0.0f}}));
    Animate(splash, std::move(clip));
    // Paced with the race clock, so a pause holds the count where it is.
    splash->GetComponent<ClipPlayer>()->unscaledTime = false;
    splash->SetActive(false);
    gm.startSplashScreenFast321GO = splash;

    // The short splash: "GO!" alone, popping up as the race starts.
    GameObject* go = Ui("Start Splash GO", canvas);
    Rect(go)->Stretch();
    GameObject* word = Ui("GO", go->transform());
    Rect(word)->Place({0.5f, 0.6f}, {0.0f, 0.0f}, {620.0f, 300.0f});
    Panel(word, kPanel, true);
    // Reuses the last entry of the list above, so the two splashes show the same translation.
    Label(word->transform(), "Text", words[3], 170.0f, kGold);
    auto goClip = std::make_shared<AnimationClip>("GO");
    AnimationCurve pop({{0.0f, 0.3f, 0.0f, 0.0f}, {0.18f, 1.15f, 0.0f, 0.0f}, {0.3f, 1.0f, 0.0f, 0.0f}});
    goClip->SetCurve("GO", "localScale.x", pop);
    goClip->SetCurve("GO", "localScale.y", pop);
    // On for 0.4 + 0.3 = 0.7 s: the pop takes 0.3 s and the word then rests for the linger.
    goClip->SetCurve("", "active",
                     AnimationCurve({{0.0f, 1.0f, 0.0f, 0.0f},
                                     {kGoLinger + 0.3f, 1.0f, 0.0f, 0.0f},
                                     {kGoLinger + 0.301f, 0.0f, 0.0f, 0.0f}}));
    Animate(go, std::move(goClip));
    go->GetComponent<ClipPlayer>()->unscaledTime = false;
    go->SetActive(false);
    gm.startSplashScreenGO = go;
}

// Fills the manager's fields with a dimmed hint layer and two buttons. Both buttons come from the
// same builder and differ in position, colour, title and the fields they fill, so a new part must
// be assigned in both blocks.
void SceneDressing::BuildUpgradePanel(UpgradeManager& upgrades, Transform* canvas) {
    // Above the start area, so a tap on a button does not start the race.
    GameObject* panel = Ui("Upgrade Panel", canvas);
    Rect(panel)->Stretch();
    upgrades.canvasCamera = panel;

    GameObject* back = Ui("Button Tutorial Back", panel->transform());
    Rect(back)->Stretch();
    Panel(back, kDim, false);
    upgrades.buttonTutorialBack = back;
    // The badges are children of the dim layer, so switching that layer off hides them too,
    // whatever their own state.
    upgrades.buttonTutorialHand = HintHand(back->transform(), "Button Tutorial Hand", -200.0f);
    upgrades.secondButtonTutorialHand = HintHand(back->transform(), "Second Button Tutorial Hand", 200.0f);
    back->SetActive(false);

    const UpgradeButtonParts speed = BuildUpgradeButton(panel->transform(), "Speed Upgrade Button", -200.0f,
                                                        kBlue, Localization::Get("Game.Speed"));
    upgrades.speedUpgradeButton = speed.button;
    upgrades.speedUpgradeAnimation = speed.pulse;
    upgrades.speedValueText = speed.valueText;
    upgrades.speedCostText = speed.costText;
    upgrades.speedGemsParent = speed.gemsFace;
    upgrades.speedAdsParent = speed.adsFace;
    upgrades.speedMaxedParent = speed.maxedFace;

    // Mirrors the speed button at x = 200, under which the second badge is placed.
    const UpgradeButtonParts revive = BuildUpgradeButton(panel->transform(), "Revive Time Upgrade Button",
                                                         200.0f, kGreen, Localization::Get("Game.Revive"));
    upgrades.reviveTimeUpgradeButton = revive.button;
    upgrades.reviveTimeAnimation = revive.pulse;
    upgrades.reviveValueText = revive.valueText;
    upgrades.reviveCostText = revive.costText;
    upgrades.reviveGemsParent = revive.gemsFace;
    upgrades.reviveAdsParent = revive.adsFace;
    upgrades.reviveMaxedParent = revive.maxedFace;
    panel->SetActive(false);  // shown by the upgrade manager at level start
}

// Returns the generator still inactive, hung over the podium at the given height. The radius is
// not stored as a number but as the position of a marker child.
GameObject* SceneDressing::BuildGemRain(Transform& podium, float height, float radius) {
    Engine& e = Engine::Get();
    GameObject* go = e.CreateGameObject("GemRainGenerator", &podium);
    go->SetActive(false);  // the podium's arrival switches it on; it wakes then
    go->transform()->SetLocalPosition({0.0f, height, 0.0f});
    auto* rain = go->AddComponent<GemRainGenerator>();
    GameObject* edge = e.CreateGameObject("Max Deviation", go->transform());
    // In the generator's own space, so the marker turns and scales along with the podium.
    edge->transform()->SetLocalPosition({radius, 0.0f, 0.0f});
    rain->maxDeviationTr = edge->transform();

    // Copies are made from an active gem under an inactive holder.
    GameObject* holder = e.CreateGameObject("Gem Template Holder", go->transform());
    holder->SetActive(false);
    // One mesh for every rain built. With so few segments the sphere has flat facets like a cut
    // stone.
    static const std::shared_ptr<Mesh> mesh = Shapes::Sphere("Rain Gem", 0.5f, 3, 6);
    GameObject* gem = MeshObject("Rain Gem", holder->transform(), mesh,
                                 Lit("Rain Gem", glm::vec4(0.35f, 0.9f, 1.0f, 1.0f)));
    gem->SetLayer(Layers::kDebris);
    gem->AddComponent<Rigidbody>()->mass = 0.05f;
    // Matches the mesh's radius of 0.5, so a gem rests on the surface it shows.
    gem->AddComponent<SphereCollider>()->radius = 0.5f;
    rain->gemTemplate = gem;
    return go;
}

// Runs the steps in the order their lookups need: the environment makes the sun before the camera
// asks for it, and the screens make the canvases before the load screen collects them. Placements,
// roster and finish may each be missing, and their part is then left out.
void SceneDressing::DressGameScene(GameManager& gm, GameObject& cameraRig, GameObject* finishTemplate) {
    const CameraSetterManager* placements = gm.cameraSetterManager.Get();
    DressEnvironment(placements ? placements->waterTr.Get() : nullptr);
    LooksBuilder::BuildColorScheme(gm, placements ? placements->waterTr.Get() : nullptr);
    DressCamera(cameraRig);
    if (GameObject* roster = gm.playersParentTemplate.Get()) DressRoster(*roster);
    if (finishTemplate) DressFinish(*finishTemplate);
    BuildGameScreens(gm);
    // The shown flag is static and so outlives one scene; once it is set, the load screen is not
    // built again.
    if (gm.useEnemyLoadScreen && !GameManager::_enemyLoadScreenShown) BuildEnemyLoadScreen(gm);
}

// Builds a small separate stage with its own camera, three posed runners and a caption. The stage
// is deactivated early and the rest is added beneath it, so the whole screen appears together when
// the stage is activated.
void SceneDressing::BuildEnemyLoadScreen(GameManager& gm) {
    Engine& e = Engine::Get();
    // Far under the level, so its own camera sees nothing of the track.
    GameObject* stage = e.CreateGameObject("Enemy Load Screen");
    stage->transform()->SetPosition({0.0f, -600.0f, 0.0f});
    stage->SetActive(false);
    auto* screen = stage->AddComponent<EnemyLoadScreen>();

    GameObject* cam = e.CreateGameObject("Load Screen Camera", stage->transform());
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 50.0f;
    camera->depth = 50.0f;  // over the level's cameras
    camera->backgroundColor = kHorizon;
    // Stands 8.5 in front of the stage and is turned by 180 degrees to look back at it, tilted
    // down by 7.
    cam->transform()->SetLocalPositionAndRotation({0.0f, 1.6f, 8.5f}, Euler(7.0f, 180.0f, 0.0f));
    MeshObject("Load Screen Stage", stage->transform(), Shapes::Cylinder("Load Screen Stage", 3.0f, 0.2f, 48),
               Lit("Load Screen Stage", {0.98f, 0.86f, 0.55f, 1.0f}))
        ->transform()
        ->SetLocalPosition({0.0f, -0.1f, 0.0f});

    // Lane order, as the roster's: left bot, player, right bot. The player steps on first.
    struct Entry {
        const char* model;
        const char* place;
        glm::vec3 at;
        float yaw;
        // Copied into persesTimes: 0.3 for the player, 0.9 for the left bot, 1.5 for the right
        // one.
        float time;
    };
    const Entry entries[] = {{"Left Bot Model", "Left Bot Place", {-1.35f, 0.0f, 0.0f}, -14.0f, 0.9f},
                             {"Player Model", "Player Place", {0.0f, 0.0f, 0.5f}, 0.0f, 0.3f},
                             {"Right Bot Model", "Right Bot Place", {1.35f, 0.0f, 0.0f}, 14.0f, 1.5f}};
    GameObject* models = e.CreateGameObject("Perses", stage->transform());
    GameObject* places = e.CreateGameObject("Places For Perses", stage->transform());
    const SkinManager& skins = SkinLooks::EnsureSkinManager();
    // Each pass adds one model, one place and one time, so the same index means the same runner in
    // all three; adding to one alone would pair runners with the wrong places.
    for (int lane = 0; lane < 3; ++lane) {
        const Entry& entry = entries[lane];
        GameObject* body = e.CreateGameObject(entry.model, models->transform());
        // Gets a body and a face but no ragdoll, shoes or sounds, since these figures do not race.
        RunnerBody::Build(*body, RunnerBody::LaneColor(lane), RunnerBody::LaneCutColor(lane));
        LooksBuilder::BuildFace(*body, LooksBuilder::faceMode);
        // The bots keep their lane colours. The player wears a skin only when the skin manager
        // holds a material for it.
        if (lane == 1 && skins.playerRefMaterial)
            SkinLooks::Wear(*body, skins.playerRefMaterial, RunnerBody::LaneCutColor(lane));
        body->SetActive(false);
        GameObject* place = e.CreateGameObject(entry.place, places->transform());
        // Facing the camera.
        place->transform()->SetLocalPositionAndRotation(entry.at, Euler(0.0f, 180.0f + entry.yaw, 0.0f));
        screen->persesTimes.push_back(entry.time);
    }
    screen->persParent = models->transform();
    screen->placesForPerses = places->transform();
    // Longer than the last runner's time of 1.5, which leaves 0.9 between the two.
    screen->waitTime = 2.4f;

    using namespace ui;
    Transform* canvas = MakeCanvas("Load Screen Canvas", 20);
    // Under the stage, so the caption comes and goes with it.
    canvas->SetParent(stage->transform());
    GameObject* caption = Ui("Caption", canvas);
    Rect(caption)->Place({0.5f, 0.0f}, {0.0f, 220.0f}, {800.0f, 110.0f});
    Panel(caption, kPanel, true);
    Label(caption->transform(), "Text", Localization::Get("Game.Loading"), 64.0f);
    // Must match the names given in BuildGameScreens; a canvas that is not found is left out of
    // the list.
    for (const char* covered : {"Canvas", "Overlay Canvas"})
        if (GameObject* o = e.Find(covered)) screen->coveredObjects.emplace_back(o);
    gm.enemyLoadScreen = screen;
}

// Dresses the scene shown while the level loads: a camera, a title, a bar and a caption.
// LoadingScreenView links them to the loading script, which must therefore outlive the view's use
// of it.
void SceneDressing::DressLoadingScene(InitialSceneScript& loading) {
    Engine& e = Engine::Get();
    RenderSettings::fogColor = kHorizon;
    GameObject* camObject = e.CreateGameObject("Loading Camera");
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    cam->backgroundColor = {0.30f, 0.66f, 0.34f, 1.0f};
    using namespace ui;
    Transform* canvas = MakeCanvas("Loading Canvas", 0);
    GameObject* title = Ui("Title", canvas);
    Rect(title)->Place({0.5f, 0.5f}, {0.0f, 200.0f}, {900.0f, 220.0f});
    Label(title->transform(), "Text", "HOLDRUN", 170.0f);
    GameObject* bar = Ui("Load Bar", canvas);
    Rect(bar)->Place({0.5f, 0.5f}, {0.0f, -120.0f}, {700.0f, 50.0f});
    Panel(bar, kPanel, true);
    GameObject* fill = Ui("Fill", bar->transform());
    Rect(fill)->Stretch(6.0f);
    Image* img = Panel(fill, glm::vec4(1.0f, 0.95f, 0.55f, 1.0f), false);
    // Drawn as a filled image that starts at zero, so the bar is empty at first and grows through
    // fillAmount without being resized.
    img->filled = true;
    img->fillAmount = 0.0f;
    GameObject* caption = Ui("Caption", canvas);
    Rect(caption)->Place({0.5f, 0.5f}, {0.0f, -220.0f}, {700.0f, 100.0f});
    Label(caption->transform(), "Text", Localization::Get("Game.Loading"), 60.0f);
    auto* view = canvas->gameObject()->AddComponent<LoadingScreenView>();
    view->loading = &loading;
    // The view gets the inner image, not the dark frame around it.
    view->barFill = img;
}

}  // namespace holdrun
