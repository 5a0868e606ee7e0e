#include "content/SimRunner.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "content/ContentLibrary.h"
#include "economy/ShopManager.h"
#include "economy/UpgradeManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Preferences.h"
#include "platform/device/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "play/GameManager.h"
#include "play/GameSeeds.h"
#include "play/JumpTutorialHelper.h"
#include "play/ProgressionSettings.h"
#include "runner/PersScript.h"
#include "track/PlayersParentScript.h"
#include "track/TrackParentScript.h"

namespace holdrun {
namespace {

constexpr int kSettleFrames = 120;  // a player looks at the end screen before pressing its button
constexpr int kTapDown = 36;
constexpr int kTapCycle = 60;

const glm::vec2 kPressPoint(540.0f, 576.0f);  // lower middle of a 1080 x 1920 screen

// The finish order as reported (a player who ran the stairs is reported twice), then the
// runners still on the track in the order they are running at that moment. Runners are told
// apart by carrier: a body replaced by a copy is the same runner.
void ReadInjuries(const GameManager& gm, SimLevelResult& r) {
    r.runners.clear();
    for (const RunnerRef& ref : gm.persScripts) {
        const PersScript* p = ref.Get();
        if (!p) continue;
        SimLevelResult::RunnerInjuries ri{p->persName, p->slicesCount, p->kicksCount, p->targetSpeedMultiplier, {}};
        for (int k = 0; k < static_cast<int>(EInjuryKind::Count); ++k)
            if (const int n = p->InjuriesTaken(static_cast<EInjuryKind>(k)); n > 0)
                ri.injuries.emplace_back(InjuryKindName(static_cast<EInjuryKind>(k)), n);
        r.runners.push_back(std::move(ri));
    }
}

void ReadFinishOrder(const GameManager& gm, SimLevelResult& r) {
    std::vector<RunnerRef> order;
    for (const RunnerRef& f : gm.finishedPersScripts)
        if (f && std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
    std::vector<RunnerRef> running;
    for (const RunnerRef& h : gm.persScripts)
        if (h && std::find(order.begin(), order.end(), h) == order.end()) running.push_back(h);
    std::stable_sort(running.begin(), running.end(), [](const RunnerRef& a, const RunnerRef& b) {
        return a->overallDistance > b->overallDistance;
    });
    order.insert(order.end(), running.begin(), running.end());
    r.finishOrder.clear();
    for (size_t i = 0; i < order.size(); ++i) {
        r.finishOrder.push_back(order[i]->persName);
        if (order[i]->isPlayer) r.place = static_cast<int>(i) + 1;
    }
}

void ReadActions(const GameManager& gm, SimLevelResult& r) {
    r.actions.clear();
    for (const RunnerRef& h : gm.persScripts) {
        if (!h) continue;
        std::vector<std::string> names(h->performedActions.begin(), h->performedActions.end());
        r.actions.emplace_back(h->persName, std::move(names));
    }
}

// A value printed as text, read back so it prints as it was rounded; what is no JSON value (a "nan"
// or "inf" from a broken race) is null.
nlohmann::ordered_json JsonValue(const std::string& text) {
    nlohmann::ordered_json value = nlohmann::ordered_json::parse(text, nullptr, false);
    return value.is_discarded() ? nlohmann::ordered_json() : value;
}

}  // namespace

bool ParseSimPolicy(std::string_view text, SimPolicy& out) {
    if (text == "hold")
        out = SimPolicy::Hold;
    else if (text == "release")
        out = SimPolicy::Release;
    else if (text == "tap")
        out = SimPolicy::Tap;
    else if (text == "timing")
        out = SimPolicy::Timing;
    else if (text == "careless")
        out = SimPolicy::Careless;
    else
        return false;
    return true;
}

std::vector<std::pair<std::string, std::string>> ReadProgressKeys() {
    static constexpr std::string_view kIntKeys[] = {
        "Level",     "Cycled Level", "True Saved Level", "Cycled Saved Level",      "QuickStart",
        "GemsCount", "WinCount",     "LossCount",        "sequenialDifficultyIndex"};
    std::vector<std::pair<std::string, std::string>> out;
    for (std::string_view k : kIntKeys)
        if (Preferences::HasKey(k))
            out.emplace_back(std::string(k), std::to_string(Preferences::GetInt(k, 0)));
    if (Preferences::HasKey("botDifficulty")) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.4f",
                      static_cast<double>(Preferences::GetFloat("botDifficulty", 0.0f)));
        out.emplace_back("botDifficulty", buf);
    }
    return out;
}

