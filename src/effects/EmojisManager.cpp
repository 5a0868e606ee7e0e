/*
 * Turns gameplay events into emotion icons. While the component is enabled, static events call the
 * handlers, the handlers pick a face, and ShowFace decides whether it may appear. Update runs two
 * countdowns, one that hides the current face and one that blocks the next, and also notices a
 * long run from runStarTime. Cached references to the player and bots serve the distance checks
 * and are rebuilt when one of them goes empty.
 */
#include "effects/EmojisManager.h"

#include <algorithm>

#include "boosts/RemoteConfigsLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "play/GameSeeds.h"
#include "runner/PersScript.h"

namespace holdrun {

// Copies settings only. Face state, timers, cached runners and subscriptions start from their
// defaults, so a copy does not inherit a half-shown face and finds its own runners in Start.
EmojisManager::EmojisManager(const EmojisManager& other)
    : ComponentOf<EmojisManager>(other),
      EmojiContainer(other.EmojiContainer),
      faceModels(other.faceModels),
      RunLongTimeTrigger(other.RunLongTimeTrigger),
      FaceDuration(other.FaceDuration),
      MinTimeBetweenTwoFaces(other.MinTimeBetweenTwoFaces) {}

void EmojisManager::DescribeFields(FieldVisitor& v) {
    v.Reference("EmojiContainer", EmojiContainer);
    v.Reference("faceModels", faceModels);
    v.Setting("RunLongTimeTrigger", RunLongTimeTrigger);
    v.Setting("FaceDuration", FaceDuration);
    v.Setting("MinTimeBetweenTwoFaces", MinTimeBetweenTwoFaces);
    lastKnownPlayer.Describe(v, "lastKnownPlayer");
    DescribeRunners(v, "bots", bots);
    v.State("currentFace", currentFace);
    v.State("currentFaceTimeLeft", currentFaceTimeLeft);
    v.State("timeBeforeNextFace", timeBeforeNextFace);
    v.State("runStarTime", runStarTime);
    v.State("inRunningStreak", inRunningStreak);
}

// ---------------------------------------------------------------- set-up

void EmojisManager::Start() {
    // The container starts hidden, so no icon is visible before ShowFace first switches it on.
    if (GameObject* holder = EmojiContainer.Get()) holder->SetActive(false);
    FindRunners();
}

void EmojisManager::OnEnable() {
    // Cleared first, so the vector holds one set of subscriptions however often the component is
    // enabled. The remote setting is read here alone, so a later change to it counts from the next
    // enable.
    subscriptions.clear();
    if (RemoteConfigsLoader::Get<EmojisConfig>().IsEnabled) {
        subscriptions.push_back(ObstacleMissed.Subscribe([this](PersScript* r) { OnObstacleMissed(r); }));
        subscriptions.push_back(ObstacleHit.Subscribe([this](PersScript* r) { OnObstacleHit(r); }));
        subscriptions.push_back(Won.Subscribe([] {}));
        subscriptions.push_back(Lost.Subscribe([] {}));
        subscriptions.push_back(RunStarted.Subscribe([this] { OnRunStarted(); }));
        subscriptions.push_back(RunStopped.Subscribe([this] { OnRunStopped(); }));
    } else {
        subscriptions.push_back(ObstacleMissed.Subscribe([](PersScript*) {}));
        subscriptions.push_back(ObstacleHit.Subscribe([](PersScript*) {}));
        subscriptions.push_back(Won.Subscribe([] {}));
        subscriptions.push_back(Lost.Subscribe([] {}));
        subscriptions.push_back(RunStarted.Subscribe([] {}));
        subscriptions.push_back(RunStopped.Subscribe([] {}));
    }
}

void EmojisManager::OnDisable() {
    subscriptions.clear();
}

// ---------------------------------------------------------------- ticks

void EmojisManager::Update() {
    const float dt = Time::deltaTime();
    // A negative start time means no run and gives 0 seconds, which also ends a streak through the
    // second branch below.
    const float running = runStarTime >= 0.0f ? Time::time() - runStarTime : 0.0f;
    if (!inRunningStreak && running >= RunLongTimeTrigger) {
        // Set whether or not ShowFace accepts the face, so each streak makes one attempt. With a
        // trigger of 3, a run begun at 10 s makes it in the first update at or after 13 s.
        inRunningStreak = true;
        ShowFace(Face::Wow);
    } else if (inRunningStreak && running < RunLongTimeTrigger) {
        inRunningStreak = false;
    }
    if (currentFace != Face::None) {
        currentFaceTimeLeft -= dt;
        if (currentFaceTimeLeft <= 0.0f) ShowFace(Face::None);
    }
    // Counts down alongside the face's own time, and stops at 0, the value that lets ShowFace
    // accept a new face.
    timeBeforeNextFace = std::max(0.0f, timeBeforeNextFace - dt);
}

// ---------------------------------------------------------------- operations

void EmojisManager::ShowFace(Face face) {
    GameObject* holder = EmojiContainer.Get();
    // Hiding skips the cooldown test and leaves timeBeforeNextFace alone, so the gap after a face
    // still has to run out.
    if (face == Face::None) {
        if (holder) holder->SetActive(false);
        currentFace = Face::None;
        currentFaceTimeLeft = 0.0f;
        return;
    }
    // A refused face is dropped, not queued.
    if (timeBeforeNextFace > 0.0f) return;
    currentFace = face;
    currentFaceTimeLeft = FaceDuration;
    // The wait starts when the face appears, so it includes the display time: 2 + 3 gives 5
    // seconds, of which 2 remain when the face goes away.
    timeBeforeNextFace = MinTimeBetweenTwoFaces + FaceDuration;
    // Models are indexed from 0 but faces from 1, because 0 is None: Haha (2) turns on
    // faceModels[1] and turns the others off.
    for (size_t i = 0; i < faceModels.size(); ++i)
        if (GameObject* model = faceModels[i].Get())
            model->SetActive(static_cast<int>(i) + 1 == static_cast<int>(face));
    if (holder) holder->SetActive(true);
}

// ---------------------------------------------------------------- event handlers

void EmojisManager::OnObstacleMissed(PersScript* runner) {
    if (!runner || !runner->isPlayer) return;
    ShowFace(GameSeeds::effects.Value() < 0.5f ? Face::Wow : Face::Haha);
}

void EmojisManager::OnObstacleHit(PersScript* runner) {
    if (!runner) return;
    // An empty reference means the cached runners are out of date, so the scene is scanned again
    // before distances are measured.
    if (!lastKnownPlayer || std::any_of(bots.begin(), bots.end(), [](const RunnerRef& b) { return !b; }))
        FindRunners();
    PersScript* player = lastKnownPlayer.Get();
    if (!player) return;
    if (runner->isPlayer) {
        // The player's own hit reads as anger when a bot is close, otherwise as sadness.
        ShowFace(BotNearPlayer(*player) ? Face::Angry : Face::Sad);
        return;
    }
    const glm::vec3 d = runner->transform()->position() - player->transform()->position();
    // Compares squared lengths to avoid a square root: a bot 6 across and 5 ahead gives 61, within
    // 64, so its hit gets a laugh.
    if (glm::dot(d, d) <= kNearBotDistance * kNearBotDistance) ShowFace(Face::Haha);
}

void EmojisManager::OnRunStarted() {
    // Restarting the clock also drops a current streak at the next Update, so the new run can earn
    // its own face.
    runStarTime = Time::time();
}

void EmojisManager::OnRunStopped() {
    runStarTime = -1.0f;
}

// ---------------------------------------------------------------- helpers

void EmojisManager::FindRunners() {
    // Reset before the scan, so a scene without a player leaves the reference empty, which
    // OnObstacleHit checks for.
    lastKnownPlayer = RunnerRef();
    bots.clear();
    std::vector<GameObject*> roots;
    Engine::Get().GetRootObjects(roots);
    std::vector<PersScript*> runners;
    for (GameObject* root : roots) {
        runners.clear();
        root->GetComponentsInChildren<PersScript>(runners, false);
        for (PersScript* r : runners) {
            if (r->isPlayer)
                lastKnownPlayer = r;
            else
                bots.emplace_back(r);
        }
    }
}

// Bots whose reference has gone empty are skipped, and an empty list gives false. The limit itself
// counts as near.
bool EmojisManager::BotNearPlayer(const PersScript& player) const {
    const glm::vec3 p = player.transform()->position();
    return std::any_of(bots.begin(), bots.end(), [&](const RunnerRef& b) {
        const PersScript* bot = b.Get();
        if (!bot) return false;
        const glm::vec3 d = bot->transform()->position() - p;
        return glm::dot(d, d) <= kNearBotDistance * kNearBotDistance;
    });
}

}  // namespace holdrun
