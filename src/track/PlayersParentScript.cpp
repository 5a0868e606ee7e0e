/*
 * Puts the runners of a level on their lanes and keeps their race standings. ForceStart drops
 * hidden carriers, deals out colours, names and lanes, links the runners to the shared objects and
 * then wakes them. Progress reports afterwards move the lane indicators and the crown, and single
 * runners can be shown, hidden or removed. Two orders are in play: carriers are numbered by their
 * place under this object, while persScripts lists the player first, so an index for one does not
 * fit the other.
 */
#include "track/PlayersParentScript.h"

#include "camera/CameraScript.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/data/Log.h"
#include "play/GameManager.h"
#include "play/GameSeeds.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

// Looks at the carrier's direct children first and takes the first runner found; only then does it
// try the carrier itself. The result is null when neither holds one.
PersScript* RunnerUnder(Transform* carrierTransform) {
    for (Transform* child : carrierTransform->GetChildren())
        if (auto* r = child->gameObject()->GetComponent<PersScript>()) return r;
    return carrierTransform->gameObject()->GetComponent<PersScript>();
}

// The count is the index, clamped to the table, so a larger roster reuses the last entry. With the
// default posIndeces, two carriers give -0.5 and both three and five give -1.
float LaneTableAt(const std::vector<float>& table, int count) {
    if (table.empty()) return 0.0f;
    return table[static_cast<size_t>(std::clamp(count, 0, static_cast<int>(table.size()) - 1))];
}

// Close enough to be taken for the other runner (the player's skin is not one of the pool's).
bool LooksAlike(const glm::vec4& a, const glm::vec4& b) {
    return glm::length(glm::vec3(a) - glm::vec3(b)) < 0.2f;
}

}  // namespace

void PlayersParentScript::DescribeFields(FieldVisitor& v) {
    DescribeRunners(v, "persScripts", persScripts);
    v.Setting("positionPersesOnStart", positionPersesOnStart);
    v.Setting("inShoeses", inShoeses);
    v.Setting("changeMainMaterials", changeMainMaterials);
    v.Setting("changePlayerMaterial", changePlayerMaterial);
    v.Setting("maxBarIndicatorX", maxBarIndicatorX);
    DescribeRunners(v, "persScriptsSorted", persScriptsSorted);
    v.Reference("gameManager", gameManager);
    v.Reference("cameraScript", cameraScript);
    v.Reference("psContainer", psContainer);
    v.State("level", level);
    v.State("posIndex", posIndex);
    v.State("curveYOffset", curveYOffset);
    v.State("maxDistRatio", maxDistRatio);
    v.State("finishDistance", finishDistance);
    v.State("overallTrackLength", overallTrackLength);
    v.State("atLeastOnePersFinished", atLeastOnePersFinished);
    v.State("progressFill", progressFill);
    v.State("crownX", crownX);
    v.Reference("persSkinScripts", persSkinScripts);
}

