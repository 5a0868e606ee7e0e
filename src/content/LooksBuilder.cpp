/*
 * Builds a level's look from the environment table: materials, scenery, runner faces and emotion
 * icons, the last two painted pixel by pixel. BuildColorScheme has to run before
 * UseSharedMaterials, since it fills the static materials that the latter swaps into a track by
 * name. The scheme refers to those same material objects, so a change to one shows on whatever
 * renders with it. The faces and icons stand apart from that order: BuildFace needs a body with a
 * head bone, BuildEmojis a canvas.
 */
#include "content/LooksBuilder.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/ProceduralTextures.h"
#include "content/RunnerBody.h"
#include "content/RunnerRig.h"
#include "content/UiPieces.h"
#include "effects/ColorScheme.h"
#include "effects/EmojisManager.h"
#include "effects/FaceManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/RenderSettings.h"
#include "platform/scene/Shapes.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play/GameManager.h"

namespace holdrun {
namespace {

// ---- environments ----

std::shared_ptr<Material> Colored(std::string name, const char* shader, const glm::vec4& color) {
    // Makes a fresh material on each call, so two looks with equal colours still get separate
    // objects and one can be recoloured without touching the other.
    auto m = std::make_shared<Material>(shader);
    m->name = std::move(name);
    m->SetMainColor(color);
    return m;
}

std::shared_ptr<Material> FloorOf(const EnvironmentLook& look) {
    auto m = Colored(look.name + " Floor", "Holdrun/Lit", look.floorColor);
    // Both slots take the same shared picture, so the floors of two environments differ in name
    // and colour alone.
    m->SetMainTexture(ProceduralTextures::TrackFloor());
    m->SetTexture("_Texture", ProceduralTextures::TrackFloor());
    m->SetColor("_SpecColor", glm::vec4(0.08f, 0.08f, 0.08f, 1.0f));
    return m;
}

std::shared_ptr<Material> SkyOf(const EnvironmentLook& look) {
    auto m = Colored(look.name + " Sky", "Holdrun/Sky", look.skyTop);
    m->SetColor("_HorizonColor", look.skyHorizon);
    m->SetColor("_GroundColor", look.skyHorizon);
    return m;
}

std::shared_ptr<Material> WaterOf(const EnvironmentLook& look) {
    // Null stands for an environment without water. BuildColorScheme stores it all the same, which
    // keeps the water list on the same indices as the others.
    if (!look.hasWater) return nullptr;
    auto m = std::make_shared<Material>("Holdrun/Transparent");
    m->name = look.name + " Water";
    m->SetColor("_DepthGradientShallow", look.waterShallow);
    m->SetColor("_DepthGradientDeep", look.waterDeep);
    m->SetColor("_FoamColor", look.waterFoam);
    m->SetMainTexture(ProceduralTextures::Water());
    m->SetColor("_MainTex_ST", glm::vec4(60.0f, 60.0f, 0.0f, 0.0f));
    return m;
}

// A few props beside the track, far enough out that no runner meets them.
GameObject* BuildScenery(const EnvironmentLook& look, Transform* parent) {
    GameObject* root = Engine::Get().CreateGameObject(look.name + " Scenery", parent);
    // Starts hidden: BuildColorScheme makes one scenery for every environment in the table, and
    // they would otherwise all stand in the same place at once.
    root->SetActive(false);
    // Ice in the floor's own white would vanish into a pale fog; a shade of the deep water keeps it seen.
    const glm::vec4 ice = glm::mix(look.floorColor, look.waterDeep, 0.35f);
    const glm::vec4 trunk = look.obstacle2, leaf = look.scenery == 2 ? ice : look.obstacle1;
    auto base = Shapes::Lit(look.name + " Scenery Base", trunk);
    auto top = Shapes::Lit(look.name + " Scenery Top",
                           look.scenery == 0 ? glm::vec4(0.98f, 0.78f, 0.86f, 1.0f) : leaf);
    // Without water under it the scenery would float over the sky's lower half.
    if (!look.hasWater) {
        // The props' origins are at y -3 and this slab is at -2, so it also covers their lower
        // ends.
        Shapes::MeshObject("Ground", root->transform(), Shapes::Box("Ground", {900.0f, 0.05f, 900.0f}),
                           Shapes::Lit(look.name + " Ground", glm::mix(look.fogColor, look.obstacle2, 0.3f)))
            ->transform()
            ->SetLocalPosition({0.0f, -2.0f, 150.0f});
    }
    for (int i = 0; i < 24; ++i) {
        // Props come in pairs, even i on the negative side and odd on the positive, each pair 22
        // further along, from z -20 to 222. The integer division i / 2 makes the pairs. The (i *
        // 7) % 5 term spreads the distance from the middle over 14 to 26 without a random source,
        // so each build gives the same layout. For i = 3: side 1, z = -20 + 1 * 22 = 2, x = 14 + 1
        // * 3 = 17.
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = -20.0f + static_cast<float>(i / 2) * 22.0f;
        const float x = side * (14.0f + static_cast<float>((i * 7) % 5) * 3.0f);
        GameObject* prop = Engine::Get().CreateGameObject("Prop", root->transform());
        prop->transform()->SetLocalPosition({x, -3.0f, z});
        if (look.scenery == 0) {
            Shapes::MeshObject("Trunk", prop->transform(), Shapes::Cylinder("Trunk", 0.5f, 5.0f, 10), base)
                ->transform()
                ->SetLocalPosition({0.0f, 2.5f, 0.0f});
            Shapes::MeshObject("Crown", prop->transform(), Shapes::Sphere("Crown", 2.4f, 8, 12), top)
                ->transform()
                ->SetLocalPosition({0.0f, 6.0f, 0.0f});
        } else if (look.scenery == 1) {
            Shapes::MeshObject("Dune", prop->transform(), Shapes::Sphere("Dune", 5.0f, 8, 14), base)
                ->transform()
                ->SetLocalScale({1.6f, 0.45f, 1.0f});
            Shapes::MeshObject("Cactus", prop->transform(), Shapes::Capsule("Cactus", 0.45f, 4.0f), top)
                ->transform()
                ->SetLocalPosition({1.5f, 3.0f, 0.0f});
        } else {
            Shapes::MeshObject("Berg", prop->transform(), Shapes::Box("Berg", {2.5f, 4.0f, 2.0f}), top)
                ->transform()
                ->SetLocalRotation(Euler(0.0f, 35.0f * side, 8.0f));
        }
    }
    return root;
}

// ---- pictures ----

void Disc(Texture2D& t, glm::vec2 c, glm::vec2 r, const glm::vec4& color) {
    // Centre and radii are fractions of the picture, tested at pixel centres, so the same numbers
    // serve any texture size. A hit overwrites the pixel, alpha included, instead of blending:
    // later discs cut into earlier ones, and a transparent colour erases. The radii must not be
    // zero, as the distance is divided by them.
    const int w = t.width(), h = t.height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const glm::vec2 d = (glm::vec2(x + 0.5f, y + 0.5f) / glm::vec2(w, h) - c) / r;
            if (glm::dot(d, d) <= 1.0f) t.SetPixel(x, y, color);
        }
}

// A face as it sits on the head: two eyes over a mouth. `blink` 0 open to 1 shut.
std::shared_ptr<Texture2D> DrawFacePicture(bool scream, float blink, int size = 256) {
    auto t = std::make_shared<Texture2D>(size, size);
    t->name = scream ? "Scream Face" : "Normal Face";
    t->repeat = false;
    t->Fill(glm::vec4(0.0f));
    const glm::vec4 white(1.0f), dark(0.06f, 0.06f, 0.08f, 1.0f), mouth(0.55f, 0.08f, 0.12f, 1.0f);
    for (float sx : {-1.0f, 1.0f}) {
        const glm::vec2 eye(0.5f + sx * 0.17f, 0.62f);
        // Scales only the eye's height. A shut eye keeps a tenth of it, so a thin line stays and
        // the radius never reaches zero. At blink 0.6 the factor is 0.46 and the rim's radius 0.14
        // * 0.46 = 0.064. The scream ignores `blink`.
        const float open = scream ? 1.25f : 1.0f - 0.9f * blink;
        // Painted from the back: rim, white, pupil. Disc overwrites, so another order would bury
        // the smaller discs. The pupil sits 0.01 toward the nose.
        Disc(*t, eye, {0.12f, 0.14f * open}, dark);
        Disc(*t, eye, {0.10f, 0.12f * open}, white);
        Disc(*t, eye + glm::vec2(-sx * 0.01f, -0.01f), {0.055f, 0.065f * open}, dark);
    }
    if (scream) {
        Disc(*t, {0.5f, 0.27f}, {0.11f, 0.13f}, dark);
        Disc(*t, {0.5f, 0.27f}, {0.085f, 0.105f}, mouth);
    } else {
        // A smile: the lower rim of a ring.
        Disc(*t, {0.5f, 0.33f}, {0.16f, 0.12f}, dark);
        // Erases all but the bottom of the dark disc. That one reaches down to 0.21 and this one
        // to 0.25, which leaves a rim 0.04 thick at its lowest point and transparent pixels above
        // it.
        Disc(*t, {0.5f, 0.37f}, {0.15f, 0.12f}, glm::vec4(0.0f));
    }
    t->Apply();
    return t;
}

// Four tiles by two: the normal face blinking (0..3), the scream wide and wider (4..5).
std::shared_ptr<Texture2D> FaceAtlas() {
    static const std::shared_ptr<Texture2D> atlas = [] {
        constexpr int tile = 128;
        auto a = std::make_shared<Texture2D>(tile * 4, tile * 2);
        a->name = "Face Atlas";
        a->repeat = false;
        a->Fill(glm::vec4(0.0f));
        // Two open tiles come first, then one more than half shut, then one shut.
        const float blinks[] = {0.0f, 0.0f, 0.6f, 1.0f};
        for (int i = 0; i < 6; ++i) {
            // Each face is painted alone at tile size and then copied, because Disc works in
            // fractions of a whole texture and can't be confined to one tile. Rows count upward,
            // so the top row starts at y = 128; tile 5 lands at ox 128, oy 0.
            const auto pic = DrawFacePicture(i >= 4, i < 4 ? blinks[i] : 0.0f, tile);
            // Tile i in reading order from the top row.
            const int ox = (i % 4) * tile, oy = (1 - i / 4) * tile;
            for (int y = 0; y < tile; ++y)
                for (int x = 0; x < tile; ++x) a->SetPixel(ox + x, oy + y, pic->GetPixel(x, y));
        }
        a->Apply();
        return a;
    }();
    return atlas;
}

std::shared_ptr<Texture2D> Icon(Face face) {
    constexpr int n = 128;
    auto t = std::make_shared<Texture2D>(n, n);
    t->repeat = false;
    t->Fill(glm::vec4(0.0f));
    const glm::vec4 yellow(1.0f, 0.82f, 0.2f, 1.0f), red(0.95f, 0.35f, 0.2f, 1.0f),
        dark(0.25f, 0.14f, 0.06f, 1.0f);
    Disc(*t, {0.5f, 0.5f}, {0.46f, 0.46f}, face == Face::Angry ? red : yellow);
    const bool closedEyes = face == Face::Haha;
    for (float sx : {-1.0f, 1.0f})
        Disc(*t, {0.5f + sx * 0.16f, 0.62f}, {0.06f, closedEyes ? 0.02f : 0.08f}, dark);
    if (face == Face::Wow) Disc(*t, {0.5f, 0.3f}, {0.1f, 0.12f}, dark);
    if (face == Face::Haha) {
        // An open laugh: the second disc repaints the head's colour from 0.34 up, so at the middle
        // the mouth stays dark from 0.19 to 0.34.
        Disc(*t, {0.5f, 0.36f}, {0.22f, 0.17f}, dark);
        Disc(*t, {0.5f, 0.44f}, {0.24f, 0.1f}, yellow);
    }
    if (face == Face::Angry || face == Face::Sad) {
        // A frown, made the opposite way: the dark disc tops out at 0.34 and its cover at 0.29,
        // leaving an arch 0.05 thick at the crest. The cover has to match the head's colour, hence
        // the red for Angry.
        Disc(*t, {0.5f, 0.22f}, {0.2f, 0.12f}, dark);
        Disc(*t, {0.5f, 0.18f}, {0.2f, 0.11f}, face == Face::Angry ? red : yellow);
    }
    if (face == Face::Sad) Disc(*t, {0.68f, 0.48f}, {0.04f, 0.07f}, glm::vec4(0.35f, 0.65f, 1.0f, 1.0f));
    t->Apply();
    return t;
}

// ---- the face patch ----

// A curved patch over the front of the trunk from under the mouth to over the eyes, in body space.
std::shared_ptr<Mesh> FacePatch(const Transform& body, const Transform& head) {
    // The points are laid out in body space but stored in the head's local space, because
    // BuildFace hangs the mesh under the head, which then carries it along. The conversion uses
    // both transforms as they stand at the call, so another pose at build time gives another
    // patch.
    auto m = std::make_shared<Mesh>();
    m->name = "Face Patch";
    constexpr int cols = 10, rows = 6;
    constexpr float y0 = 1.30f, y1 = 1.78f, half = 0.95f, radius = 0.262f;
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c <= cols; ++c) {
            const float u = static_cast<float>(c) / cols, v = static_cast<float>(r) / rows;
            // Runs from -0.95 to 0.95 radians, about 54 degrees to each side of straight ahead,
            // which bends the patch round the trunk.
            const float a = (u * 2.0f - 1.0f) * half;
            const glm::vec3 p(std::sin(a) * radius, y0 + (y1 - y0) * v,
                              std::cos(a) * radius * 0.93f + 0.042f);
            m->vertices.push_back(head.InverseTransformPoint(body.TransformPoint(p)));
            m->normals.push_back(glm::vec3(std::sin(a), 0.0f, std::cos(a)));
            m->uv.emplace_back(u, v);
        }
    std::vector<uint32_t> idx;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const uint32_t i = static_cast<uint32_t>(r * (cols + 1) + c);
            // Two triangles per cell. Vertices were pushed row by row, cols + 1 = 11 to a row, so
            // the first cell gives 0, 11, 1 and 1, 11, 12. Swapping the two vertex loops above
            // would break this numbering.
            idx.insert(idx.end(), {i, i + cols + 1, i + 1, i + 1, i + cols + 1, i + cols + 2});
        }
    m->SetIndices(std::move(idx), 0);
    m->RecalculateBounds();
    return m;
}

}  // namespace

