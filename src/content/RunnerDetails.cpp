/*
 * Fits a finished runner body with its footprints, shoes, particle effects and sound sources, and
 * stores a pointer to each in the runner's PersScript, which is the only result. The file-local
 * helpers make one piece each and Build wires them together. The skeleton must exist first,
 * because the worn shoes hang from the rig's shin bones. Meshes are function statics shared by the
 * runners, while the print and shoe looks are made anew for each Build call. Prints, loose shoes,
 * effects and sounds hang from the body itself, not from bones.
 */
#include "content/RunnerDetails.h"

#include <string>

#include "content/ProceduralTextures.h"
#include "content/RunnerRig.h"
#include "content/SoundSynth.h"
#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/Shapes.h"
#include "runner/FootprintScript.h"
#include "runner/NearMissScript.h"
#include "runner/PersScript.h"
#include "runner/Shoes.h"
#include "track/ObstacleDetector.h"

namespace holdrun {
namespace {

// A thick sole: a runner in shoes runs 0.1 higher than barefoot.
constexpr glm::vec3 kShoeHalfSize{0.085f, 0.1f, 0.14f};
// Together with the half size this puts the box between y = -0.165 and y = 0.035, so kSole below
// is the middle of its underside. Change the three constants together, or the print place leaves
// the sole.
constexpr glm::vec3 kShoeCentre{0.0f, -0.065f, 0.05f};
constexpr glm::vec3 kSole{0.0f, -0.165f, 0.05f};

// Built on the first call and then shared by worn and loose shoes of both feet, so editing the
// mesh for one shoe would change the others.
const std::shared_ptr<Mesh>& ShoeMesh() {
    static const std::shared_ptr<Mesh> m = Shapes::Box("Shoe", kShoeHalfSize, kShoeCentre);
    return m;
}

// A slab 0.14 wide, 0.26 long and 0.001 thick, since the box takes half sizes.
const std::shared_ptr<Mesh>& FootprintMesh() {
    static const std::shared_ptr<Mesh> m = Shapes::Box("Footprint", {0.07f, 0.0005f, 0.13f});
    return m;
}

// One material serves both feet of a runner: Build makes it once and passes it to the two pools.
std::shared_ptr<Material> FootprintMaterial() {
    auto m = std::make_shared<Material>("Holdrun/Transparent");
    m->name = "Footprint";
    m->SetMainTexture(ProceduralTextures::Footprint());
    m->doubleSided = true;  // the left print is the right one mirrored
    m->SetFloat("_Transparency", 0.0f);
    return m;
}

// Makes a fixed set of marks up front, numbered 0 to 7 with kFootprintsPerFoot at 8, so that a
// step can reuse a mark instead of creating an object.
Transform* FootprintPool(Transform* body, const char* name, const std::shared_ptr<Material>& look) {
    Transform* pool = Shapes::Empty(name, body)->transform();
    for (int i = 0; i < RunnerDetails::kFootprintsPerFoot; ++i) {
        GameObject* mark = Shapes::MeshObject("Footprint " + std::to_string(i), pool, FootprintMesh(), look);
        mark->AddComponent<FootprintScript>();  // shown but clear until placed
    }
    return pool;
}

// Places the shoe where the shin's first child sits, so the shin must already have that child. The
// order of the shoe's own children matters too: the model is child 0 and the print place child 1,
// which Build fetches by index.
Shoes* WornShoe(Transform* shin, const char* name, const std::shared_ptr<Material>& look) {
    GameObject* shoe = Shapes::Empty(name, shin, shin->GetChild(0)->localPosition());
    Shapes::MeshObject("Shoe Model", shoe->transform(), ShoeMesh(), look);
    Shapes::Empty("Footprint Place", shoe->transform(), kSole);
    return shoe->AddComponent<Shoes>();
}

// The loose copy starts switched off twice, as an inactive object and with its collider disabled.
// Activating the object alone therefore does not make it collide; the collider and the body are
// handed to Shoes for that purpose.
Shoes* LooseShoe(Transform* body, const char* name, const std::shared_ptr<Material>& look) {
    GameObject* shoe = Shapes::Empty(name, body);
    shoe->SetLayer(Layers::kDebris);
    Shapes::MeshObject("Shoe Model", shoe->transform(), ShoeMesh(), look);
    auto* box = shoe->AddComponent<BoxCollider>();
    // The collider takes full sizes, hence the doubling: 0.17 by 0.2 by 0.28, the same box as the
    // mesh.
    box->size = 2.0f * kShoeHalfSize;
    box->center = kShoeCentre;
    box->SetEnabled(false);
    auto* rb = shoe->AddComponent<Rigidbody>();
    rb->mass = 0.3f;
    rb->angularDrag = 0.5f;
    auto* s = shoe->AddComponent<Shoes>();
    s->colliderShoes = box;
    s->rb = rb;
    shoe->SetActive(false);
    return s;
}

// The settings in which the effects differ. Looks are filled by position in Build, so a new field
// belongs at the end or every initialiser shifts. Speed and size are pairs, low value first.
struct EffectLook {
    glm::vec4 start;
    glm::vec4 end;
    glm::vec2 speed;
    glm::vec2 size;
    float gravity;
    int burst;
    float rate;
    bool looping;
};

ParticleSystem* Effect(Transform* body, const char* name, const EffectLook& look) {
    GameObject* go = Shapes::Empty(name, body);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->startColor = look.start;
    ps->endColor = look.end;
    ps->startSpeed = look.speed;
    ps->startSize = look.size;
    ps->gravityModifier = look.gravity;
    ps->burstCount = look.burst;
    ps->emissionRate = look.rate;
    ps->looping = look.looping;
    // Room for the burst plus one second of emission: fire gets 4 + 45 = 49, a splash 24 + 0 = 24.
    // The floor of 1 keeps the cap above zero for a look without a burst.
    ps->maxParticles = std::max(look.burst, 1) + static_cast<int>(look.rate);
    return ps;
}

}  // namespace

void RunnerDetails::Build(PersScript& r) {
    Transform* body = r.transform();
    Engine& e = Engine::Get();

    auto print = FootprintMaterial();
    r.leftFootprintsParent = FootprintPool(body, "Left Footprints", print);
    r.rightFootprintsParent = FootprintPool(body, "Right Footprints", print);

    auto shoeLook = Shapes::Lit("Shoes", glm::vec4(0.93f, 0.93f, 0.95f, 1.0f));
    for (size_t i = 0; i < 2; ++i) {
        Transform* shin = nullptr;
        // Without a rig the shin stays null and the foot is skipped, which leaves its worn shoe,
        // loose shoe and print place as they were in the runner.
        if (auto* rig = body->gameObject()->GetComponent<RunnerRig>())
            shin = rig->Bone(i == 0 ? ERunnerBone::ShinL : ERunnerBone::ShinR);
        if (!shin) continue;
        r.shoes[i] = WornShoe(shin, i == 0 ? "Shoe.L" : "Shoe.R", shoeLook);
        r.shoesToThrow[i] = LooseShoe(body, i == 0 ? "Loose Shoe.L" : "Loose Shoe.R", shoeLook);
        (i == 0 ? r.leftFootprintPlace : r.rightFootprintPlace) = r.shoes[i]->transform()->GetChild(1);
    }

    r.nearMiss_Box = NearMissScript::AddTo(*body->gameObject(), r);
    // Pickups know a runner by its body's volume.
    if (auto* detector = body->gameObject()->GetComponentInChildren<ObstacleDetector>(true))
        detector->gameObject()->SetTag("Cucumber");

    // The end colour is white at zero alpha instead of black, so particles fade without darkening.
    const glm::vec4 white(1.0f), clear(1.0f, 1.0f, 1.0f, 0.0f);
    const EffectLook splash{white, clear, {1.5f, 3.0f}, {0.06f, 0.14f}, 1.0f, 24, 0.0f, false};
    const EffectLook puff{white, clear, {0.8f, 1.8f}, {0.08f, 0.16f}, 0.4f, 16, 0.0f, false};
    const EffectLook drops{white, clear, {2.0f, 4.0f}, {0.05f, 0.1f}, 1.2f, 30, 0.0f, false};
    // The one look that loops: 45 particles a second after a burst of 4, with negative gravity so
    // that they rise.
    const EffectLook fire{{1.0f, 0.75f, 0.2f, 1.0f},
                          {0.95f, 0.2f, 0.05f, 0.0f},
                          {0.6f, 1.2f},
                          {0.06f, 0.12f},
                          -0.3f,
                          4,
                          45.0f,
                          true};
    const EffectLook sparkle{{1.0f, 0.95f, 0.5f, 1.0f},
                             {1.0f, 1.0f, 1.0f, 0.0f},
                             {1.0f, 2.0f},
                             {0.05f, 0.1f},
                             -0.2f,
                             30,
                             0.0f,
                             false};
    // The looks are copied field by field into each system, so the locals may go out of scope, and
    // tuning one system later leaves the others alone.
    r.waterSplashPS = Effect(body, "Water Splash PS", splash);
    r.ripplePS = Effect(body, "Ripple PS", puff);
    r.leftHandSplashPS = Effect(body, "Left Hand Splash PS", splash);
    r.rightHandSplashPS = Effect(body, "Right Hand Splash PS", splash);
    r.leftGrinderPS = Effect(body, "Left Grinder PS", drops);
    r.rightGrinderPS = Effect(body, "Right Grinder PS", drops);
    r.bladeSplashPS = Effect(body, "Blade Splash PS", drops);
    r.needlePS = Effect(body, "Needle PS", drops);
    r.landingPS = Effect(body, "Landing PS", puff);
    r.hammerPS = Effect(body, "Hammer PS", drops);
    r.reviveUpgradePS = Effect(body, "Revive Upgrade PS", sparkle);
    r.rollPivotPS = Effect(body, "Roll Pivot PS", puff);
    r.leftLegFire = Effect(body, "Left Leg Fire", fire);
    r.rightLegFire = Effect(body, "Right Leg Fire", fire);
    // The upgrade's sparkle rises around the runner and stays with it.
    r.speedUpgradePS = Effect(body, "Speed Upgrade PS", sparkle);

    GameObject* sounds = e.CreateGameObject("Runner Sounds", body);
    r.multFootstepsASs = AudioSourcePool::Fill(*sounds, SoundSynth::Footstep(), 4, 0.35f);
    r.multPaddleASs = AudioSourcePool::Fill(*sounds, SoundSynth::Splash(), 3, 0.4f);
    r.multArrowASs = AudioSourcePool::Fill(*sounds, SoundSynth::Whoosh(), 3, 0.5f);
    for (Handle<AudioSource>& hand : r.multCrawlASs) {
        hand = sounds->AddComponent<AudioSource>();
        hand->clip = SoundSynth::Footstep();
        hand->volume = 0.3f;
        hand->pitch = 0.7f;  // a palm is duller than a sole
    }
    // Adds one source to the shared sounds object. Pitch is what separates effects made from the
    // same clip: the squeeze starts at 0.8 and ends at 1.3.
    auto single = [&](const std::shared_ptr<const AudioClip>& clip, float volume, float pitch = 1.0f) {
        auto* s = sounds->AddComponent<AudioSource>();
        s->clip = clip;
        s->volume = volume;
        s->pitch = pitch;
        return s;
    };
    r.waterSplashAS = single(SoundSynth::Splash(), 0.7f);
    r.pillowJumpAS = single(SoundSynth::Boing(), 0.6f);
    r.vacuumAS = single(SoundSynth::Whoosh(), 0.6f, 0.6f);
    r.squeezeStart = single(SoundSynth::Squish(), 0.6f, 0.8f);
    r.squeezeEnd = single(SoundSynth::Squish(), 0.6f, 1.3f);
    // A gem source that the runner already has is kept; the others above are assigned
    // unconditionally.
    if (!r.gemAS) r.gemAS = single(SoundSynth::GemBlip(), 0.5f);
}

}  // namespace holdrun