void PlayersParentScript::ForceStart() {
    playersParentScript = this;
    cameraScript = CameraScript::cameraScript;
    gameManager = GameManager::gameManager;
    if (!psContainer) psContainer = Engine::Get().CreateGameObject("PS Container");

    // A hidden carrier takes no lane.
    std::vector<Transform*> hidden;
    // The hidden carriers are collected before any is detached, because SetParent changes the
    // child list this loop walks. Detaching has to come before childCount is read below, or the
    // lanes would be spread for runners who are not there.
    for (Transform* c : transform()->GetChildren())
        if (!c->gameObject()->activeSelf()) hidden.push_back(c);
    for (Transform* c : hidden) c->SetParent(nullptr);

    for (int i = 0; i < 3; ++i) UpdateProgressBar(i, 0.0f);
    const int children = transform()->childCount();
    posIndex = LaneTableAt(posIndeces, children);

    // Colours: every runner but the player draws a colour of its own from the pool.
    std::vector<glm::vec4> pool = mainColorsContainer;
    std::vector<glm::vec4> cutPool = cuttedColorsContainer;
    // The two pools are read with one index, so a short cut pool is filled up with white instead
    // of being read past its end.
    if (cutPool.size() < pool.size()) cutPool.resize(pool.size(), glm::vec4(1.0f));
    for (int i = 0; i < static_cast<int>(mainColors.size()); ++i) {
        if (!changeMainMaterials || pool.empty()) break;
        // Index 1 is the player's. Its colours stay as they were set unless changePlayerMaterial
        // asks for a drawn one.
        if (i == 1 && !changePlayerMaterial) continue;
        int k = GameSeeds::decoration.Range(0, static_cast<int>(pool.size()));
        // A colour too near the player's is drawn again, at most 16 times. The guard ends the
        // search when the pool holds nothing but lookalikes, and the last draw is then taken as it
        // is.
        for (int guard = 0;
             !changePlayerMaterial && LooksAlike(pool[static_cast<size_t>(k)], mainColors[1]) && guard < 16 &&
             pool.size() > 1;
             ++guard)
            k = GameSeeds::decoration.Range(0, static_cast<int>(pool.size()));
        mainColors[static_cast<size_t>(i)] = pool[static_cast<size_t>(k)];
        cuttedColors[static_cast<size_t>(i)] = cutPool[static_cast<size_t>(k)];
        // Both pools lose the same index, which stops an entry being dealt twice and keeps body
        // and cut colours paired.
        pool.erase(pool.begin() + k);
        cutPool.erase(cutPool.begin() + k);
    }

    // Works on a copy, so the names taken here stay in botsNames. Bots draw from index 1 upwards
    // while more than one name is left, which keeps the first name for the player.
    std::vector<std::string> names = botsNames;
    const float spacing = LaneTableAt(interBotDistances, children);
    for (int i = 0; i < children; ++i) {
        Transform* carrierTransform = transform()->GetChild(i);
        PersScript* r = RunnerUnder(carrierTransform);
        if (!r) continue;
        int n = 0;
        if (r->PlayAsBot && names.size() > 1)
            n = GameSeeds::decoration.Range(1, static_cast<int>(names.size()));
        if (!names.empty()) {
            r->persName = names[static_cast<size_t>(n)];
            names.erase(names.begin() + n);
        } else {
            r->persName = r->PlayAsBot ? "Bot " + std::to_string(i) : "You";
            Log::Once(ELogLevel::Warning, "roster:names", "Roster",
                      "the name list is shorter than the roster");
        }
        curveYOffset = inShoeses ? 0.2f : 0.1f;
        // Footwear: the loose copies leave the body whichever way the race is run.
        r->SetShoesOnStart(nullptr);
        if (inShoeses)
            r->SwitchShoesOn();
        else
            r->SwitchShoesOff();
        if (!r->isPlayer)
            if (Animator* a = r->gameObject()->GetComponent<Animator>()) a->Play("Warming Up");
        // A runner alone on the track counts as the middle one, index 1, instead of as a left bot.
        r->siblingIndex = children < 2 ? 1 : i;
        // With three carriers the default tables start at -1 with a spacing of 1.2, so the lanes
        // come out at x = -1.2, 0 and 1.2.
        const glm::vec3 lane(posIndex * spacing, curveYOffset, 0.0f);
        if (positionPersesOnStart) carrierTransform->SetLocalPosition(lane);
        r->followerOffset = glm::vec2(lane.x, lane.y);
        posIndex += 1.0f;
        r->cameraScript = cameraScript;
        r->gameManager = gameManager;
        r->playersParentScript = this;
        // Has to stay last: the name, lane, offset and links are all set by now for whatever the
        // wake-up reads.
        r->ForcedAwake();
    }
    for (size_t i = 0; i < persScripts.size(); ++i)
        if (persScripts[i]) persScripts[i]->persScriptIndex = static_cast<int>(i);
}

