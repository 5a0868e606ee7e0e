/*
 * Paints each skin's body texture from its pattern and colours, makes its materials and accessory
 * meshes, and puts the results on runner bodies. Presets copies the loaded content once and passes
 * it to Make, which calls Paint and PartMesh; that static list then serves both the skin manager
 * and DressBody. Materials and meshes sit behind shared pointers, so each body dressed from the
 * list is handed the same ones. The content has to be loaded before the first call that reaches
 * Presets, which includes DressBody and an EnsureSkinManager that has to create the manager.
 */
#include "content/SkinLooks.h"

#include <cmath>

#include "content/ContentLibrary.h"
#include "content/RunnerBody.h"
#include "economy/PersSkinScript.h"
#include "economy/SkinManager.h"
#include "platform/core/Engine.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Shapes.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "platform/scene/Texture2D.h"
#include "runner/FindInTree.h"
#include "runner/PersScript.h"

namespace holdrun {
namespace {

// Width and height in pixels. The blotch radii, seam lengths and margins in Paint are pixel counts
// too, so a change here alters their size relative to the body.
constexpr int kTextureSize = 128;

// Marker names of the holders, in EAccessoryHolder order (RunnerBody makes them).
constexpr const char* kHolderNames[] = {"Head_Accessory",  "Waist_Accessory",      "Spine_Accessory",
                                        "Chest_Accessory", "Right_Hand_Accessory", "Left_Hand_Accessory"};

// A linear congruential generator: the unsigned 32-bit state wraps on overflow, so one seed gives
// the same sequence on every run.
struct Lcg {
    uint32_t seed;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        // The top 24 bits over 2^24 give 0 up to but not including 1, and a float holds each of
        // these values exactly.
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
};

// Around the body (u) by along it (v), in 0..1. Returns how much of the pattern colour shows
// and a light factor, for a soft, slightly bumpy look like the cucumber's own.
struct Texel {
    float pattern = 0.0f;
    float light = 1.0f;
};

Texel Cucumber(float u, float v) {
    // Seven whole waves make u = 0 and u = 1 meet without a seam; the sine of v only makes the
    // stripes waver along the body. The pattern share peaks at 0.45, so the stripes are a tint and
    // not the full pattern colour.
    const float stripe = 0.5f + 0.5f * std::cos(u * 6.2831853f * 7.0f + std::sin(v * 9.0f) * 0.4f);
    return {stripe * 0.45f, 0.9f + 0.1f * stripe};
}

Texel Stripes(float /*u*/, float v) {
    // Nine bands along the body, the first half of each in the pattern colour: v = 0.25 gives
    // 2.25, whose fraction 0.25 lies inside the stripe.
    const float band = std::fmod(v * 9.0f, 1.0f);
    return {band < 0.5f ? 1.0f : 0.0f, 1.0f};
}

Texel Dots(float u, float v) {
    // Rows of round bumps, offset every other row.
    const float rows = 10.0f, cols = 12.0f;
    const float row = std::floor(v * rows);
    // Distance from the cell's centre, in cells, with odd rows shifted by half a cell. The column
    // count is whole, so the rows close up where u wraps.
    const float cu = std::fmod(u * cols + (std::fmod(row, 2.0f) * 0.5f), 1.0f) - 0.5f;
    const float cv = std::fmod(v * rows, 1.0f) - 0.5f;
    const float d = std::sqrt(cu * cu + cv * cv);
    const float inside = d < 0.42f ? 1.0f : 0.0f;
    // The light falls from 1.05 at a bump's centre to 1.05 - 0.42 * 0.6 = 0.798 at its rim, which
    // meets the 0.8 between bumps with no visible step.
    return {inside, inside > 0.0f ? 1.05f - d * 0.6f : 0.8f};
}

void Paint(Texture2D& t, const SkinPreset& p) {
    const int n = kTextureSize;
    std::vector<float> mark(static_cast<size_t>(n) * n), light(static_cast<size_t>(n) * n, 1.0f);
    // x wraps around the body, so -3 becomes 125 and a mark can cross the seam. y does not wrap:
    // callers must keep it within 0..n-1.
    auto at = [n](int x, int y) { return static_cast<size_t>(y) * n + static_cast<size_t>((x % n + n) % n); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float u = static_cast<float>(x) / n, v = static_cast<float>(y) / n;
            Texel tx;
            switch (p.pattern) {
                case ESkinPattern::Cucumber:
                    tx = Cucumber(u, v);
                    break;
                case ESkinPattern::Stripes:
                    tx = Stripes(u, v);
                    break;
                case ESkinPattern::Dots:
                    tx = Dots(u, v);
                    break;
                case ESkinPattern::Spots:
                case ESkinPattern::Stitches:
                    // Plain body colour with a very faint shading, 0.994 to 1.0; the marks
                    // themselves are drawn by the passes further down.
                    tx = {0.0f, 0.94f + 0.06f * Cucumber(u, v).light};
                    break;
            }
            // These assignments overwrite the whole grid, so this pass has to run before the
            // blotches, warts and seams are added.
            mark[at(x, y)] = tx.pattern;
            light[at(x, y)] = tx.light;
        }
    // The seed depends only on the length of the name: a skin looks the same on every run, and two
    // Spots skins with names of equal length get their blotches in the same places.
    Lcg rnd{0x5eedu + static_cast<uint32_t>(p.presetName.size())};
    if (p.pattern == ESkinPattern::Spots || p.pattern == ESkinPattern::Cucumber) {
        // Blotches, or the cucumber's small warts.
        const bool spots = p.pattern == ESkinPattern::Spots;
        for (int k = 0; k < (spots ? 26 : 150); ++k) {
            // Centres keep 6 pixels away from the two ends but may lie anywhere around the body. A
            // blotch of radius up to 11 can still reach past an end, hence the test on y below.
            const float cx = rnd.Next() * n, cy = 6.0f + rnd.Next() * (n - 12.0f);
            const float r = spots ? 4.0f + rnd.Next() * 7.0f : 1.2f + rnd.Next() * 1.4f;
            for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
                for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
                    const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
                    if (d > r || y < 0 || y >= n) continue;
                    // Blotches switch to the full pattern colour. Warts only brighten, most at
                    // their centre, and add up where they overlap until the cap of 1.08.
                    if (spots)
                        mark[at(x, y)] = 1.0f;
                    else
                        light[at(x, y)] = std::min(1.08f, light[at(x, y)] + 0.14f * (1.0f - d / r));
                }
        }
    }
    if (p.pattern == ESkinPattern::Stitches) {
        // Seams across the body, each with its cross stitches.
        for (int seam = 0; seam < 4; ++seam) {
            // y0 lands in 14..113 and the sine shifts it by 3 at most, so the seam itself stays
            // inside the rows; x0 + i may pass the edge and wraps in `at`.
            const int y0 = 14 + static_cast<int>(rnd.Next() * (n - 28));
            const int x0 = static_cast<int>(rnd.Next() * n), len = 28 + static_cast<int>(rnd.Next() * 30);
            for (int i = 0; i < len; ++i) {
                const int y = y0 + static_cast<int>(std::sin(static_cast<float>(i) * 0.15f) * 3.0f);
                mark[at(x0 + i, y)] = 1.0f;
                if (i % 5 == 0)
                    for (int d = -3; d <= 3; ++d)
                        if (y + d >= 0 && y + d < n) mark[at(x0 + i, y + d)] = 1.0f;
            }
        }
    }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // The light factor can exceed 1, so the colour is clamped afterwards; alpha is set to
            // 1 whatever the preset's colours hold.
            const glm::vec4 c = glm::mix(p.bodyColor, p.patternColor, mark[at(x, y)]) * light[at(x, y)];
            t.SetPixel(x, y, glm::vec4(glm::clamp(glm::vec3(c), glm::vec3(0.0f), glm::vec3(1.0f)), 1.0f));
        }
    t.Apply();
}

