// The runner's attachments and helpers: footprints, shoes, accessories, the effects it leaves in
// the world, a copy's set-up, and the sounds and haptics every runner state uses.
#include <cmath>

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/core/Methods.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "play/GameSeeds.h"
#include "play/SavedKeys.h"
#include "runner/FootprintScript.h"
#include "runner/PersScript.h"
#include "runner/Shoes.h"
#include "services/HapticManager.h"
#include "track/PlayersParentScript.h"

namespace holdrun {
namespace {

// The ray starts this far above the foot and is twice as long, so it finds ground up to 10 units
// above or below the foot. The same 10 limits how far the foot may be from the path's floor.
constexpr float kFootprintRayLift = 10.0f;
constexpr float kFootprintRayLength = 20.0f;
constexpr float kFootprintSurfaceLift = 0.01f;  // above the floor, so the print never flickers in it
constexpr int kNeedleCopies = 10;
constexpr uint32_t kFootprintLayers = Layers::Mask({Layers::kGround, Layers::kPlatforms});

void PlayEffect(ParticleSystem* ps) {
    if (ps) ps->Play();
}

// The alpha belongs to the effect's own fade; taking the runner's would flatten it.
glm::vec4 KeepAlpha(const glm::vec4& color, const glm::vec4& old) {
    return {color.r, color.g, color.b, old.a};
}

void Recolor(ParticleSystem* ps, const glm::vec4& color) {
    if (!ps) return;
    ps->startColor = KeepAlpha(color, ps->startColor);
    ps->endColor = KeepAlpha(color, ps->endColor);
}

}  // namespace

void PersScript::DescribeDetails(FieldVisitor& v) {
    v.Reference("leftFootprintsParent", leftFootprintsParent);
    v.Reference("rightFootprintsParent", rightFootprintsParent);
    v.Reference("leftFootprints", leftFootprints);
    v.Reference("rightFootprints", rightFootprints);
    v.Reference("leftFootprintsMRs", leftFootprintsMRs);
    v.Reference("rightFootprintsMRs", rightFootprintsMRs);
    v.State("leftFootprintIndex", leftFootprintIndex);
    v.State("rightFootprintIndex", rightFootprintIndex);
    v.Reference("leftFootprintPlace", leftFootprintPlace);
    v.Reference("rightFootprintPlace", rightFootprintPlace);
    v.Setting("leaveLeftFootprint", leaveLeftFootprint);
    v.Setting("leaveRightFootprint", leaveRightFootprint);
    v.State("leaveFootprints", leaveFootprints);
    v.Setting("alwaysLeaveFootprints", alwaysLeaveFootprints);
    v.State("footPrintStart", footPrintStart);
    v.State("footPrintEnd", footPrintEnd);
    v.Setting("footPrintDistance", footPrintDistance);
    v.Setting("footPrintTime", footPrintTime);
    v.State("footprintsColored", footprintsColored);
    v.Setting("mainColor", mainColor);
    v.Setting("footprintsColor", footprintsColor);
    v.Setting("splashColor", splashColor);
    v.Reference("shoes", shoes);
    v.Reference("shoesToThrow", shoesToThrow);
    v.State("hasShoeses", hasShoeses);
    v.Reference("accessoriesInUse", accessoriesInUse);
    v.Reference("accessoriesToThrow", accessoriesToThrow);
    v.State("shadowsOn", shadowsOn);
    v.Reference("leftGrinderPS", leftGrinderPS);
    v.Reference("rightGrinderPS", rightGrinderPS);
    v.Reference("bladeSplashPS", bladeSplashPS);
    v.Reference("needlePS", needlePS);
    v.Reference("landingPS", landingPS);
    v.Reference("hammerPS", hammerPS);
    v.Reference("reviveUpgradePS", reviveUpgradePS);
    v.Reference("rollPivotPS", rollPivotPS);
    v.Reference("speedUpgradePS", speedUpgradePS);
    v.Reference("needledPSs", needledPSs);
    for (glm::quat& q : needledPSRotations) v.State("needledPSRotations", q);
    multFootstepsASs.DescribeFields(v, "multFootstepsASs");
    multPaddleASs.DescribeFields(v, "multPaddleASs");
    multArrowASs.DescribeFields(v, "multArrowASs");
    v.Reference("multCrawlASs", multCrawlASs);
    v.Reference("waterSplashAS", waterSplashAS);
    v.Reference("pillowJumpAS", pillowJumpAS);
    v.Reference("vacuumAS", vacuumAS);
    v.Reference("squeezeStart", squeezeStart);
    v.Reference("squeezeEnd", squeezeEnd);
    v.State("stepHapticIntensity", stepHapticIntensity);
    v.State("stepHapticSharpness", stepHapticSharpness);
}

// ---------------------------------------------------------------- set-up

// Effects stay in the world where they were started, so they leave the body; each takes the
// runner's colours.
void PersScript::PrepareEffects() {
    if (PlayersParentScript* roster = playersParentScript.Get()) {
        // The carrier's place among its siblings picks the colours; a carrier without a parent
        // counts as slot 1. The two colour lists are checked separately, and a slot beyond a
        // list's end leaves the colour as it was set.
        const size_t slot = static_cast<size_t>(carrier()->parent() ? carrier()->GetSiblingIndex() : 1);
        if (slot < roster->mainColors.size()) mainColor = roster->mainColors[slot];
        if (slot < roster->cuttedColors.size()) footprintsColor = splashColor = roster->cuttedColors[slot];
    }
    GameObject* holder = nullptr;
    // Without a roster or its container this stays null, and the effects below are detached
    // without a new parent.
    if (PlayersParentScript* roster = playersParentScript.Get()) holder = roster->psContainer.Get();
    Transform* container = holder ? holder->transform() : nullptr;
    const Handle<ParticleSystem>* effects[] = {
        &waterSplashPS,   &ripplePS,      &leftHandSplashPS, &rightHandSplashPS, &leftGrinderPS,
        &rightGrinderPS,  &bladeSplashPS, &needlePS,         &landingPS,         &hammerPS,
        &reviveUpgradePS, &rollPivotPS,   &leftLegFire,      &rightLegFire};
    // The world pose is kept, so leaving the body does not move an effect.
    for (const Handle<ParticleSystem>* e : effects)
        if (ParticleSystem* ps = e->Get()) ps->transform()->SetParent(container, true);
    // The footprint pools leave the body too, or prints already on the ground would travel along
    // with the runner.
    for (Transform* pool : {leftFootprintsParent.Get(), rightFootprintsParent.Get()})
        if (pool) pool->SetParent(container, true);

    // Two groups get two colours: these the main one, the water effects below the splash colour.
    // The leg fires, reviveUpgradePS and speedUpgradePS are in neither group and keep their own.
    for (ParticleSystem* ps : {rollPivotPS.Get(), bladeSplashPS.Get(), landingPS.Get(), leftGrinderPS.Get(),
                               rightGrinderPS.Get(), needlePS.Get(), hammerPS.Get()})
        Recolor(ps, mainColor);
    for (ParticleSystem* ps :
         {waterSplashPS.Get(), ripplePS.Get(), leftHandSplashPS.Get(), rightHandSplashPS.Get()})
        Recolor(ps, splashColor);

    // The needles stick in several places at once: the effect and ten copies of it.
    needledPSs.clear();
    // Both lists are filled in step, so entry i of one belongs to entry i of the other: the
    // original at 0 and its ten copies at 1 to 10.
    needledPSRotations.clear();
    if (ParticleSystem* needle = needlePS.Get()) {
        GameObject* source = needle->gameObject();
        // Switched off before it is copied, so the copies come out inactive as well.
        source->SetActive(false);
        needledPSs.emplace_back(needle);
        needledPSRotations.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
        std::string base = source->GetName();
        // Drops the engine's suffix and whatever follows it, so a source called "Needle(Clone)"
        // gives "Needle (0)" to "Needle (9)" and names do not grow when a copied runner is
        // prepared.
        if (const size_t cut = base.find("(Clone)"); cut != std::string::npos) base.erase(cut);
        for (int i = 0; i < kNeedleCopies; ++i) {
            GameObject* copy = Engine::Get().Instantiate(*source, container);
            copy->SetName(base + " (" + std::to_string(i) + ")");
            copy->SetLayer(Layers::kDebris);
            needledPSs.emplace_back(copy->GetComponent<ParticleSystem>());
            needledPSRotations.emplace_back(1.0f, 0.0f, 0.0f, 0.0f);
        }
    }
}

void PersScript::CollectFootprints() {
    auto collect = [](Transform* parent, std::vector<Handle<Transform>>& marks,
                      std::vector<Handle<MeshRenderer>>& renderers) {
        marks.clear();
        renderers.clear();
        if (!parent) return;
        // Each child adds to both lists, even one without a renderer, so that a mark and its
        // renderer share an index. The lists are emptied first, which makes a repeated call
        // harmless to that pairing.
        for (Transform* child : parent->GetChildren()) {
            marks.emplace_back(child);
            renderers.emplace_back(child->gameObject()->GetComponent<MeshRenderer>());
        }
    };
    collect(leftFootprintsParent.Get(), leftFootprints, leftFootprintsMRs);
    collect(rightFootprintsParent.Get(), rightFootprints, rightFootprintsMRs);
}

// One material for both pools in the footprint colour; each marker then fades its own copy.
void PersScript::ColorFootprints() {
    // Runs once per runner; a second pass would build the materials again and undo any fade in
    // progress.
    if (footprintsColored) return;
    footprintsColored = true;
    std::shared_ptr<Material> shared;
    for (auto* list : {&leftFootprintsMRs, &rightFootprintsMRs})
        for (Handle<MeshRenderer>& h : *list) {
            MeshRenderer* r = h.Get();
            // A marker without a renderer or a material is passed over; the first one that has
            // both supplies the template for the rest.
            if (!r || !r->sharedMaterial()) continue;
            if (!shared) {
                // A copy, so that recolouring does not reach other users of the original material.
                shared = std::make_shared<Material>(*r->sharedMaterial());
                for (std::string_view p : {"_ColorMain", "_MidColor", "_SpecColor", "_Color"})
                    shared->SetColor(p, footprintsColor);
                // The same value that PlaceFootprint gives a print at the far end of its stretch,
                // so unused marks start out faded.
                shared->SetFloat("_Transparency", 0.0f);
            }
            r->SetSharedMaterial(shared);
            r->material();  // its own copy now, so a fade never allocates on the frame path
        }
}

// A copy made by the cut takes the place of the runner it replaces in the roster's list.
void PersScript::SetUpClone() {
    if (PlayersParentScript* roster = playersParentScript.Get()) {
        const int slot = carrier()->parent() ? carrier()->GetSiblingIndex() : 1;
        const int position = RosterPositionOfSlot(slot);
        // Covers both an unknown slot, which comes back as -1, and a roster shorter than the
        // position asked for.
        if (position >= 0 && position < static_cast<int>(roster->persScripts.size()))
            roster->persScripts[static_cast<size_t>(position)] = this;
    }
    // The handles in accessoriesInUse are turned to this body's own accessories, matched by name.
    for (Transform* holder : {headAccessory.Get(), waistAccessory.Get(), spineAccessory.Get(),
                              chestAccessory.Get(), rightHandAccessory.Get(), leftHandAccessory.Get()})
        UpdateAccessories(holder);
}

// The lists differ in order: slot 1 comes first in the roster, slot 0 second and slot 2 third.
// Other slots have no position, and the caller must check for -1.
int PersScript::RosterPositionOfSlot(int laneSlot) {
    switch (laneSlot) {
        case 0:
            return 1;
        case 1:
            return 0;
        case 2:
            return 2;
        default:
            return -1;
    }
}

// ---------------------------------------------------------------- footprints

void PersScript::PlaceLeftFootprint() {
    PlaceFootprint(true);
}

void PersScript::PlaceRightFootprint() {
    PlaceFootprint(false);
}

// The distance kept here sets how the prints fade; it does not end them. Leaving prints stops when
// the flag falls in StopFootprints.
void PersScript::StartFootPrints() {
    leaveFootprints = true;
    footPrintStart = overallDistance;
    footPrintEnd = footPrintStart + footPrintDistance;
}

void PersScript::StopFootprints() {
    // The runner and the delay are parameters because a coroutine keeps its parameters in its own
    // frame. Captures would live in the lambda object, which is gone before the wait is over.
    StartRoutine([](PersScript& self, float delay) -> Routine {
        co_await WaitForSeconds(delay);
        self.leaveFootprints = false;
    }(*this, footPrintTime));
}

void PersScript::PlaceFootprint(bool left) {
    // Haptic and sound come ahead of every check below, so a step is felt and heard even where no
    // print can be left.
    if (isPlayer && hapticByStep) StepHaptic();
    PlayMultipleFootstepAS();
    std::vector<Handle<Transform>>& pool = left ? leftFootprints : rightFootprints;
    Transform* place = (left ? leftFootprintPlace : rightFootprintPlace).Get();
    if (!(left ? leaveLeftFootprint : leaveRightFootprint) || !(leaveFootprints || alwaysLeaveFootprints) ||
        !place || pool.empty())
        return;
    // A reference to the member, so the step forward below is remembered for the next print of
    // this foot.
    int& index = left ? leftFootprintIndex : rightFootprintIndex;
    // The pools can be collected anew with fewer marks, so an index that no longer fits starts
    // over.
    if (index < 0 || index >= static_cast<int>(pool.size())) index = 0;
    Transform* mark = pool[static_cast<size_t>(index)].Get();
    // The pool is used as a ring, and the oldest mark is taken again: with 8 marks, 7 is followed
    // by 0. The index moves on before the null test, so a missing mark costs one print and does
    // not block the foot.
    index = (index + 1) % static_cast<int>(pool.size());
    if (!mark) return;

    const glm::vec3 up = transform()->up();
    glm::vec3 point, normal;
    Transform* ground = nullptr;
    bool movingGround = false;
    RaycastHit hit;
    // The ray runs along the body's own up axis, so it also meets the floor on a slope. Triggers
    // are ignored, as a print needs a solid surface.
    if (Physics::Raycast(place->position() + up * kFootprintRayLift, -up, hit, kFootprintRayLength,
                         kFootprintLayers, EQueryTriggerInteraction::Ignore) &&
        hit.collider) {
        point = hit.point;
        normal = hit.normal;
        ground = hit.collider->transform();
        // Ground with a rigidbody or on the platform layer may move, and the print has to move
        // with it.
        movingGround = hit.rigidbody || hit.collider->gameObject()->layer() == Layers::kPlatforms;
    } else if (const SplineFollower* f = splineFollower.Get(); f && f->spline && followSpline) {
        // The path's own floor is ground too, where no collider marks it.
        normal = f->lastSample.up;
        // Signed height of the foot over the path's floor, measured along its normal. Taking that
        // much off again drops the point onto the floor: a foot 0.3 above it yields a point 0.3
        // lower. A foot more than 10 away leaves no print.
        const float height = glm::dot(place->position() - f->lastSample.position, normal);
        if (std::fabs(height) > kFootprintRayLift) return;
        point = place->position() - height * normal;
    } else {
        return;
    }
    // Set on each use, with x mirrored for the left foot.
    mark->SetLocalScale(left ? glm::vec3(-1.0f, 1.0f, 1.0f) : glm::vec3(1.0f));
    // Both prints point where the foot does; the mirror alone makes the left one a left foot.
    const glm::vec3 forward = SafeNormalize(glm::cross(place->right(), normal), carrier()->forward());
    mark->SetPositionAndRotation(point + normal * kFootprintSurfaceLift, LookRotation(forward, normal));
    FootprintScript* print = mark->gameObject()->GetComponent<FootprintScript>();
    // Null matters here: a mark taken from the ring again may still be stuck to a platform from
    // its earlier use.
    if (print) print->StickTo(movingGround ? ground : nullptr);
    if (!mark->gameObject()->activeSelf()) mark->gameObject()->SetActive(true);
    if (!print) return;
    // Runners that leave prints all the time have no stretch to fade over, so the print is just
    // reset.
    if (alwaysLeaveFootprints) {
        print->ResetFootprint();
        return;
    }
    // The span is negative, which makes the value run from 1 at the start to 0 at the end. With a
    // start at 100 and an end at 120, a print at 105 gets -15 / -20 = 0.75 and a transparency
    // value of 0.675. Beyond the end the clamp holds it at 0.
    const float span = footPrintStart - footPrintEnd;
    const float along = span != 0.0f ? Clamp01((overallDistance - footPrintEnd) / span) : 0.0f;
    // A mark taken again gets its full time back, or it would go on with what its last use left
    // over.
    print->timer = print->time_;
    print->SetTransparency(0.9f * along);
}

// ---------------------------------------------------------------- shoes

void PersScript::FindShoes() {
    // Left and right are told apart by the order of the search alone: the first worn shoe found
    // goes to index 0, left, the second to 1, right. If fewer are found, the remaining entry keeps
    // its former shoe.
    std::vector<Shoes*> found;
    gameObject()->GetComponentsInChildren(found, true);
    int next = 0;
    for (Shoes* s : found) {
        if (next >= 2) break;
        // The loose pair can still hang under the runner, as it does until SetShoesOnStart
        // detaches it, and must not be taken for the worn one.
        if (s == shoesToThrow[0].Get() || s == shoesToThrow[1].Get()) continue;
        shoes[static_cast<size_t>(next++)] = s;
    }
    for (size_t i = 0; i < 2; ++i) {
        Shoes* s = shoes[i].Get();
        if (!s) continue;
        s->TakeVisibleChild();
        // The footprint place is the shoe's second child. A shoe without one clears the place, and
        // PlaceFootprint then leaves no print for that foot.
        Transform* place = s->transform()->childCount() > 1 ? s->transform()->GetChild(1) : nullptr;
        (i == 0 ? leftFootprintPlace : rightFootprintPlace) = place;
    }
}

void PersScript::SetShoesOnStart(const std::shared_ptr<Material>& shoesMaterial) {
    FindShoes();
    for (size_t i = 0; i < 2; ++i) {
        if (Shoes* loose = shoesToThrow[i].Get()) {
            loose->gameObject()->SetActive(false);
            // Loose shoes live outside the body, so that hiding or moving the runner does not
            // affect a shoe in flight.
            loose->transform()->SetParent(nullptr, true);
            loose->TakeVisibleChild();
            // Without a material given, loose and worn shoes keep the one they have.
            if (MeshRenderer* r = loose->meshRenderer.Get(); r && shoesMaterial)
                r->SetSharedMaterial(shoesMaterial);
        }
        if (Shoes* worn = shoes[i].Get())
            if (MeshRenderer* r = worn->meshRenderer.Get(); r && shoesMaterial)
                r->SetSharedMaterial(shoesMaterial);
    }
}

void PersScript::SwitchShoesOn() {
    FindShoes();
    for (Handle<Shoes>& h : shoes)
        if (Shoes* s = h.Get()) s->gameObject()->SetActive(true);
    // The shoes take the place of the feet, which are scaled to nothing so that they do not show
    // through.
    FootsSizeToZero();
    hasShoeses = true;
}

void PersScript::SwitchShoesOff() {
    for (auto* list : {&shoes, &shoesToThrow})
        for (Handle<Shoes>& h : *list)
            if (Shoes* s = h.Get()) s->gameObject()->SetActive(false);
    FootsSizeToOne();
}

// Any of the variants throws, whatever the flag says: the callers only ever pass true.
void PersScript::SwitchShoesOff(bool /*throwShoes*/, float upSpeed) {
    // The vector picks the overload below, not this one again; the speed goes straight up.
    SwitchShoesOff(true, glm::vec3(0.0f, upSpeed, 0.0f));
}

void PersScript::SwitchShoesOff(bool /*throwShoes*/, glm::vec3 velocity) {
    // A shoe that is not shown is skipped inside ThrowShoe, but both feet come back in either
    // case.
    for (int i = 0; i < 2; ++i) ThrowShoe(i, velocity, 20.0f, 30.0f);
    FootsSizeToOne();
}

void PersScript::ThrowLeftShoesOnFinish() {
    // Looks the pair up again before the throw. The right throw does not, and works with the shoes
    // as they were last found.
    FindShoes();
    ThrowShoe(0, glm::vec3(0.0f, 7.5f, 0.0f) + 3.0f * transform()->forward(), 40.0f, 60.0f);
    ShowFoot(0, true);
}

void PersScript::ThrowRightShoesOnFinish() {
    ThrowShoe(1, glm::vec3(0.0f, 7.5f, 0.0f) + 3.0f * transform()->forward(), 40.0f, 60.0f);
    ShowFoot(1, true);
}

void PersScript::ThrowShoesInAir() {
    SwitchShoesOff(true, 10.0f);
}

// A shown worn shoe is hidden and its loose copy flies off from where it was; a hidden one stays.
void PersScript::ThrowShoe(int index, const glm::vec3& velocity, float minSpin, float maxSpin) {
    Shoes* worn = shoes[static_cast<size_t>(index)].Get();
    Shoes* loose = shoesToThrow[static_cast<size_t>(index)].Get();
    // Hiding the worn shoe right after this test makes a second throw do nothing, so a shoe in
    // flight is not called back.
    if (!worn || !worn->gameObject()->activeInHierarchy()) return;
    worn->gameObject()->SetActive(false);
    if (!loose) return;
    Transform* t = loose->transform();
    // Detached before it is placed, so the pose below counts in world space.
    t->SetParent(nullptr, true);
    t->SetPositionAndRotation(worn->transform()->position(), worn->transform()->rotation());
    // Without a parent the local scale is the world scale, so the loose shoe takes the size at
    // which the worn one was seen.
    if (GameObject* visible = worn->childGO.Get()) t->SetLocalScale(visible->transform()->lossyScale());
    if (Collider* c = loose->colliderShoes.Get()) c->SetEnabled(true);
    loose->gameObject()->SetActive(true);
    if (Rigidbody* rb = loose->rb.Get()) {
        // The body has to be dynamic and enabled before it is given velocities, as a kinematic one
        // does not move by them.
        rb->isKinematic = false;
        rb->SetEnabled(true);
        rb->SetVelocity(velocity);
        // Spinning about the runner's right axis makes the shoe tumble forwards or backwards
        // instead of sideways.
        rb->SetAngularVelocity(transform()->right() * GameSeeds::effects.Range(minSpin, maxSpin));
    }
}

void PersScript::ShowFoot(int index, bool shown) {
    const size_t i = static_cast<size_t>(index);
    Transform* shin = shinBones[i].Get();
    // The foot bone is found by name under its shin. If either is missing, nothing is scaled.
    Transform* foot = shin ? shin->Find(index == 0 ? "foot.L" : "foot.R") : nullptr;
    if (foot) foot->SetLocalScale(glm::vec3(shown ? 1.0f : 0.0f));
}

void PersScript::FootsSizeToOne() {
    ShowFoot(0, true);
    ShowFoot(1, true);
}

void PersScript::FootsSizeToZero() {
    ShowFoot(0, false);
    ShowFoot(1, false);
}

// ---------------------------------------------------------------- accessories

// A holder with nothing in it is no accessory. A worn one gets a loose copy, kept hidden far below
// the track until a cut throws it.
void PersScript::AddAccessories(Transform* accessory) {
    // accessoriesInUse and accessoriesToThrow stay in step, so index i names a worn piece and its
    // loose copy.
    if (!accessory || accessory->childCount() == 0) return;
    GameObject* go = accessory->gameObject();
    accessoriesInUse.emplace_back(go);
    if (!go->activeSelf()) {
        // An accessory that is not worn gets an empty entry; leaving it out would shift the copies
        // that come after.
        accessoriesToThrow.emplace_back();
        return;
    }
    GameObject* copy =
        Engine::Get().Instantiate(*go, glm::vec3(0.0f, -20.0f, 0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    auto* rb = copy->GetComponent<Rigidbody>();
    // The copy must be able to fall when thrown, so it gets a body if the accessory came without
    // one.
    if (!rb) rb = copy->AddComponent<Rigidbody>();
    rb->isKinematic = false;
    copy->SetActive(false);
    // The clip would otherwise keep moving the copy against its physics.
    if (auto* player = copy->GetComponent<ClipPlayer>()) player->SetEnabled(false);
    // In the copy, each active child that has children of its own shows the first of them.
    for (Transform* child : copy->transform()->GetChildren())
        if (child->gameObject()->activeSelf() && child->childCount() > 0)
            child->GetChild(0)->gameObject()->SetActive(true);
    accessoriesToThrow.emplace_back(copy);
}

void PersScript::UpdateAccessories(Transform* accessory) {
    if (!accessory) return;
    // Names decide the match, so accessories need distinct names: two entries called the same
    // would both end up at this object.
    for (Handle<GameObject>& worn : accessoriesInUse)
        if (GameObject* go = worn.Get(); go && go->GetName() == accessory->gameObject()->GetName())
            worn = accessory->gameObject();
}

// The renderer draws no cast shadows yet; the flag is what regeneration and rolling read.
void PersScript::SwitchShadowsOn() {
    shadowsOn = true;
}

void PersScript::SwitchShadowsOff() {
    shadowsOn = false;
}

// ---------------------------------------------------------------- sounds, haptics, effects

void PersScript::PlaySound(AudioSource* source) {
    // Takes null, and stays silent for runners other than the player's or with sound switched off.
    // Callers need no checks of their own.
    if (source && isPlayer && HapticManager::SoundEnabled()) source->Play();
}

void PersScript::StopSound(AudioSource* source) {
    // The sound setting is not asked here, so a sound begun before it was switched off can still
    // be stopped.
    if (source && isPlayer) source->Stop();
}

void PersScript::PlayMultipleFootstepAS() {
    // PlaySound tests for the player too, but the argument is evaluated first; this test keeps
    // other runners from drawing on Next().
    if (isPlayer) PlaySound(multFootstepsASs.Next());
}

void PersScript::PlayMultiplePaddleAS() {
    if (isPlayer) PlaySound(multPaddleASs.Next());
}

void PersScript::PlayMultipleArrowAS() {
    if (isPlayer) PlaySound(multArrowASs.Next());
}

void PersScript::LeftHandCrawl() {
    // The crawl steps sound just while the runner is injured; index 0 is the left hand, 1 the
    // right.
    if (injuredB) PlaySound(multCrawlASs[0].Get());
}

void PersScript::RightHandCrawl() {
    if (injuredB) PlaySound(multCrawlASs[1].Get());
}

void PersScript::StepHaptic() {
    HapticManager::HapticImpact(stepHapticIntensity, stepHapticSharpness);
    // The next line is counted from this step: at a distance of 50 with a spacing of 2 it lies at
    // 52.
    nextLineDistance = overallDistance + hapticLineDistance;
}

void PersScript::PlaySpeedUpgradePS() {
    PlayEffect(speedUpgradePS.Get());
}

AudioSource* PersScript::SelectSoundInParent(Transform* parent) {
    if (!parent) return nullptr;
    AudioSource* found = nullptr;
    for (Transform* child : parent->GetChildren())
        if (child->gameObject()->activeSelf()) found = child->gameObject()->GetComponent<AudioSource>();
    return found;
}

Transform* PersScript::FindNearest(const glm::vec3& point, const std::vector<Transform*>& objects) {
    Transform* nearest = nullptr;
    // Also the search range: objects 1000 units away or farther are not found, and the result can
    // be null for a list that is not empty. At equal distances the first in the list is kept.
    float best = 1000.0f;
    for (Transform* t : objects) {
        if (!t) continue;
        const float d = glm::length(t->position() - point);
        if (d < best) {
            best = d;
            nearest = t;
        }
    }
    return nearest;
}

}  // namespace holdrun