ColorScheme* LooksBuilder::BuildColorScheme(GameManager& gm, Transform* water) {
    Engine& e = Engine::Get();
    const EnvironmentTable& table = ContentLibrary::Environments();
    GameObject* go = e.CreateGameObject("Color Scheme");
    auto* scheme = go->AddComponent<ColorScheme>();
    // The table must hold at least one environment, as front() on an empty list is undefined.
    const EnvironmentLook& first = table.environments.front();
    // The live materials are held twice, by the scheme and by the statics that UseSharedMaterials
    // reads. Both must point to one object, or recolouring through the scheme would not reach the
    // tracks.
    scheme->refMaterialFloor = sharedFloor = FloorOf(first);
    // A skybox already set is kept and becomes the scheme's sky; otherwise the first environment's
    // sky is made. The next line then has the scene render with that same object.
    scheme->refMaterialSky = RenderSettings::skybox ? RenderSettings::skybox : SkyOf(first);
    RenderSettings::skybox = scheme->refMaterialSky;
    scheme->refMaterialBlade_1 = sharedBlade1 = Colored("Blade 1", "Holdrun/Lit", first.blade1);
    scheme->refMaterialBlade_2 = sharedBlade2 = Colored("Blade 2", "Holdrun/Lit", first.blade2);
    scheme->refMaterialObstacle_1 = sharedObstacle1 = Colored("Obstacle 1", "Holdrun/Lit", first.obstacle1);
    scheme->refMaterialObstacle_2 = sharedObstacle2 = Colored("Obstacle 2", "Holdrun/Lit", first.obstacle2);
    scheme->refMaterialWater = std::make_shared<Material>("Holdrun/Transparent");
    scheme->refMaterialWater->name = "Water";
    // The plane is found by its name. Without a water root, such a child or a renderer on it, the
    // water material still exists, but refRendererWater is not set here.
    if (Transform* plane = water ? water->Find("Water Plane") : nullptr) {
        if (auto* r = plane->gameObject()->GetComponent<MeshRenderer>()) {
            r->SetSharedMaterial(scheme->refMaterialWater);
            scheme->refRendererWater = r;
        }
    }
    // The fog plane lies just over the water and veils it toward the horizon.
    scheme->fogPlaneMaterial = Colored("Fog Plane", "Holdrun/Transparent", first.fogColor);
    scheme->fogPlaneMaterial->SetFloat("_Transparency", 0.0f);
    if (water) {
        GameObject* fog = Shapes::MeshObject(
            "Fog Plane", water, Shapes::Box("Fog Plane", {900.0f, 0.01f, 900.0f}), scheme->fogPlaneMaterial);
        fog->transform()->SetLocalPosition({0.0f, 0.2f, 150.0f});
    }
    // Every pass adds one entry to each list, in table order, so an index means the same
    // environment in all of them. Skipping a push for one environment would shift the later ones
    // against the other lists.
    for (const EnvironmentLook& look : table.environments) {
        scheme->materialFloor.push_back(FloorOf(look));
        scheme->materialSky.push_back(SkyOf(look));
        scheme->materialWater.push_back(WaterOf(look));
        scheme->colorFog.push_back(look.fogColor);
        scheme->fogDistances.push_back({look.fogStart, look.fogEnd});
        scheme->bladeMaterials.push_back({look.enableBlade,
                                          Colored(look.name + " Blade 1", "Holdrun/Lit", look.blade1),
                                          Colored(look.name + " Blade 2", "Holdrun/Lit", look.blade2)});
        scheme->obstacle_1_Materials.push_back(
            Colored(look.name + " Obstacle 1", "Holdrun/Lit", look.obstacle1));
        scheme->obstacle_2_Materials.push_back(
            Colored(look.name + " Obstacle 2", "Holdrun/Lit", look.obstacle2));
        scheme->trackUVRotations.push_back(look.trackUVRotation);
        scheme->enviroments.emplace_back(BuildScenery(look, water));
    }
    scheme->settingsOrder = table.settingsOrder;
    scheme->randomSettingsList = table.randomSettingsList;
    gm.colorScheme = scheme;
    return scheme;
}

