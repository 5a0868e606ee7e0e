#pragma once
// Reads track files. Every problem is reported with the file and the field at fault, and a bad
// file leaves an empty slot in the list so the rest of the game goes on.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "track/TrackData.h"

namespace holdrun {

class TrackLoader {
  public:
    // Parses one track; on failure returns nothing and appends "<file>: <field>: <problem>" lines.
    static std::optional<TrackData> Parse(std::string_view fileName, std::string_view text,
                                          std::vector<std::string>& errors);
    static std::optional<TrackData> LoadFile(const std::filesystem::path& file,
                                             std::vector<std::string>& errors);
    // Loads the tracks named by <dir>/tracks.json, in its order.
    static std::vector<std::optional<TrackData>> LoadList(const std::filesystem::path& dir,
                                                          std::vector<std::string>& errors);
};

}  // namespace holdrun
