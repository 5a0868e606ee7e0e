#pragma once
// The skins as a designer writes them (content/skins/skins.json), in the shop's order: each
// skin's body look, the colours the rest of the game uses for its wearer, and its accessories,
// small models hung on the runner's six accessory holders. The textures, materials and meshes
// are made in code from these numbers (content/SkinLooks).
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Math.h"

namespace holdrun {

class DataNode;
class Material;
class Mesh;
class Texture2D;

// The runner's accessory holders, in the order the runner lists them.
enum class EAccessoryHolder { Head, Waist, Spine, Chest, RightHand, LeftHand };

enum class ESkinPattern { Cucumber, Spots, Stripes, Stitches, Dots };

// Where a locked skin tells the player it opens.
enum class EUnlockHint { AtLevel, Tomorrow };

struct SkinAccessoryPart {
    enum class EShape { Box, Sphere, Cylinder, Capsule, Disc };
    EShape shape = EShape::Box;
    glm::vec3 size{0.1f};  // box: half size; sphere: x radius; cylinder, capsule, disc: x radius, y height
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // degrees
    glm::vec4 color{1.0f};
    std::shared_ptr<Mesh> mesh;  // made in code
    std::shared_ptr<Material> material;
};

struct SkinAccessory {
    std::string name;
    EAccessoryHolder holder = EAccessoryHolder::Head;
    std::vector<SkinAccessoryPart> parts;
};

struct SkinPreset {
    std::string presetName;  // the key: stored names and the shop button's name
    std::string skinName;    // shown in the shop
    bool hasMaterial = false;
    glm::vec4 bodyColor{1.0f};
    glm::vec4 patternColor{1.0f};
    ESkinPattern pattern = ESkinPattern::Cucumber;
    float shininess = 28.0f;
    float rim = 0.18f;
    glm::vec4 cuttedColor{1.0f};
    glm::vec4 mainColor{1.0f};
    glm::vec4 maskColor{1.0f};
    glm::vec4 trailColor{1.0f};
    glm::vec4 splashColor{1.0f};
    glm::vec4 footprintsColor{1.0f};
    bool leaveRightFootprint = true;
    EUnlockHint unlockHint = EUnlockHint::AtLevel;
    std::vector<SkinAccessory> accessories;

    // Made in code (content/SkinLooks) from the numbers above.
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> skin;
    std::shared_ptr<Material> cuttedMaterial;
};

struct SkinPresetTable {
    std::vector<SkinPreset> presets;

    // Problems go to the reader. A skin with a broken field keeps that field's default; a skin
    // without a name is left out.
    static SkinPresetTable Read(const DataNode& root);
    static SkinPresetTable Load(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace holdrun