void LooksBuilder::UseSharedMaterials(GameObject& track) {
    // The statics are empty until BuildColorScheme has run; before that a track keeps its own
    // materials.
    if (!sharedFloor) return;
    // The obstacle builders name their paints; the scheme recolours them by role.
    struct Role {
        const char* name;
        const std::shared_ptr<Material>* shared;
    };
    // Several names lead to one material: Saw, Tooth and Edge all become the first blade material.
    // The match is exact, and a slot whose name is not listed stays as it was.
    const Role roles[] = {
        {"Track Floor", &sharedFloor}, {"Blade", &sharedBlade1},  {"Edge", &sharedBlade1},
        {"Saw", &sharedBlade1},        {"Tooth", &sharedBlade1},  {"Hub", &sharedBlade2},
        {"Weight", &sharedBlade2},     {"Rail", &sharedBlade2},   {"Slot", &sharedBlade2},
        {"Gantry", &sharedObstacle1},  {"Bar", &sharedObstacle1}, {"Danger", &sharedObstacle1},
        {"Frame", &sharedObstacle2}};
    std::vector<Renderer*> renderers;
    track.GetComponentsInChildren<Renderer>(renderers, true);
    // The slot is a reference into the renderer's list, so assigning to it is the swap. The search
    // stops there because the slot's name has just changed. The blade and obstacle replacements
    // have names such as "Blade 1", which no role lists, so a second call leaves them alone.
    for (Renderer* r : renderers)
        for (auto& slot : r->sharedMaterials)
            for (const Role& role : roles)
                if (slot && slot->name == role.name && *role.shared) {
                    slot = *role.shared;
                    break;
                }
}

