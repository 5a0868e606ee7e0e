/*
 * Reads the environment table from JSON and reports problems to the reader as it goes, falling
 * back to usable values instead of stopping at the first mistake. Read takes the environments
 * first, because the index lists that follow are checked against how many there are. ReadLook
 * fills one environment and returns whether its look can be used. Load wraps Read with the file
 * handling and passes the collected messages to the caller.
 */
#include "effects/EnvironmentTable.h"

#include <nlohmann/json.hpp>

#include "platform/data/ColorField.h"
#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

// Bounds both the error check and the reading loop in Read.
constexpr int kMaxEnvironments = 64;

// A material object: its fields are colours.
bool Material(const DataNode& env, std::string_view key,
              std::initializer_list<std::pair<const char*, glm::vec4*>> colors) {
    // Colours are written straight into the caller's look, so a failure can leave some of them
    // changed. The caller must then discard the look, as Read does.
    const DataNode m = env.Field(key);
    if (!m.Exists() || !m.IsObject()) {
        env.Error(key, "missing material, expected an object");
        return false;
    }
    bool ok = true;
    // The read stands before "&& ok" so that it runs even after an earlier failure, and one pass
    // reports every bad colour. The same order is used throughout ReadLook.
    for (const auto& [name, out] : colors) ok = ReadColorField(m, name, *out) && ok;
    return ok;
}

bool ReadLook(const DataNode& env, EnvironmentLook& look) {
    if (!env.IsObject()) {
        env.Error("expected an object describing an environment");
        return false;
    }
    env.RejectUnknownFields({"name", "floor", "sky", "water", "fog", "blades", "obstacle1", "obstacle2",
                             "trackUVRotation", "scenery"});
    // Read before the materials, so a broken environment still has its name when Read replaces its
    // colours.
    look.name = env.OptionalString("name", look.name);
    bool ok = Material(env, "floor", {{"color", &look.floorColor}});
    ok = Material(env, "sky", {{"top", &look.skyTop}, {"horizon", &look.skyHorizon}}) && ok;
    // A missing key and an explicit null differ here: null is the way to say there is no water,
    // while a missing key is an error.
    const DataNode water = env.Field("water");
    if (!water.Exists()) {
        env.Error("water", "missing material, expected an object, or null for an environment without water");
        ok = false;
    } else if (water.Json()->is_null()) {
        look.hasWater = false;
    } else {
        ok = Material(
                 env, "water",
                 {{"shallow", &look.waterShallow}, {"deep", &look.waterDeep}, {"foam", &look.waterFoam}}) &&
             ok;
    }
    const DataNode fog = env.Field("fog");
    if (fog.Exists() && fog.IsObject()) {
        ok = ReadColorField(fog, "color", look.fogColor) && ok;
        look.fogStart = fog.RequireFloat("start", 0.0f, 10000.0f);
        look.fogEnd = fog.RequireFloat("end", 0.0f, 10000.0f);
        // Equal distances pass; a start of 50 with an end of 40 is reported.
        if (look.fogEnd < look.fogStart) fog.Error("end", "is before start");
    } else {
        env.Error("fog", "missing, expected an object with color, start and end");
        ok = false;
    }
    const DataNode blades = env.Field("blades");
    if (blades.Exists() && blades.IsObject()) {
        // May be left out, which means true, while both blade colours are needed for the look to
        // count as good.
        look.enableBlade = blades.OptionalBool("enableBlade", true);
        ok = ReadColorField(blades, "blade1", look.blade1) && ok;
        ok = ReadColorField(blades, "blade2", look.blade2) && ok;
    } else {
        env.Error("blades", "missing material, expected an object with blade1 and blade2");
        ok = false;
    }
    ok = Material(env, "obstacle1", {{"color", &look.obstacle1}}) && ok;
    ok = Material(env, "obstacle2", {{"color", &look.obstacle2}}) && ok;
    look.trackUVRotation = env.OptionalInt("trackUVRotation", look.trackUVRotation, -360, 360);
    // The result is a position in this list, so the order must match the numbers documented at
    // EnvironmentLook::scenery.
    look.scenery = env.OptionalChoice("scenery", {"trees", "dunes", "ice"}, 0);
    return ok;
}

// Keeps order and duplicates and leaves out indices outside 0..count-1, reporting each. With a
// count of 3, the list 0, 3, 2, 2 becomes 0, 2, 2. The result can be empty, which the caller has
// to handle.
std::vector<int> ReadIndexList(const DataNode& root, std::string_view key, int count, bool required) {
    std::vector<int> list;
    const DataNode array = required ? root.RequireArray(key) : root.OptionalArray(key);
    for (const DataNode item : array) {
        const int index = item.AsInt();
        if (index < 0 || index >= count) {
            item.Error("environment " + std::to_string(index) + " does not exist (0.." +
                       std::to_string(count - 1) + ")");
            continue;
        }
        list.push_back(index);
    }
    return list;
}

}  // namespace

EnvironmentTable EnvironmentTable::Read(const DataNode& root) {
    EnvironmentTable t;
    if (!root.IsObject()) {
        root.Error("expected an object with environments and settingsOrder");
        return t;
    }
    root.RejectUnknownFields({"environments", "settingsOrder", "randomSettingsList"});
    const DataNode envs = root.RequireArray("environments");
    if (envs.Size() == 0) root.Error("environments", "empty, expected at least one environment");
    if (envs.Size() > kMaxEnvironments) root.Error("environments", "more than 64 environments");
    std::vector<EnvironmentLook> looks;
    for (const DataNode env : envs) {
        // Environments past the limit are not read at all; the size check above has already
        // reported them.
        if (looks.size() >= kMaxEnvironments) break;
        EnvironmentLook look;
        const bool ok = ReadLook(env, look);
        if (ok) {
            looks.push_back(look);
        } else {
            // A broken environment shows as the first one rather than half-coloured.
            EnvironmentLook first = looks.empty() ? EnvironmentLook{} : looks.front();
            // The replacement takes the broken entry's slot, so later environments keep the
            // indices that settingsOrder uses. If environment 1 of 3 is broken, index 2 still
            // means the third one. A broken first entry gets the built-in colours.
            first.name = look.name;
            looks.push_back(first);
        }
    }
    // With nothing read, the built-in environment stays. The table therefore has at least one
    // entry, and index 0 is valid for the fallback order below.
    if (!looks.empty()) t.environments = std::move(looks);
    const int count = static_cast<int>(t.environments.size());
    t.settingsOrder = ReadIndexList(root, "settingsOrder", count, true);
    if (t.settingsOrder.empty()) {
        root.Error("settingsOrder", "empty, expected the environment of each block of 20 levels");
        t.settingsOrder = {0};
    }
    // Optional, so an empty list is accepted without an error.
    t.randomSettingsList = ReadIndexList(root, "randomSettingsList", count, false);
    return t;
}

EnvironmentTable EnvironmentTable::Load(const std::filesystem::path& file,
                                        std::vector<std::string>& problems) {
    DataReader reader;
    EnvironmentTable t;
    if (reader.Load(file)) t = Read(reader.Root());
    // Appended after a failed load as well as a good one, and after whatever the caller's list
    // already holds. The reader is local, so its messages have to be copied out here.
    problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
    return t;
}

}  // namespace holdrun
