#pragma once
// The roster: the runners of a level. Its children are the runners' carriers in lane order
// (0 left bot, 1 player, 2 right bot); `persScripts` lists player, left bot, right bot.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"
#include "runner/RunnerRef.h"

namespace holdrun {

class Material;
class PersScript;
class PersSkinScript;
class GameManager;
class CameraScript;

class PlayersParentScript final : public ComponentOf<PlayersParentScript> {
  public:
    static inline Handle<PlayersParentScript> playersParentScript;

    // Settings.
    std::vector<RunnerRef> persScripts;
    std::vector<std::string> botsNames{"You", "Pickles", "Gherkin", "Zuke", "Dill", "Cuke", "Brine"};
    std::vector<float> posIndeces{0.0f, 0.0f, -0.5f, -1.0f};
    std::vector<float> interBotDistances{0.0f, 0.0f, 1.2f, 1.2f};
    bool positionPersesOnStart = true;
    bool inShoeses = true;
    bool changeMainMaterials = true;
    bool changePlayerMaterial = false;
    std::vector<glm::vec4> mainColorsContainer;  // body colour pool (same index = same cut colour)
    std::vector<glm::vec4> cuttedColorsContainer;
    float maxBarIndicatorX = 300.0f;

    // State.
    std::vector<RunnerRef> persScriptsSorted;
    std::vector<glm::vec4> mainColors{3, glm::vec4(1.0f)};
    std::vector<glm::vec4> cuttedColors{3, glm::vec4(1.0f)};
    Handle<GameManager> gameManager;
    Handle<CameraScript> cameraScript;
    Handle<GameObject> psContainer;
    int level = 1;
    float posIndex = 0.0f;
    float curveYOffset = 0.2f;
    float maxDistRatio = 0.0f;
    float finishDistance = 0.0f;
    float overallTrackLength = 0.0f;
    bool atLeastOnePersFinished = false;
    float progressFill = 0.0f;
    float indicatorX[3]{};
    float crownX = 0.0f;

    // ---- skins: a lane's skin material (empty: the body keeps its own look), the colours its
    // trail, splashes, mask and foot prints take, and the skin components in `persScripts` order.
    std::vector<std::shared_ptr<Material>> refMaterials = std::vector<std::shared_ptr<Material>>(3);
    std::vector<glm::vec4> maskColors{3, glm::vec4(1.0f)};
    std::vector<glm::vec4> trailColors{3, glm::vec4(1.0f)};
    std::vector<glm::vec4> splashColors{3, glm::vec4(1.0f)};
    std::vector<glm::vec4> footprintsColors{3, glm::vec4(1.0f)};
    std::vector<Handle<PersSkinScript>> persSkinScripts;

    void ForceStart();
    void UpdateProgressBar(int persIndex, float distRatio);
    void UpdateProgressBar(const PersScript& runner);
    void SwitchPersOn(int persIndex);
    void SwitchPersOff(int persIndex);
    void RemoveOneBot();
    void UpdateSortedList() { persScriptsSorted = persScripts; }
    void SetJumpGameplay();
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