std::string SimLevelResult::ToJson() const {
    nlohmann::ordered_json j;
    j["level"] = level;
    j["track"] = track;
    j["track_name"] = trackName;
    j["result"] = result;
    j["place"] = place;
    j["finish_order"] = finishOrder;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(raceSeconds));
    j["race_seconds"] = JsonValue(buf);
    j["frames"] = frames;
    j["gems_earned"] = gemsEarned;
    j["gems_spent"] = gemsSpent;
    nlohmann::ordered_json k = nlohmann::ordered_json::object();
    for (const auto& [name, value] : keys) k[name] = JsonValue(value);
    j["keys"] = k;
    if (stuck) j["stuck"] = true;
    j["boss_level"] = bossLevel;
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(difficulty));
    j["difficulty"] = JsonValue(buf);
    j["bot_levels"] = {std::string(ProgressionSettings::BotLevelName(leftBotLevel)),
                       std::string(ProgressionSettings::BotLevelName(rightBotLevel))};
    j["knocks"] = knocks;
    nlohmann::ordered_json a = nlohmann::ordered_json::object();
    for (const auto& [runner, performed] : actions) a[runner] = performed;
    j["actions"] = a;
    nlohmann::ordered_json rs = nlohmann::ordered_json::array();
    for (const RunnerInjuries& ri : runners) {
        nlohmann::ordered_json o;
        o["name"] = ri.name;
        o["slices"] = ri.slices;
        o["kicks"] = ri.kicks;
        o["speed"] = std::round(ri.speed * 1000.0f) / 1000.0f;
        nlohmann::ordered_json in = nlohmann::ordered_json::object();
        for (const auto& [kind, count] : ri.injuries) in[kind] = count;
        o["injuries"] = in;
        rs.push_back(o);
    }
    j["runners"] = rs;
    return j.dump();
}

std::string SimLevelResult::ToText() const {
    std::string order;
    for (const std::string& n : finishOrder) order += (order.empty() ? "" : ", ") + n;
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "level %d  track %d (%s)  %s  place %d  %.2f s  %lld frames  gems +%d -%d  order: ", level,
                  track, trackName.c_str(), stuck ? "STUCK" : result.c_str(), place,
                  static_cast<double>(raceSeconds), static_cast<long long>(frames), gemsEarned, gemsSpent);
    return buf + order;
}

SimRunner::SimRunner(SimPolicy p, uint32_t seed, SimHumanTiming timing)
    : policy(p), finger(p == SimPolicy::Careless, timing, seed ^ 0x5EEDF00Du) {
    GameSeeds::StartSession(seed);
    engineInstance = std::make_unique<Engine>();
    Input::SetScreenSize(1080, 1920);
    Scenes::RegisterAll();
    engineInstance->LoadSceneNow(0);
}

SimRunner::~SimRunner() = default;

void SimRunner::Press(bool down) {
    if (pressed == down) return;
    pressed = down;
    Input::QueuePointer(down, kPressPoint);
}

void SimRunner::ApplyPolicy(GameManager* gm) {
    if (!gm || gm->win || gm->lose) return;
    if (!gm->gameStarted) {
        // Hold presses at once; the others touch when the race waits for the touch.
        if (policy == SimPolicy::Hold || gm->gameWantsToBeStarted) Press(true);
        return;
    }
    if (raceFrames++ == 0) {
        finger.StartRace(*gm);
        knockback.StartRace(*gm);
    }
    knockback.Tick(*gm, kFrameStep);
    // Whatever the finger's habit, a person reads the tutorial's hint and taps to carry on.
    if (const auto* tutorial = engineInstance->FindObjectOfType<JumpTutorialHelper>();
        tutorial && tutorial->waitingForTapB) {
        Press(++tutorialFrames % kSettleFrames == 0);
        return;
    }
    tutorialFrames = 0;
    switch (policy) {
        case SimPolicy::Hold:
            Press(true);
            break;
        case SimPolicy::Release:
            Press(false);
            break;
        case SimPolicy::Tap:
            Press(raceFrames % kTapCycle < kTapDown);
            break;
        case SimPolicy::Timing:
        case SimPolicy::Careless:
            if (const PersScript* player = PersScript::playerPersScript.Get())
                Press(finger.WantsPress(*player, kFrameStep));
            break;
    }
}

void SimRunner::Frame() {
    GameManager* gm = GameManager::gameManager.Get();
    if (gm != lastGameManager.Get()) {
        // A new level: the finger that pressed a button in the last one has been lifted.
        lastGameManager = gm;
        raceFrames = 0;
        if (pressed) {
            Press(false);
            gm = nullptr;  // a press comes no earlier than the next frame
        }
    }
    ApplyPolicy(gm);
    engineInstance->Tick(kFrameStep);
    ++levelFrames;
}

