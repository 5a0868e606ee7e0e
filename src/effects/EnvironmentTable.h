#pragma once
// The level environments as a level designer writes them (content/looks/environments.json): per
// environment the colours of the floor, sky, water, blades, obstacles and fog, the floor texture's
// rotation and the scenery to show; the order that gives each block of twenty levels its
// environment, and the candidates of a random pick.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/data/Math.h"

namespace holdrun {

class DataNode;

struct EnvironmentLook {
    std::string name = "Meadow";
    glm::vec4 floorColor{0.93f, 0.93f, 0.95f, 1.0f};
    glm::vec4 skyTop{0.36f, 0.62f, 0.93f, 1.0f};
    glm::vec4 skyHorizon{0.78f, 0.88f, 0.97f, 1.0f};
    bool hasWater = true;
    glm::vec4 waterShallow{0.35f, 0.78f, 0.88f, 0.85f};
    glm::vec4 waterDeep{0.10f, 0.42f, 0.70f, 1.0f};
    glm::vec4 waterFoam{0.95f, 0.98f, 1.0f, 1.0f};
    glm::vec4 fogColor{0.78f, 0.88f, 0.97f, 1.0f};
    float fogStart = 40.0f;
    float fogEnd = 170.0f;
    bool enableBlade = true;
    glm::vec4 blade1{0.80f, 0.82f, 0.86f, 1.0f};
    glm::vec4 blade2{0.22f, 0.24f, 0.30f, 1.0f};
    glm::vec4 obstacle1{0.98f, 0.62f, 0.12f, 1.0f};
    glm::vec4 obstacle2{0.30f, 0.34f, 0.42f, 1.0f};
    int trackUVRotation = 180;
    int scenery = 0;  // 0 trees, 1 dunes, 2 ice
};

struct EnvironmentTable {
    std::vector<EnvironmentLook> environments{EnvironmentLook{}};
    std::vector<int> settingsOrder{0};
    std::vector<int> randomSettingsList;

    // Problems go to the reader. An environment with a missing or bad look reads as the first
    // environment; an empty or bad order reads as the first environment for every level.
    static EnvironmentTable Read(const DataNode& root);
    // A file that cannot be read gives the one built-in environment.
    static EnvironmentTable Load(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace holdrun