void LooksBuilder::BuildFace(GameObject& body, EFaceMode mode) {
    Engine& e = Engine::Get();
    const auto* rig = body.GetComponent<RunnerRig>();
    Transform* head = rig ? rig->Bone(ERunnerBone::Head) : nullptr;
    // Checked before the modelled face is hidden, so a body without a rig or a head bone keeps the
    // face it has.
    if (!head) return;
    if (Transform* modelled = body.transform()->Find(RunnerBody::kFaceName))
        modelled->gameObject()->SetActive(false);

    // Index 0 is the scream and 1 the normal face. The object names, the face shown at the start
    // and atlasFaces below all go by these numbers. The pictures are drawn on the first call and
    // shared by later bodies.
    static const std::shared_ptr<Texture2D> pictures[] = {DrawFacePicture(true, 0.0f),
                                                          DrawFacePicture(false, 0.0f)};
    GameObject* facesRoot = e.CreateGameObject("Faces", head);
    auto* manager = body.AddComponent<FaceManager>();
    for (int id = 0; id < 2; ++id) {
        GameObject* face =
            e.CreateGameObject(id == 0 ? "Face Scream" : "Face Normal", facesRoot->transform());
        face->AddComponent<FacePicture>()->picture = pictures[id];
        face->SetActive(id == 1);
        manager->faces.emplace_back(face);
    }
    // Made anew for each body, unlike the pictures. The manager and the patch are given the same
    // object.
    auto projectorLook = std::make_shared<Material>("Holdrun/Transparent");
    projectorLook->name = "Face Projector";
    manager->projectorMaterialReference = projectorLook;
    GameObject* projector =
        Shapes::MeshObject("Face Projector", head, FacePatch(*body.transform(), *head), projectorLook);
    manager->faceProjector = projector->GetComponent<MeshRenderer>();
    // Projected is the mode that leaves both flags false. The atlas is handed over in every mode.
    manager->useStaticFace = mode == EFaceMode::Baked;
    manager->useFaceAtlas = mode == EFaceMode::Atlas;
    manager->faceAtlasTexture = FaceAtlas();
    manager->faceAtlasColumns = 4;
    manager->faceAtlasRows = 2;
    // In the order of the faces: tiles 4 and 5 belong to the scream, 0 and 3, the two ends of the
    // blink, to the normal face. The numbers rest on FaceAtlas's tile order and its grid of four
    // by two.
    manager->atlasFaces = {{4, 5}, {0, 3}};
}

void LooksBuilder::BuildEmojis(Transform* canvas) {
    using namespace ui;
    GameObject* holder = Ui("Emoji Container", canvas);
    Rect(holder)->Place({0.82f, 0.80f}, {0.0f, 0.0f}, {220.0f, 220.0f});
    auto* manager = Engine::Get().CreateGameObject("Emojis Manager")->AddComponent<EmojisManager>();
    manager->EmojiContainer = holder;
    const Face order[] = {Face::Wow, Face::Haha, Face::Angry, Face::Sad};
    const char* names[] = {"Wow", "Haha", "Angry", "Sad"};
    // One index ties together the icon, the object's name and its place in faceModels, so both
    // arrays above must be reordered together.
    for (size_t i = 0; i < 4; ++i) {
        GameObject* model = Ui(names[i], holder->transform());
        Rect(model)->Stretch(0.0f);
        Panel(model, glm::vec4(1.0f), false)->texture = Icon(order[i]);
        manager->faceModels[i] = model;
    }
}

}  // namespace holdrun