void SimRunner::PressUpgradeButtons() {
    UpgradeManager* upgrades = UpgradeManager::upgradeManager.Get();
    if (!upgrades) return;
    for (const Handle<Button>& handle : {upgrades->speedUpgradeButton, upgrades->reviveTimeUpgradeButton}) {
        Button* button = handle.Get();
        if (button && button->IsActiveAndEnabled() && button->interactable) button->Click();
    }
}

bool SimRunner::TapEndScreenButton(const Handle<GameManager>& gm) {
    const Button* button = gm ? gm->EndScreenMainButton() : nullptr;
    const RectTransform* rect = button ? button->gameObject()->GetComponent<RectTransform>() : nullptr;
    if (!rect) return false;
    const glm::vec2 at = rect->screenRect.center();
    Input::QueuePointer(true, at);
    engineInstance->Tick(kFrameStep);
    Input::QueuePointer(false, at);
    engineInstance->Tick(kFrameStep);
    levelFrames += 2;
    // A button that leaves the level asks for a scene at once, or (the shop) a moment later.
    for (int i = 0; i < 120 && gm && !gm->leavingB; ++i) Frame();
    return !gm || gm->leavingB;
}

SimLevelResult SimRunner::PlayLevel() {
    SimLevelResult r;
    levelFrames = 0;
    raceFrames = 0;
    // The loading scene first, or the scene a button asked for. The shop a boss win opens is left
    // as a player leaves it, once it takes touches again.
    while (levelFrames < maxFramesPerLevel &&
           !(engineInstance->activeSceneIndex() == 1 && GameManager::gameManager &&
             !GameManager::gameManager->leavingB)) {
        if (ShopManager* shop = ShopManager::shopManager.Get();
            shop && shop->IsActiveAndEnabled() && !shop->inputHeldB && !shop->leavingB)
            shop->LoadNextScene();
        Frame();
    }

    Handle<GameManager> gm = GameManager::gameManager;
    bool started = false;
    bool ended = false;
    bool shopped = !buyUpgrades;
    TimeTicks startTime = 0;
    int settle = 0;
    while (levelFrames < maxFramesPerLevel && gm) {
        Frame();
        if (!gm) break;
        if (!shopped && !gm->persScripts.empty()) {
            // The level has set up its start screen; the race waits for the track.
            shopped = true;
            if (!gm->gameStarted) PressUpgradeButtons();
        }
        if (!started && gm->gameStarted) {
            started = true;
            startTime = Time::timeTicks();
            r.level = gm->trueSavedLevel;
            r.track = gm->trackIndex;
            if (TrackParentScript* t = gm->thisTrackParentScript.Get()) r.trackName = t->trackName;
            r.bossLevel = gm->bossLevel;
            r.difficulty = Preferences::GetFloat("botDifficulty", 0.0f);
            if (const PlayersParentScript* roster = gm->playersParentScript.Get()) {
                const auto& bots = roster->persScripts;  // 1 is the left bot, 2 the right one
                if (bots.size() > 1 && bots[1]) r.leftBotLevel = bots[1]->BotLevel;
                if (bots.size() > 2 && bots[2]) r.rightBotLevel = bots[2]->BotLevel;
            }
            if (onRaceStart) onRaceStart(*gm);
        }
        if (!ended && (gm->win || gm->lose)) {
            ended = true;
            r.raceSeconds = static_cast<float>(Time::ToSeconds(Time::timeTicks() - startTime));
            r.result = gm->win ? "win" : "lose";
            r.knocks = knockback.knocks;
            ReadInjuries(*gm, r);
            // The place is taken when the result is: a player who lost early stands still after it.
            ReadFinishOrder(*gm, r);
        }
        if (ended && gm->buttonsShown && ++settle >= kSettleFrames) break;
    }
    if (gm) ReadActions(*gm, r);
    if (!gm || !ended) {
        r.stuck = true;
        r.frames = levelFrames;
        return r;
    }

    r.gemsEarned = std::max(gm->earnedGemCount, gm->multGemCount);
    if (const UpgradeManager* upgrades = UpgradeManager::upgradeManager.Get())
        r.gemsSpent = upgrades->gemsSpent;
    // The end screen's main button, tapped as a player taps it.
    Press(false);
    Frame();
    if (!TapEndScreenButton(gm)) {
        r.stuck = true;
        r.frames = levelFrames;
        return r;
    }
    r.keys = ReadProgressKeys();
    r.frames = levelFrames;
    return r;
}

}  // namespace holdrun
