#pragma once
// Everything the scenes are built from, read once per process from the content folder.
// A file that fails to load leaves an empty slot and its problems in `errors`.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bots/BotLevelSettings.h"
#include "camera/CameraRigData.h"
#include "economy/SkinPreset.h"
#include "economy/UpgradeSettings.h"
#include "effects/EnvironmentTable.h"
#include "platform/core/Object.h"
#include "play/ProgressionSettings.h"
#include "track/TrackData.h"

namespace holdrun {

class GameObject;

class ContentLibrary {
  public:
    static void Load(const std::filesystem::path& contentDir);
    static bool IsLoaded() { return loaded; }
    static const std::filesystem::path& Dir() { return dir; }
    static const std::vector<std::optional<TrackData>>& Tracks() { return tracks; }
    static const CameraRigData& CameraRig() { return cameraRig; }
    static const std::vector<std::string>& Errors() { return errors; }
    // The bots' skill rows (bots/bot_levels.json); empty when the file is missing or unreadable.
    static const std::shared_ptr<const BotLevelTable>& BotLevels() { return botLevels; }
    // Appends a track made in code (the gallery) after those of the folder; returns its index.
    static int AddTrack(TrackData track);
    // The upgrade tables' settings; the defaults where the file has a problem.
    static const UpgradeSettings& Upgrades() { return upgrades; }
    // The level environments; one built-in environment where the file has a problem.
    static const EnvironmentTable& Environments() { return environments; }
    // The difficulty tables and the boss records; the defaults where the file has a problem.
    static const ProgressionSettings& Progression() { return progression; }
    // The duel track of each boss record, in record order; empty where a record has none or its
    // file failed to load.
    static const std::vector<std::optional<TrackData>>& DuelTracks() { return duelTracks; }
    // The skins in the shop's order, as read (their looks are made by content/SkinLooks); the
    // default skin alone where the file has a problem.
    static const SkinPresetTable& Skins() { return skins; }
    // At least one track loaded: without one no level can be raced.
    static bool HasTrack();
    // Every problem in the content folder, for the validator; reloads from disk.
    static std::vector<std::string> Validate(const std::filesystem::path& contentDir);
    // HOLDRUN_CONTENT_DIR when set; else the first of beside the program, the installed data folder
    // and the source tree that holds a track list.
    static std::filesystem::path DefaultDir();
    // The folders looked in without HOLDRUN_CONTENT_DIR, in order, for a program in `programDir`.
    static std::vector<std::filesystem::path> SearchDirs(const std::filesystem::path& programDir);
    // The loaded folder, or the default one before a load.
    static std::filesystem::path CurrentDir();

  private:
    static inline bool loaded = false;
    static inline std::filesystem::path dir;
    static inline std::vector<std::optional<TrackData>> tracks;
    static inline CameraRigData cameraRig;
    static inline std::vector<std::string> errors;
    static inline std::shared_ptr<const BotLevelTable> botLevels;
    static inline UpgradeSettings upgrades;
    static inline EnvironmentTable environments;
    static inline ProgressionSettings progression;
    static inline std::vector<std::optional<TrackData>> duelTracks;
    static inline SkinPresetTable skins;
};

// The three scenes by build index: 0 loading, 1 game, 2 shop.
class Scenes {
  public:
    static inline bool windowed = false;  // the window runs against the real clock
    // How the game scene opens; the builder hands these to the level controller.
    static inline bool enemyLoadScreen = false;   // the first level of a session shows the line-up
    static inline bool cameraAnimations = false;  // a restarted race opens with the runners' entrance
    static inline Handle<GameObject> services;

    static void RegisterAll();
    static void BuildLoadingScene();
    static void BuildGameScene();
    static void BuildShopScene();
};

}  // namespace holdrun
