/*
 * Registers the builders of the loading, game and shop scenes and puts together the objects each
 * one starts with. The loading builder sets up long-lived services and language, the game builder
 * makes inactive templates first, then the managers and camera rig, and wires them all into the
 * level controller, and the shop builder hands over to its own builder class. The game and shop
 * builders each load the content library if it is not loaded yet, so either can be opened first.
 * In the loading and game scenes the look is added last, on top of finished objects.
 */
#include "analytics/ABTests.h"
#include "boosts/RemoteConfigsLoader.h"
#include "camera/CameraScript.h"
#include "camera/CameraSetterManager.h"
#include "content/CameraRigBuilder.h"
#include "content/ContentLibrary.h"
#include "content/SceneDressing.h"
#include "content/ShopSceneBuilder.h"
#include "content/SkinLooks.h"
#include "content/SoundSynth.h"
#include "content/TrackBuilder.h"
#include "content/TrackTemplate.h"
#include "economy/DailyBonusManager.h"
#include "economy/SkinManager.h"
#include "economy/UpgradeManager.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineComputer.h"
#include "platform/audio/AudioSourcePool.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/SdkPump.h"
#include "play/BossLevelsHelper.h"
#include "play/GameManager.h"
#include "play/GameStatsManager.h"
#include "play/InitialSceneScript.h"
#include "runner/PersScript.h"
#include "services/FrameRateLimiter.h"
#include "services/HapticManager.h"
#include "services/LanguageSelector.h"
#include "services/QualityPresetManager.h"
#include "track/PlayersParentScript.h"

