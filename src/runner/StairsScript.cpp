/*
 * Builds the finish staircase when first enabled: a chain of step copies, a podium at its top,
 * then one pass that gives the steps colours, names, tags and gem heights. Later operations rely
 * on that pass, since AnimateStep reads the tags it set. SetTargetPos gives the player the point
 * to run to, and LateUpdate shrinks the trophy's glow by the distance left to it, so the target
 * must be set before the finish run begins.
 */
#include "runner/StairsScript.h"

#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/scene/Material.h"
#include "platform/scene/MeshFilter.h"
#include "platform/scene/MeshRenderer.h"
#include "runner/FindInTree.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

constexpr float kGemWaveHeight = 0.75f;
constexpr float kGemWaveFrequency = 30.0f;
constexpr float kGlowRange = 10.0f;
constexpr float kReferenceFrameRate = 60.0f;  // the rate the glow's per-tick shrink was tuned at
constexpr float kRaiseDelay = 0.75f;
constexpr float kRaiseHeight = 7.0f;
constexpr float kRaiseSpeed = 15.0f;

// Looks on the step itself first, then under its children; null when neither has a renderer, which
// callers must check.
MeshRenderer* StepRenderer(GameObject& step) {
    if (auto* r = step.GetComponent<MeshRenderer>()) return r;
    // A step drawn by a child: the gem (child 0) never counts.
    Transform* t = step.transform();
    for (int i = 1; i < t->childCount(); ++i)
        if (auto* r = t->GetChild(i)->gameObject()->GetComponentInChildren<MeshRenderer>()) return r;
    return nullptr;
}

}  // namespace

void StairsScript::DescribeFields(FieldVisitor& v) {
    v.Reference("stepGO", stepGO);
    v.Setting("colorRainbow", colorRainbow);
    v.Setting("faceLook", faceLook);
    v.Setting("raiseSteps", raiseSteps);
    v.Reference("finishMR", finishMR);
    v.Reference("trophyPanel", trophyPanel);
    v.State("placeForNewStep", placeForNewStep);
    v.State("stepsCount", stepsCount);
    v.State("stepsInGradient", stepsInGradient);
    v.State("thisStepInGradient", thisStepInGradient);
    v.State("firstMaterialIndex", firstMaterialIndex);
    v.State("secondMaterialIndex", secondMaterialIndex);
    v.Reference("thisTrophyPanel", thisTrophyPanel);
    v.Reference("elevator", elevator);
    v.Reference("trophyTr", trophyTr);
    v.Reference("trophyGlow", trophyGlow);
    v.State("podiumRunTargetPos", podiumRunTargetPos);
    v.Reference("steps", steps);
    v.State("builtB", builtB);
}

// ---------------------------------------------------------------- set-up

void StairsScript::OnEnable() {
    // Set on each enable, while the build runs once, so switching the staircase off and on doesn't
    // stack a second set of steps.
    stairsScript = this;
    if (!builtB) Build();
}

void StairsScript::Build() {
    builtB = true;
    placeForNewStep = transform()->position();
    stepsInGradient = kStepsInGradient;
    stepsCount = kStepsCount;
    Engine& e = Engine::Get();
    const GameObject* step = stepGO.Get();
    // Without a step to copy there is no podium either, so SetTargetPos and PodiumChild find
    // nothing.
    if (!step) return;
    steps.reserve(static_cast<size_t>(stepsCount));
    for (int i = 0; i < stepsCount; ++i) {
        GameObject* copy = e.Instantiate(*step, placeForNewStep, transform()->rotation(), transform());
        steps.emplace_back(copy->transform());
        // Child 1 of each step marks where the next one goes, so the step's own shape sets the
        // rise and the depth. After the last step the same point takes the podium.
        if (copy->transform()->childCount() > 1) placeForNewStep = copy->transform()->GetChild(1)->position();
    }
    if (const GameObject* panel = trophyPanel.Get()) {
        // Turned with the staircase, so the podium faces the climb on a track that bends.
        GameObject* podium =
            e.Instantiate(*panel, placeForNewStep,
                          transform()->rotation() * panel->transform()->localRotation(), transform());
        thisTrophyPanel = podium;
        elevator = FindInTree(podium->transform(), "Elevator");
        trophyTr = FindInTree(podium->transform(), "Trophy");
        trophyGlow = FindInTree(podium->transform(), "TrophyGlow");
        if (Transform* trophy = trophyTr.Get())
            if (auto* spin = trophy->gameObject()->GetComponent<ClipPlayer>()) {
                if (ClipState* s = spin->DefaultState()) s->SetLooping(true);
                spin->Play();
            }
    }
    UpdateMaterials();
}

