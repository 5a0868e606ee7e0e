#pragma once
// An obstacle kind: the name a track file gives it, its own settings (one struct, read and checked
// once by the track loader, so the validator and the built obstacle see the same values), and the
// builder that makes its model, clips, colliders and triggers under the obstacle's object.
//
// A kind lives in one file under track/obstacles/, as a settings struct and a builder:
//
//     struct HammerSettings final : ObstacleKindSettings {
//         float swingSeconds = 1.2f;
//         void Read(const DataNode& n) {
//             n.RejectUnknownFields({"swingSeconds"});
//             swingSeconds = n.OptionalFloat("swingSeconds", swingSeconds, 0.1f, 10.0f);
//         }
//     };
//     class HammerKind final : public ObstacleKindOf<HammerSettings> {
//         std::string_view Name() const override { return "hammer"; }
//         void BuildKind(GameObject& obstacle, const HammerSettings& s) const override;
//     };
//
// and is listed in its group's Add...Kinds function (ObstacleKinds.cpp calls every group).
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/data/DataReader.h"

namespace holdrun {

class CameraSetter;
class GameObject;
class Transform;

struct ObstacleKindSettings {
    virtual ~ObstacleKindSettings() = default;
    // The length of the kind's main looping clip, seconds; the loader checks the obstacle's
    // timing windows against it. 0 when the kind has no cycle.
    virtual float CycleSeconds() const { return 0.0f; }
};

class ObstacleKind {
  public:
    virtual ~ObstacleKind() = default;
    virtual std::string_view Name() const = 0;
    // Reads the track file's "settings" object of this obstacle (a node that does not exist reads
    // the defaults); problems are recorded on the node's reader, naming file and field.
    virtual std::shared_ptr<const ObstacleKindSettings> ReadSettings(const DataNode& settings) const = 0;
    // `obstacle` already carries its ObstacleScript with the common settings; the kind adds the rest.
    virtual void Build(GameObject& obstacle, const ObstacleKindSettings& settings) const = 0;
    // Gives the marker's track action what it works on: by default the target is the obstacle's
    // child "ActionTarget"; kinds with lane objects (planes, cutters) or their own numbers override.
    virtual void FillActionHolder(GameObject& obstacle, const ObstacleKindSettings& settings,
                                  CameraSetter& holder) const;

    // The stretch of road the obstacle takes away (from, to, metres ahead of its marker), so a
    // runner falls through where it does; none for a kind that stands on the road.
    virtual std::optional<std::pair<float, float>> RoadOpening(
        const ObstacleKindSettings& /*settings*/) const {
        return std::nullopt;
    }

  protected:
    // The lane slots under `parent` (by child order) become the holder's objects to transfer.
    static void TransferChildren(Transform* parent, CameraSetter& holder);
    static Transform* FindPart(GameObject& obstacle, std::string_view name);
};

template <class Settings>
class ObstacleKindOf : public ObstacleKind {
  public:
    std::shared_ptr<const ObstacleKindSettings> ReadSettings(const DataNode& node) const final {
        auto s = std::make_shared<Settings>();
        s->Read(node);
        return s;
    }
    void Build(GameObject& obstacle, const ObstacleKindSettings& settings) const final {
        BuildKind(obstacle, static_cast<const Settings&>(settings));
    }
    void FillActionHolder(GameObject& obstacle, const ObstacleKindSettings& settings,
                          CameraSetter& holder) const final {
        FillKindHolder(obstacle, static_cast<const Settings&>(settings), holder);
    }
    std::optional<std::pair<float, float>> RoadOpening(const ObstacleKindSettings& settings) const final {
        return KindRoadOpening(static_cast<const Settings&>(settings));
    }

  protected:
    virtual void BuildKind(GameObject& obstacle, const Settings& settings) const = 0;
    virtual void FillKindHolder(GameObject& obstacle, const Settings& settings, CameraSetter& holder) const {
        ObstacleKind::FillActionHolder(obstacle, settings, holder);
    }
    virtual std::optional<std::pair<float, float>> KindRoadOpening(const Settings& /*settings*/) const {
        return std::nullopt;
    }
};

// The table of every kind, by name.
class ObstacleKinds {
  public:
    static const ObstacleKind* Find(std::string_view name);
    static std::span<const ObstacleKind* const> All();  // sorted by name
};

// Each group of kinds appends its kinds; one file per group lists them.
void AddBladeKinds(std::vector<const ObstacleKind*>& kinds);
void AddCrusherKinds(std::vector<const ObstacleKind*>& kinds);
void AddKnockerKinds(std::vector<const ObstacleKind*>& kinds);
void AddTraversalKinds(std::vector<const ObstacleKind*>& kinds);

}  // namespace holdrun