std::shared_ptr<Mesh> PartMesh(const SkinAccessoryPart& part, const std::string& name) {
    using S = SkinAccessoryPart::EShape;
    // What `size` means depends on the shape: a box takes the whole vector, a sphere only x, the
    // others x and y. For a capsule y is raised to at least twice x, so (0.1, 0.15) becomes 0.1
    // and 0.2. A value outside the enum ends up as a box.
    switch (part.shape) {
        case S::Box:
            return Shapes::Box(name, part.size);
        case S::Sphere:
            return Shapes::Sphere(name, part.size.x);
        case S::Cylinder:
            return Shapes::Cylinder(name, part.size.x, part.size.y);
        case S::Capsule:
            return Shapes::Capsule(name, part.size.x, std::max(part.size.y, 2.0f * part.size.x));
        case S::Disc:
            return Shapes::Disc(name, part.size.x, part.size.y);
    }
    return Shapes::Box(name, part.size);
}

}  // namespace

void SkinLooks::Make(std::vector<SkinPreset>& presets) {
    for (SkinPreset& p : presets) {
        // A preset without this flag keeps its skin and material as they came, but still gets a
        // cut material and its accessories below.
        if (p.hasMaterial) {
            p.skin = std::make_shared<Texture2D>(kTextureSize, kTextureSize);
            p.skin->name = p.presetName;
            Paint(*p.skin, p);
            // The texture carries the colours; the material only lights them.
            auto m = std::make_shared<Material>("Holdrun/Body");
            m->name = p.presetName;
            m->SetMainColor(glm::vec4(1.0f));
            m->SetColor("_CutColor", p.cuttedColor);
            m->SetColor("_SpecColor", glm::vec4(0.32f, 0.34f, 0.30f, 1.0f));
            m->SetFloat("_Shininess", p.shininess);
            m->SetFloat("_Rim", p.rim);
            p.material = std::move(m);
        }
        p.cuttedMaterial = RunnerBody::MakeCutMaterial(p.cuttedColor);
        for (SkinAccessory& a : p.accessories)
            for (SkinAccessoryPart& part : a.parts) {
                part.mesh = PartMesh(part, a.name);
                part.material = Shapes::Lit(a.name, part.color);
            }
    }
}