// Colours walk the rainbow: each colour covers a group of stepsInGradient + 1 steps. The gems
// ride a wave over the steps, and the first step's gem is left out (it sits at the runner's feet).
void StairsScript::UpdateMaterials() {
    // With stepsInGradient at 4, steps 0 to 4 share the first colour and step 5 starts the second.
    // The index wraps after the last colour.
    const int count = static_cast<int>(steps.size());
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    int colorIndex = 0;
    thisStepInGradient = 0;
    // Holds the last colour given out, so that the elevator can match the top of the stairs.
    std::shared_ptr<Material> lastColor;
    for (int i = 0; i < count; ++i) {
        Transform* t = steps[static_cast<size_t>(i)].Get();
        if (!t) continue;
        GameObject& step = *t->gameObject();
        MeshRenderer* renderer = StepRenderer(step);
        const bool haveColor = colorRainbow && colorIndex < static_cast<int>(rainbowColors.size());
        if (haveColor && renderer) {
            lastColor = rainbowColors[static_cast<size_t>(colorIndex)];
            auto& slots = renderer->sharedMaterials;
            if (renderer->gameObject() == &step) {
                if (slots.empty()) slots.resize(1);
                // A step's own renderer changes only its first slot and keeps the rest; a child's
                // renderer gets the colour in two slots.
                slots[0] = lastColor;
            } else {
                slots.assign(2, lastColor);
            }
        }
        if (renderer && i == count - 1) renderer->SetEnabled(false);
        if (t->childCount() > 0) {
            Transform* gem = t->GetChild(0);
            if (i == 0) {
                gem->gameObject()->SetActive(false);
            } else {
                // The sine runs through 30 radians over the staircase, nearly five waves. Halfway
                // up it is sin(15), about 0.65, which lifts the gem by about 0.49. Translate adds
                // to the gem's present place, so a second pass would shift it again.
                const float wave =
                    std::sin(static_cast<float>(i) / static_cast<float>(count) * kGemWaveFrequency);
                gem->Translate(up * (wave * kGemWaveHeight));
            }
        }
        // The name carries the group's multiplier as text, so steps of one colour share a name.
        // Groups past the end of the list keep the name they were created with.
        if (colorIndex < static_cast<int>(multiplierInts.size()))
            step.SetName(std::to_string(multiplierInts[static_cast<size_t>(colorIndex)]));
        if (faceLook) {
            // In this look only the first step of each group is drawn and tagged; the others stay
            // in place with their renderer off.
            if (thisStepInGradient == 0) {
                step.SetTag("StepMultiplier");
                if (auto* f = step.GetComponent<MeshFilter>(); f && multiplierMesh)
                    f->sharedMesh = multiplierMesh;
            } else if (renderer) {
                renderer->SetEnabled(false);
            }
        }
        if (i == count - 1) break;
        if (++thisStepInGradient > stepsInGradient) {
            thisStepInGradient = 0;
            colorIndex =
                rainbowColors.empty() ? 0 : (colorIndex + 1) % static_cast<int>(rainbowColors.size());
        }
    }
    if (Transform* lift = elevator.Get(); lift && lastColor)
        if (auto* r = lift->gameObject()->GetComponent<MeshRenderer>())
            r->sharedMaterials.assign(2, lastColor);
}

