#include "content/TrackTemplate.h"

#include "bots/LevelObstacleSettings.h"
#include "content/SceneDressing.h"
#include "content/TrackBuilder.h"
#include "platform/core/Engine.h"
#include "play/JumpTutorialHelper.h"

namespace holdrun {

void TrackTemplate::DescribeFields(FieldVisitor& v) {
    v.Reference("finishGO", finishGO);
}

GameObject* TrackTemplate::CreateTrack() {
    if (!data) return nullptr;
    Engine& e = Engine::Get();
    // The track wakes once it is whole and dressed, as a track placed in the scene would.
    Engine::BuildScope scope;
    // The sets wait under this template, inactive with it, until the track copies them in.
    GameObject* sets = e.CreateGameObject("Sets of " + data->name, transform());
    std::vector<Handle<GameObject>> setParts;
    for (size_t i = 0; i < data->sets.size(); ++i) {
        setParts.emplace_back(
            TrackBuilder::BuildPart(data->sets[i], sets->transform(), "Set " + std::to_string(i)));
    }
    GameObject* track = TrackBuilder::BuildTrack(*data, nullptr, finishGO.Get(), std::move(setParts));
    SceneDressing::DressTrack(*track);
    if (data->jumpGameplay) BuildJumpVariant();
    return track;
}

// Beside the track, whose children are all path parts; it goes with the scene.
void TrackTemplate::BuildJumpVariant() const {
    GameObject* holder = Engine::Get().CreateGameObject("Jump Variant of " + data->name);
    if (data->distanceToCheckFail)
        holder->AddComponent<LevelObstacleSettings>()->DistanceToCheckFail = *data->distanceToCheckFail;
    if (!data->tutorialCheckpoints.empty()) {
        auto* tutorial = holder->AddComponent<JumpTutorialHelper>();
        tutorial->overallLengthCheckpoints = data->tutorialCheckpoints;
        SceneDressing::DressJumpTutorial(*tutorial);
    }
}

}  // namespace holdrun
