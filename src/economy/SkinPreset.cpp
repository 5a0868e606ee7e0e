/*
 * Turns the skins' JSON into presets, nested as the data is: a skin holds accessories and an
 * accessory holds parts. Load opens the file and passes its root to Read, which checks the names
 * and builds the list, while the helpers fill one struct each. A problem is reported on its node
 * and reading goes on, so one pass can gather several, and Load hands them to the caller.
 */
#include "economy/SkinPreset.h"

#include <nlohmann/json.hpp>

#include "platform/data/ColorField.h"
#include "platform/data/DataReader.h"

namespace holdrun {
namespace {

constexpr size_t kMaxSkins = 32;
constexpr size_t kMaxAccessories = 12;
constexpr size_t kMaxParts = 12;
constexpr float kAccessoryReach = 2.0f;  // metres from the holder, and the largest size

void ReadPart(const DataNode& node, SkinAccessoryPart& part) {
    node.RejectUnknownFields({"shape", "size", "position", "rotation", "color"});
    // The names stand in the enum's order because the choice is cast straight to it; a new shape
    // must take the same place in both.
    part.shape = static_cast<SkinAccessoryPart::EShape>(
        node.RequireChoice("shape", {"box", "sphere", "cylinder", "capsule", "disc"}));
    part.size = node.RequireVec3("size", kAccessoryReach);
    if (part.size.x <= 0.0f || part.size.y < 0.0f || part.size.z < 0.0f)
        node.Error("size", "must be positive");
    // Raises zero and rejected sizes to a millimetre: 0.1, 0, 0 becomes 0.1, 0.001, 0.001, so no
    // part is left with a zero side.
    part.size = glm::max(part.size, glm::vec3(0.001f));
    part.position = node.OptionalVec3("position", part.position, kAccessoryReach);
    part.rotation = node.OptionalVec3("rotation", part.rotation, 360.0f);
    ReadColorField(node, "color", part.color);
}

void ReadAccessory(const DataNode& node, SkinAccessory& accessory) {
    node.RejectUnknownFields({"name", "holder", "parts"});
    accessory.name = node.RequireString("name");
    accessory.holder = static_cast<EAccessoryHolder>(
        node.RequireChoice("holder", {"headAccessory", "waistAccessory", "spineAccessory", "chestAccessory",
                                      "rightHandAccessory", "leftHandAccessory"}));
    const DataNode parts = node.RequireArray("parts");
    if (parts.Size() > kMaxParts) node.Error("parts", "more than 12 parts");
    for (const DataNode p : parts) {
        // A list that is too long is reported above and then cut: the first 12 objects are read.
        // Entries that are not objects do not count towards the 12.
        if (accessory.parts.size() >= kMaxParts) break;
        if (!p.IsObject()) {
            p.Error("expected an object with shape, size and color");
            continue;
        }
        // The part is added before it is read, so one with a bad field still stays in the list.
        ReadPart(p, accessory.parts.emplace_back());
    }
}

void ReadSkin(const DataNode& node, SkinPreset& s) {
    node.RejectUnknownFields({"presetName", "skinName", "material", "cuttedMaterial", "mainColor",
                              "maskColor", "trailColor", "splashColor", "footprintsColor",
                              "leaveRightFootprint", "unlockHint", "accessories"});
    s.presetName = node.RequireString("presetName");
    // presetName has to be read first, because it stands in for a missing skinName.
    s.skinName = node.OptionalString("skinName", s.presetName);
    if (const DataNode m = node.OptionalObject("material"); m.Exists()) {
        m.RejectUnknownFields({"color", "pattern", "patternColor", "shininess", "rim"});
        s.hasMaterial = true;
        ReadColorField(m, "color", s.bodyColor);
        s.pattern = static_cast<ESkinPattern>(
            m.OptionalChoice("pattern", {"cucumber", "spots", "stripes", "stitches", "dots"}, 0));
        // The body colour is the default for the pattern, so `color` must be read before this
        // line.
        s.patternColor = s.bodyColor;
        if (m.Has("patternColor")) ReadColorField(m, "patternColor", s.patternColor);
        s.shininess = m.OptionalFloat("shininess", s.shininess, 1.0f, 256.0f);
        s.rim = m.OptionalFloat("rim", s.rim, 0.0f, 1.0f);
    }
    if (const DataNode cut = node.RequireObject("cuttedMaterial"); cut.Exists()) {
        cut.RejectUnknownFields({"color"});
        ReadColorField(cut, "color", s.cuttedColor);
    }
    ReadColorField(node, "mainColor", s.mainColor);
    ReadColorField(node, "maskColor", s.maskColor);
    ReadColorField(node, "trailColor", s.trailColor);
    ReadColorField(node, "splashColor", s.splashColor);
    ReadColorField(node, "footprintsColor", s.footprintsColor);
    s.leaveRightFootprint = node.OptionalBool("leaveRightFootprint", true);
    s.unlockHint = static_cast<EUnlockHint>(node.OptionalChoice("unlockHint", {"atLevel", "tomorrow"}, 0));
    const DataNode accessories = node.OptionalArray("accessories");
    if (accessories.Size() > kMaxAccessories) node.Error("accessories", "more than 12 accessories");
    for (const DataNode a : accessories) {
        if (s.accessories.size() >= kMaxAccessories) break;
        if (!a.IsObject()) {
            a.Error("expected an object with name, holder and parts");
            continue;
        }
        ReadAccessory(a, s.accessories.emplace_back());
    }
}

}  // namespace

SkinPresetTable SkinPresetTable::Read(const DataNode& root) {
    SkinPresetTable t;
    if (!root.IsObject()) {
        root.Error("expected an object with a list of skins");
        return t;
    }
    root.RejectUnknownFields({"skins"});
    const DataNode skins = root.RequireArray("skins");
    if (skins.Size() > kMaxSkins) root.Error("skins", "more than 32 skins");
    for (const DataNode node : skins) {
        if (t.presets.size() >= kMaxSkins) break;
        if (!node.IsObject()) {
            node.Error("expected an object describing a skin");
            continue;
        }
        SkinPreset s;
        ReadSkin(node, s);
        if (s.presetName.empty()) continue;
        bool duplicate = false;
        // Compared with the skins kept so far: the first of two equal names wins, and a later one
        // is reported and dropped.
        for (const SkinPreset& other : t.presets) duplicate = duplicate || other.presetName == s.presetName;
        if (duplicate) {
            node.Error("presetName", "\"" + s.presetName + "\" names an earlier skin too");
            continue;
        }
        t.presets.push_back(std::move(s));
    }
    // Tests the first skin kept, not the first one written: if the opening entry was dropped, the
    // next is judged. The table is returned even when this fails.
    if (t.presets.empty() || t.presets.front().presetName != "Purple Skin")
        root.Error("skins", "the first skin must be \"Purple Skin\", the one every player owns");
    return t;
}

SkinPresetTable SkinPresetTable::Load(const std::filesystem::path& file, std::vector<std::string>& problems) {
    DataReader reader;
    SkinPresetTable t;
    // A file that cannot be loaded gives an empty table. The reader's errors are added after those
    // already in `problems`.
    if (reader.Load(file)) t = Read(reader.Root());
    problems.insert(problems.end(), reader.Errors().begin(), reader.Errors().end());
    return t;
}

}  // namespace holdrun
