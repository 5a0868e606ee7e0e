/*
 * Runs a timed line-up of runner models, then has GameManager load the game scene. OnEnable
 * records the children and hides the covered objects; Update advances a clock, calls Place for
 * each slot that is due and asks for the load once. The models, places and placedAt lists get
 * their size from persesTimes in OnEnable, so that list must not grow while the screen is up.
 */
#include "play/EnemyLoadScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/data/Log.h"
#include "play/GameManager.h"

namespace holdrun {

void EnemyLoadScreen::DescribeFields(FieldVisitor& v) {
    v.Reference("persParent", persParent);
    v.Reference("placesForPerses", placesForPerses);
    for (float& t : persesTimes) v.Setting("persesTimes", t);
    v.Setting("waitTime", waitTime);
    v.Reference("coveredObjects", coveredObjects);
    v.Reference("models", models);
    v.Reference("places", places);
    v.State("timer", timer);
    for (float& t : placedAt) v.State("placedAt", t);
    v.State("loadingB", loadingB);
}

void EnemyLoadScreen::OnEnable() {
    timer = 0.0f;
    loadingB = false;
    placedAt.assign(persesTimes.size(), -1.0f);
    auto children = [this](const Handle<Transform>& parent, std::vector<Handle<Transform>>& out) {
        // The times set the number of slots: three times with two children leave slot 2 empty, and
        // children beyond the times are ignored.
        out.assign(persesTimes.size(), Handle<Transform>());
        if (const Transform* p = parent.Get())
            for (int i = 0; i < p->childCount() && i < static_cast<int>(out.size()); ++i)
                out[static_cast<size_t>(i)] = p->GetChild(i);
    };
    children(persParent, models);
    children(placesForPerses, places);
    for (const Handle<GameObject>& covered : coveredObjects)
        if (GameObject* o = covered.Get()) o->SetActive(false);
}

// The latest finite time wins: a waitTime of 2.5 with runners at 0.5, 1 and 3 gives 3. Values that
// are not finite are passed over, or the clock might wait without end.
float EnemyLoadScreen::EndTime() const {
    float end = std::isfinite(waitTime) ? waitTime : 0.0f;
    for (float t : persesTimes)
        if (std::isfinite(t)) end = std::max(end, t);
    return end;
}

void EnemyLoadScreen::Update() {
    if (loadingB) return;
    // Real time: a level's time scale (the developer's, a pause) never holds the screen up.
    timer += Time::unscaledDeltaTime();
    for (size_t i = 0; i < persesTimes.size(); ++i) {
        // A time that is not a number places its runner at once rather than never.
        const float t = std::isfinite(persesTimes[i]) ? persesTimes[i] : 0.0f;
        if (placedAt[i] < 0.0f && timer >= t) Place(i);
    }
    // The loop above has already run with this clock value, so every slot is placed before the
    // load is asked for.
    if (timer <= EndTime()) return;
    loadingB = true;
    if (GameManager* gm = GameManager::gameManager.Get()) gm->LoadTrueGame();
}

void EnemyLoadScreen::Place(size_t i) {
    // Recorded before the model is looked up, so a missing model is reported once and not on each
    // tick.
    placedAt[i] = timer;
    const std::string index = std::to_string(i);
    Transform* model = models[i].Get();
    if (!model) {
        Log::Warning("LoadScreen", "runner model " + index +
                                       " is missing under persParent; "
                                       "the screen goes on without it");
        return;
    }
    // Without a place the model is still shown, at the pose it already has.
    if (const Transform* place = places[i].Get())
        model->SetPositionAndRotation(place->position(), place->rotation());
    else
        Log::Warning("LoadScreen", "placesForPerses has no place " + index + "; runner model " + index +
                                       " stays where it is");
    model->gameObject()->SetActive(true);
}

}  // namespace holdrun