const std::vector<SkinPreset>& SkinLooks::Presets() {
    // The copy leaves the library's own presets untouched, and changes made to the library after
    // the first call do not reach this list.
    static const std::vector<SkinPreset> presets = [] {
        std::vector<SkinPreset> p = ContentLibrary::Skins().presets;
        Make(p);
        return p;
    }();
    return presets;
}

SkinManager& SkinLooks::EnsureSkinManager() {
    if (SkinManager* existing = SkinManager::skinManager.Get()) return *existing;
    // The instance is set at awake, which waits for the end of the build: a second call while the
    // same scene is built gets the manager the first one made.
    static Handle<SkinManager> made;
    if (SkinManager* pending = made.Get()) return *pending;
    GameObject* go = Engine::Get().CreateGameObject("Skin Manager");
    auto* skins = go->AddComponent<SkinManager>();
    made = skins;
    // If nothing has asked for the presets yet, this is where all the textures are painted.
    skins->skinsPresets = Presets();
    // Made here, not at awake: the scene being built hands it to its bodies.
    skins->playerRefMaterial = std::make_shared<Material>("Holdrun/Body");
    skins->playerRefMaterial->name = "Player Skin";
    skins->defaultWhiteMaterial = std::make_shared<Material>("Holdrun/Body");
    skins->defaultWhiteMaterial->name = "Default White";
    skins->defaultWhiteMaterial->SetMainColor(glm::vec4(1.0f));
    return *skins;
}

PersSkinScript* SkinLooks::DressBody(GameObject& body, PersScript* runner) {
    Engine& e = Engine::Get();
    auto* skin = body.AddComponent<PersSkinScript>();
    skin->persScript = runner;
    for (const SkinPreset& p : Presets()) {
        // One entry per preset, in the order of Presets, even for a skin with no accessories. The
        // reference is used only within this pass, since the next emplace_back may move the
        // entries.
        PersSkinScript::AccessoriesPresets& entry = skin->accessoriesPresets.emplace_back();
        entry.presetName = p.presetName;
        entry.leaveRightFootprint = p.leaveRightFootprint;
        for (const SkinAccessory& a : p.accessories) {
            // The enum's value is the index into kHolderNames, so a new holder needs its name
            // added at the same position.
            Transform* holder = FindInTree(body.transform(), kHolderNames[static_cast<int>(a.holder)]);
            // A body without this holder goes without the accessory, so an entry can have fewer
            // accessories than its preset and their indices need not match.
            if (!holder) continue;
            GameObject* go = e.CreateGameObject(a.name, holder);
            for (const SkinAccessoryPart& part : a.parts) {
                GameObject* piece = Shapes::MeshObject(a.name, go->transform(), part.mesh, part.material);
                piece->transform()->SetLocalPositionAndRotation(
                    part.position, Euler(part.rotation.x, part.rotation.y, part.rotation.z));
            }
            // The pieces hang under this one object, so switching it shows or hides the whole
            // accessory.
            go->SetActive(false);
            entry.accessories.emplace_back(go);
        }
    }
    return skin;
}

void SkinLooks::Wear(GameObject& body, const std::shared_ptr<Material>& fill, const glm::vec4& cutColor) {
    // Looks at direct children only; meshes nested deeper are not changed. The face keeps its own
    // material.
    for (Transform* child : body.transform()->GetChildren()) {
        auto* smr = child->gameObject()->GetComponent<SkinnedMeshRenderer>();
        if (!smr || child->gameObject()->GetName() == RunnerBody::kFaceName || smr->sharedMaterials.empty())
            continue;
        // The fill slot is pointed at the given material, while the later slots keep their
        // materials and are recoloured in place. Anything else that holds the same cut material
        // changes colour too.
        smr->sharedMaterials[0] = fill;
        for (size_t i = 1; i < smr->sharedMaterials.size(); ++i)
            if (Material* cut = smr->sharedMaterials[i].get()) {
                cut->SetMainColor(cutColor);
                cut->SetColor("_MidColor", cutColor);
            }
    }
}

}  // namespace holdrun