// ---------------------------------------------------------------- ticks

// The glow shrinks away as the runner closes in. It was a per-tick factor at 60 frames a second;
// raised to the frame's share of that rate, any frame rate shrinks it alike.
void StairsScript::LateUpdate() {
    const PersScript* player = PersScript::playerPersScript.Get();
    Transform* glow = trophyGlow.Get();
    if (!player || !glow || !player->runOnFinishStairsB) return;
    const float d = glm::distance(player->carrier()->position(), player->stairsRunTargetPos);
    if (d >= kGlowRange) return;
    // At a distance of 5 the factor is 0.55 per tick. A frame at 30 a second counts as two ticks,
    // so it shrinks the glow by 0.55 squared, about 0.30.
    const float perTick = 0.1f + 0.9f * std::min(d / kGlowRange, 1.0f);
    glow->SetLocalScale(glow->localScale() * std::pow(perTick, Time::deltaTime() * kReferenceFrameRate));
}

// ---------------------------------------------------------------- operations

void StairsScript::SetTargetPos(PersScript& player) {
    GameObject* podium = thisTrophyPanel.Get();
    if (!podium) return;
    // One unit above the podium's origin serves both targets, until a PodiumTargetPos child
    // replaces the second one.
    player.stairsRunTargetPos = podium->transform()->position() + glm::vec3(0.0f, 1.0f, 0.0f);
    podiumRunTargetPos = player.stairsRunTargetPos;
    if (Transform* target = FindInTree(podium->transform(), "PodiumTargetPos"))
        podiumRunTargetPos = target->position();
    // Detached last, so moving or hiding the staircase afterwards doesn't take the podium along.
    podium->transform()->SetParent(nullptr, true);
}

// Tagged steps play the full clip and may rise; the others play the light one. A tagged step
// without a ClipPlayer still rises.
void StairsScript::AnimateStep(GameObject& step) {
    if (!faceLook) return;
    auto* clips = step.GetComponent<ClipPlayer>();
    if (step.CompareTag("StepMultiplier")) {
        if (clips) clips->Play("StairApear");
        RaiseStep(*step.transform());
    } else if (clips) {
        clips->Play("StairApearLight");
    }
}

void StairsScript::RaiseStep(Transform& step) {
    if (raiseSteps) StartRoutine(RaiseStepRoutine(&step));
}

Routine StairsScript::RaiseStepRoutine(Handle<Transform> step) {
    co_await WaitForSeconds(kRaiseDelay);
    Transform* t = step.Get();
    if (!t) co_return;
    // The target is fixed once, after the delay, from where the step then stands. The climb of 7
    // at 15 a second takes about 0.47 seconds.
    const glm::vec3 target = t->position() + glm::vec3(0.0f, kRaiseHeight, 0.0f);
    // The handle is looked up again each frame, so the routine ends quietly if the step is
    // destroyed on its way.
    while (Transform* s = step.Get()) {
        const glm::vec3 p = MoveTowards(s->position(), target, kRaiseSpeed * Time::deltaTime());
        s->SetPosition(p);
        // The exact comparison works because MoveTowards lands on the target itself instead of
        // passing it.
        if (p == target) break;
        co_await NextFrame();
    }
}

// Null before the build and also once the first step is destroyed.
Transform* StairsScript::FirstStep() const {
    return steps.empty() ? nullptr : steps.front().Get();
}

// Searches through the podium's handle, so it still works after SetTargetPos has detached the
// podium from the staircase.
Transform* StairsScript::PodiumChild(std::string_view name) const {
    const GameObject* podium = thisTrophyPanel.Get();
    return podium ? FindInTree(podium->transform(), name) : nullptr;
}

}  // namespace holdrun