namespace holdrun {
namespace {

// The numbers the builders are registered under; code that opens a scene by number has to use the
// same ones.
constexpr int kLoadingScene = 0;
constexpr int kGameScene = 1;
constexpr int kShopScene = 2;

// One runner: the carrier the path follower moves, with the body and its name label under it.
GameObject* BuildRunner(Transform* roster, const std::string& name, bool player) {
    // Two levels are built: physics and path parts sit on the carrier, while animation and the
    // runner script sit on the body and reach the carrier's parts through the fields set below.
    Engine& e = Engine::Get();
    GameObject* carrier = e.CreateGameObject(name + " Carrier", roster);
    carrier->AddComponent<SplineFollower>();
    // Carried by the path; a fall hands the carrier to physics, which lands it on this sphere.
    auto* rb = carrier->AddComponent<Rigidbody>();
    // Kinematic while the path follower moves the carrier, so physics does not pull against it.
    // Rotation is frozen so that a runner handed to physics does not tumble.
    rb->isKinematic = true;
    rb->freezeRotation = true;
    auto* sphere = carrier->AddComponent<SphereCollider>();
    // With radius 0.3 and its centre 0.2 up, the sphere spans -0.1 to 0.5 in local height,
    // reaching slightly below the carrier's origin.
    sphere->radius = 0.3f;
    sphere->center = {0.0f, 0.2f, 0.0f};
    // Off until a fall needs it; left on, it would take part in collisions during the normal run.
    sphere->SetEnabled(false);
    GameObject* body = e.CreateGameObject(name, carrier->transform());
    body->AddComponent<Animator>();
    auto* runner = body->AddComponent<PersScript>();
    // One flag decides all three: the player leads the camera and is not played as a bot, and the
    // others are the reverse. Bot settings go to every runner, the player included.
    runner->isPlayer = player;
    runner->isLeadingCamera = player;
    runner->PlayAsBot = !player;
    runner->bot.BotSettings = ContentLibrary::BotLevels();
    runner->splineFollower = carrier->GetComponent<SplineFollower>();
    runner->parentRigidbody = rb;
    runner->parentCollider = sphere;
    // Hangs from the carrier, not the body, so it stays 2.3 above the path position whatever the
    // body's own transform does.
    e.CreateGameObject("PlayerIndication", carrier->transform())
        ->transform()
        ->SetLocalPosition({0.0f, 2.3f, 0.0f});
    // Returns the body, because callers look up PersScript on it; the carrier is its parent.
    return body;
}

GameObject* BuildRosterTemplate(Transform* templates) {
    Engine& e = Engine::Get();
    GameObject* root = e.CreateGameObject("Players Parent", templates);
    auto* roster = root->AddComponent<PlayersParentScript>();
    GameObject* left = BuildRunner(root->transform(), "Left Bot", false);
    GameObject* player = BuildRunner(root->transform(), "Player", true);
    GameObject* right = BuildRunner(root->transform(), "Right Bot", false);
    // Only the two bots get a side; the player's bot type keeps its default.
    left->GetComponent<PersScript>()->bot.botType = EBotType::Left;
    right->GetComponent<PersScript>()->bot.botType = EBotType::Right;
    // The player comes first in this list although the left bot is created before it, so index 0
    // is the player, 1 the left bot and 2 the right.
    roster->persScripts = {player->GetComponent<PersScript>(), left->GetComponent<PersScript>(),
                           right->GetComponent<PersScript>()};
    roster->mainColorsContainer = {{0.36f, 0.72f, 0.25f, 1},
                                   {0.95f, 0.62f, 0.16f, 1},
                                   {0.29f, 0.55f, 0.93f, 1},
                                   {0.86f, 0.30f, 0.42f, 1},
                                   {0.62f, 0.40f, 0.86f, 1}};
    // Five entries in the same hue order as the main colours: entry 1 there is the orange 0.95,
    // 0.62, 0.16, and here its paler 1.0, 0.86, 0.55. Add or move colours in both lists together
    // to keep them lined up.
    roster->cuttedColorsContainer = {{0.80f, 0.93f, 0.58f, 1},
                                     {1.0f, 0.86f, 0.55f, 1},
                                     {0.68f, 0.83f, 1.0f, 1},
                                     {1.0f, 0.70f, 0.76f, 1},
                                     {0.86f, 0.76f, 1.0f, 1}};
    return root;
}

// Adds a new source at each call, so one holder can carry several sounds, each with its own clip
// and volume.
AudioSource* Speaker(GameObject& holder, const std::shared_ptr<const AudioClip>& clip, float volume) {
    auto* s = holder.AddComponent<AudioSource>();
    s->clip = clip;
    s->volume = volume;
    return s;
}

// The level controller's sounds; they stop with the scene.
void AddLevelSounds(GameManager& gm, Transform* root) {
    GameObject* sounds = Engine::Get().CreateGameObject("Level Sounds", root);
    gm.winAS = Speaker(*sounds, SoundSynth::WinJingle(), 0.9f);
    gm.loseAS = Speaker(*sounds, SoundSynth::LoseSting(), 0.9f);
    gm.starAS = Speaker(*sounds, SoundSynth::Click(), 0.7f);
    gm.gemASs = AudioSourcePool::Fill(*sounds, SoundSynth::GemBlip(), 4, 0.5f);
}

// Returns the live instance if the handle still resolves, otherwise makes a new object with the
// component. It neither fills the handle nor marks the object to outlive the scene, so reuse on a
// later call depends on T doing that itself.
template <class T>
T* Persistent(const char* objectName, Handle<T>& instance) {
    if (T* existing = instance.Get()) return existing;
    GameObject* go = Engine::Get().CreateGameObject(objectName);
    return go->AddComponent<T>();
}

}  // namespace

void Scenes::RegisterAll() {
    Engine& e = Engine::Get();
    e.RegisterScene(kLoadingScene, "Loading", BuildLoadingScene);
    e.RegisterScene(kGameScene, "Game", BuildGameScene);
    e.RegisterScene(kShopScene, "Shop", BuildShopScene);
}

void Scenes::BuildLoadingScene() {
    Engine& e = Engine::Get();
    Persistent("ABTests", ABTests::instance);
    Persistent("Remote Configs", RemoteConfigsLoader::_instance);
    SdkPump::Ensure();
    // Runs only while no services object is held, so a return to the loading scene adds no second
    // set. The windowed flag therefore counts only when the object is first made.
    if (!services) {
        // Device services live for the whole run, like the loading scene's keeper.
        GameObject* go = e.CreateGameObject("Device Services");
        e.DontDestroyOnLoad(go);
        go->AddComponent<HapticManager>();
        go->AddComponent<DailyBonusManager>();
        if (windowed) {
            // Frame pacing only means something against the real clock.
            go->AddComponent<QualityPresetManager>();
            go->AddComponent<FrameRateLimiter>();
        }
        services = go;
    }
    // Set before the selector is added, so the path is already in place when the component starts.
    LanguageSelector::textsDirectory = ContentLibrary::CurrentDir() / "i18n";
    e.CreateGameObject("Language")->AddComponent<LanguageSelector>();
    auto* loading = e.CreateGameObject("Initial Scene")->AddComponent<InitialSceneScript>();
    SceneDressing::DressLoadingScene(*loading);
}

void Scenes::BuildGameScene() {
    Engine& e = Engine::Get();
    if (!ContentLibrary::IsLoaded()) ContentLibrary::Load(ContentLibrary::DefaultDir());

    // Templates wait under an inactive holder; copies are made from them.
    GameObject* templates = e.CreateGameObject("Templates");
    // Switched off before anything is put under it, so no template is ever built beneath an active
    // parent.
    templates->SetActive(false);
    GameObject* roster = BuildRosterTemplate(templates->transform());
    GameObject* finish = TrackBuilder::BuildFinish(templates->transform());
    // A track template holds its data; the level controller has the one it chooses built.
    std::vector<Handle<GameObject>> tracks;
    for (const auto& data : ContentLibrary::Tracks()) {
        // A missing track still takes a slot, so positions match the content's list: tracks A,
        // null, B become A, empty, B, and B stays at index 2.
        if (!data) {
            tracks.emplace_back();
            continue;
        }
        GameObject* tpl = e.CreateGameObject(data->name, templates->transform());
        auto* source = tpl->AddComponent<TrackTemplate>();
        // The template owns its own copy of the track data, shared as read-only.
        source->data = std::make_shared<const TrackData>(*data);
        source->finishGO = finish;
        tracks.emplace_back(tpl);
    }

    // The boss records are the content's; their duel track templates belong to this scene.
    BossLevelsHelper* bosses = Persistent("Boss Levels Helper", BossLevelsHelper::bossLevelsHelper);
    // Assigned afresh on each build, because the helper may already exist from an earlier one and
    // its duel templates belonged to that scene.
    bosses->levelsToChange = ContentLibrary::Progression().bosses;
    for (size_t i = 0; i < bosses->levelsToChange.size(); ++i) {
        // Bosses and duel tracks are matched by index, so the duel list needs an entry, possibly
        // null, for every boss. A null entry leaves that boss without a template from this scene.
        const auto& duel = ContentLibrary::DuelTracks()[i];
        if (!duel) continue;
        GameObject* tpl = e.CreateGameObject(duel->name, templates->transform());
        auto* source = tpl->AddComponent<TrackTemplate>();
        source->data = std::make_shared<const TrackData>(*duel);
        source->finishGO = finish;
        bosses->levelsToChange[i].duelTrackTemplate = tpl;
    }
    SkinLooks::EnsureSkinManager();

    // Creation order is tick order: the start area reads the press before the level controller.
    GameObject* root = e.CreateGameObject("GameManagerRoot");
    root->AddComponent<StartGameTrigger>();
    auto* gm = root->AddComponent<GameManager>();
    auto* stats = root->AddComponent<GameStatsManager>();
    const ProgressionSettings& progression = ContentLibrary::Progression();
    stats->DifficultyIncreaseSpeed = progression.difficultyIncreaseSpeed;
    stats->DifficultyDecreaseSpeed = progression.difficultyDecreaseSpeed;
    stats->StartDifficulty = progression.startDifficulty;
    stats->TargetWinrate = progression.targetWinrate;
    stats->DifficultySequence = progression.sequence;
    stats->BotSettings = progression.table;
    root->AddComponent<TimeManager>();
    AddLevelSounds(*gm, root->transform());

    GameObject* placements = e.CreateGameObject("Camera Setter Manager");
    auto* manager = placements->AddComponent<CameraSetterManager>();
    GameObject* water = e.CreateGameObject("Water", placements->transform());
    manager->waterTr = water->transform();

    GameObject* upgrades = e.CreateGameObject("Upgrade Manager");
    auto* upgradeManager = upgrades->AddComponent<UpgradeManager>();
    upgradeManager->settings = ContentLibrary::Upgrades();

    // Needs the camera setter manager, so it is built after it.
    GameObject* rig = CameraRigBuilder::Build(ContentLibrary::CameraRig(), *manager).gameObject();

    // These fields are filled after the component was added, so nothing GameManager runs at the
    // moment of adding can rely on them.
    gm->playersParentTemplate = roster;
    // The list is moved out; do not use the local one below this point.
    gm->trackParents = std::move(tracks);
    gm->cameraSetterManager = manager;
    gm->upgradeManager = upgradeManager;
    GameObject* hint = e.CreateGameObject("Hold Tutorial");
    hint->SetActive(false);
    gm->holdTutorialGO = hint;
    gm->showSplashScreen = true;  // a restarted race counts down before it may start
    // Both switches are read once here, so changing them affects the next build of the scene, not
    // the running one.
    gm->useCameraAnimations = cameraAnimations;
    gm->useEnemyLoadScreen = enemyLoadScreen;
    gm->gemCounter = e.CreateGameObject("Gem Counter");
    GameObject* bossBanner = e.CreateGameObject("Boss Level Animations");
    e.CreateGameObject("Boss Banner", bossBanner->transform());
    auto* bossClips = bossBanner->AddComponent<ClipPlayer>();
    bossClips->playAutomatically = false;
    // If the clip cannot be loaded, the player is still handed over below, only without a clip.
    if (auto clip = LoadClip(ContentLibrary::CurrentDir() / "clips" / "boss_level_start.json"))
        bossClips->AddClip(std::move(clip));
    gm->bossLevelAnimations = bossClips;

    // The look: bodies, track meshes, finish line, camera, light and the interface.
    SceneDressing::DressGameScene(*gm, *rig, finish);
}

void Scenes::BuildShopScene() {
    if (!ContentLibrary::IsLoaded()) ContentLibrary::Load(ContentLibrary::DefaultDir());
    // Makes sure the skin manager exists before the shop is built around it, as the shop can open
    // before any game scene has.
    ShopSceneBuilder::Build(SkinLooks::EnsureSkinManager());
}

}  // namespace holdrun
