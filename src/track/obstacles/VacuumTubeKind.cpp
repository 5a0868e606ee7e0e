/*
 * Builds a tower, an arm and a chain of hose bones, then gives TubeScript the handles and sizes it
 * needs to bend that chain. A looping clip drives the script's angleRatio from one side to the
 * other and back, and its events switch the obstacle's action on and off. The bone spacing used
 * here and the one given to the script have to agree, or the segments no longer meet the bones.
 */
#include "track/obstacles/VacuumTubeKind.h"

#include <string>

#include "camera/CameraSetter.h"
#include "platform/core/GameObject.h"
#include "platform/scene/Shapes.h"
#include "track/obstacles/TubeScript.h"

namespace holdrun {

using namespace CrusherParts;

void VacuumTubeKind::BuildKind(GameObject& obstacle, const VacuumTubeSettings& s) const {
    constexpr float kHoseRadius = 0.3f;
    const Palette palette = MakePalette({0.20f, 0.80f, 0.80f, 1.0f});
    Transform* root = obstacle.transform();
    // The hose leaves a tower beside the road ahead and runs back over the lanes to the marker.
    const float reach = static_cast<float>(s.bones - 1) * s.boneLength;
    const float towerX = kRoadHalfWidth + 0.8f;
    // Block takes half sizes, so equal half height and centre height stand the tower on the road:
    // at height 2.6 both are 1.7, and it spans 0 to 3.4.
    Block("Tower", root, {0.5f, 0.5f * (s.height + 0.8f), 0.5f}, {towerX, 0.5f * (s.height + 0.8f), reach},
          palette.frame);
    Block("Arm", root, {0.5f * towerX, 0.2f, 0.2f}, {0.5f * towerX, s.height + 0.4f, reach}, palette.stripe);

    // The hose starts reach ahead of the marker and its bones run back from there. With 8 bones
    // 0.75 apart reach is 5.25, so the last bone lands at z 0, where the nozzle is built.
    GameObject* hose = Empty("Hose", root, {0.0f, s.height, reach});
    auto segment = Shapes::Cylinder("Hose Segment", kHoseRadius, s.boneLength + 0.1f, 16);
    for (int i = 0; i < s.bones; ++i) {
        // TubeScript counts and indexes the hose's direct children as bones, so nothing else may
        // be parented to the hose itself.
        GameObject* bone = Empty("Hose Bone " + std::to_string(i), hose->transform(),
                                 {0.0f, 0.0f, -s.boneLength * static_cast<float>(i)});
        if (i + 1 == s.bones) break;  // the nozzle sits on the last bone
        // Each segment reaches back toward the next bone.
        GameObject* m = Shapes::MeshObject("Hose Segment", bone->transform(), segment,
                                           i % 2 ? palette.steel : palette.accent);
        // The quarter turn lays the upright cylinder along z, and half a bone length back centres
        // it between this bone and the next. Being a child of the bone, it follows the bend.
        m->transform()->SetLocalPositionAndRotation({0.0f, 0.0f, -0.5f * s.boneLength},
                                                    Euler(90.0f, 0.0f, 0.0f));
    }

    // Kept under the root, not the hose, so that it is not counted as a bone; TubeScript moves it
    // every frame.
    GameObject* nozzle = Empty("Nozzle", root, {0.0f, s.height, 0.0f});
    Shapes::MeshObject("Nozzle Mouth", nozzle->transform(), Shapes::Cylinder("Nozzle", 0.6f, 0.6f),
                       palette.danger)
        ->transform()
        ->SetLocalPosition({0.0f, -0.4f, 0.0f});
    GameObject* suck = Empty("Suck", nozzle->transform());
    // The beam fills the gap from the mouth's lower edge to the road: at height 2.6 it is 1.9 long
    // and centred at -1.65, so it spans -0.7 to -2.6 below the nozzle.
    Shapes::MeshObject("Suck Beam", suck->transform(), Shapes::Cylinder("Suck", 0.45f, s.height - 0.7f, 16),
                       Shapes::Lit("Suck", {0.75f, 0.95f, 1.0f, 1.0f}))
        ->transform()
        ->SetLocalPosition({0.0f, -0.5f * (s.height + 0.7f), 0.0f});
    // Sits under the same object as the beam, the one TubeScript switches through suckPS.
    ReviveBlock(suck->transform(), "Suck Volume", {1.2f, s.height, 1.2f}, {0.0f, -0.5f * s.height, 0.0f});

    auto* tube = obstacle.AddComponent<TubeScript>();
    tube->bonesParent = hose->transform();
    // Bone 0 keeps its built pose and bone 1 gets the minimum angle, 0, so the hose leaves the
    // tower straight. The first visible turn is at bone 2, a sixth of the full bend with 8 bones.
    tube->startBone = 1;
    tube->minAngle = 0.0f;
    tube->maxAngle = s.maxAngle;
    tube->anglesCurve = AnimationCurve::Linear();
    tube->interBoneDist = s.boneLength;
    tube->nozzleTr = nozzle->transform();
    tube->suckPS = suck;

    // The nozzle sweeps from one side of the road to the other and back; it sucks in the middle
    // of the cycle.
    const PhaseTimes phases = s.Times();
    auto clip = CycleClip("VacuumCycle", phases);
    const float t = phases.length;
    // The last key repeats the first, so the sweep joins up when the clip starts over.
    clip->SetFieldCurve("", "TubeScript", "angleRatio", Eased({{0.0f, -1.0f}, {0.5f * t, 1.0f}, {t, -1.0f}}));
    clip->AddEvent(phases.closed, "ActivateAction");
    clip->AddEvent(phases.opening, "DeactivateAction");
    LoopCycle(obstacle, std::move(clip));
}

void VacuumTubeKind::FillKindHolder(GameObject& obstacle, const VacuumTubeSettings& /*s*/,
                                    CameraSetter& holder) const {
    // Looked up by name, so this string has to match the one BuildKind gives the nozzle.
    holder.actionTargetTr = FindPart(obstacle, "Nozzle");
}

}  // namespace holdrun