void PlayersParentScript::SetJumpGameplay() {
    for (auto& h : persScripts)
        if (PersScript* r = h.Get()) r->PlayJumpVariant();
}

void PlayersParentScript::UpdateProgressBar(const PersScript& runner) {
    // The first 10 units do not count. With the finish at 110, a runner at 60 has a ratio of 0.5.
    // A finish at exactly 10 would divide by zero, so it gives 0.
    const float ratio =
        finishDistance == 10.0f ? 0.0f : Clamp01((runner.overallDistance - 10.0f) / (finishDistance - 10.0f));
    const Transform* c = runner.carrier();
    UpdateProgressBar(c->parent() ? c->GetSiblingIndex() : 1, ratio);
}

void PlayersParentScript::UpdateProgressBar(int persIndex, float distRatio) {
    if (persIndex == 1) {
        progressFill = distRatio;
        if (GameManager* gm = gameManager.Get()) gm->FillProgressBar(distRatio);  // the bar is the level's
    }
    if (persIndex >= 0 && persIndex < 3)
        indicatorX[persIndex] = Clamp01(distRatio) * 2.0f * maxBarIndicatorX - maxBarIndicatorX;
    // The best ratio only rises, so the crown never moves back. A ratio of 0.75 with the default
    // half width of 300 puts an indicator at 0.75 * 600 - 300 = 150.
    maxDistRatio = std::max(maxDistRatio, distRatio);
    crownX = Clamp01(maxDistRatio) * 2.0f * maxBarIndicatorX - maxBarIndicatorX;
}

// The index is a place in persScripts, not a lane: 0 is the player here.
void PlayersParentScript::SwitchPersOn(int persIndex) {
    if (persIndex < 0 || persIndex >= static_cast<int>(persScripts.size())) return;
    PersScript* r = persScripts[static_cast<size_t>(persIndex)].Get();
    if (!r) return;
    r->carrier()->gameObject()->SetActive(true);
    if (Animator* a = r->animator.Get()) a->Play("Warming Up");
}

void PlayersParentScript::SwitchPersOff(int persIndex) {
    if (persIndex < 0 || persIndex >= static_cast<int>(persScripts.size())) return;
    if (PersScript* r = persScripts[static_cast<size_t>(persIndex)].Get())
        r->carrier()->gameObject()->SetActive(false);
}

void PlayersParentScript::RemoveOneBot() {
    if (persScripts.size() > 3 || persScripts.size() < 3) return;
    // Read before the erase, after which this place in the list is gone. The function acts only on
    // a roster of exactly three, so a second call changes nothing.
    PersScript* right = persScripts[2].Get();
    persScripts.erase(persScripts.begin() + 2);
    if (persScriptsSorted.size() > 2) persScriptsSorted.erase(persScriptsSorted.begin() + 2);
    if (persSkinScripts.size() > 2) persSkinScripts.erase(persSkinScripts.begin() + 2);
    if (!right) return;
    Transform* c = right->carrier();
    c->SetParent(nullptr);
    c->gameObject()->SetActive(false);
    const int children = transform()->childCount();
    posIndex = LaneTableAt(posIndeces, children);
    const float spacing = LaneTableAt(interBotDistances, children);
    for (auto& h : persScripts) {
        PersScript* r = h.Get();
        if (!r) continue;
        // The sign is flipped because this walk meets the player before the left bot. Two carriers
        // start at -0.5 with a spacing of 1.2, so the player gets +0.6 and the left bot -0.6, the
        // sides ForceStart would give them.
        const glm::vec3 lane(-(posIndex * spacing), curveYOffset, 0.0f);
        r->carrier()->SetLocalPosition(lane);
        r->followerOffset = glm::vec2(lane.x, lane.y);
        posIndex += 1.0f;
    }
}

}  // namespace holdrun
