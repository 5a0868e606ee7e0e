#pragma once
// The stand-in SDK's analytics storage: one JSON object per line, appended and flushed at once so a
// kill loses at most the line being written. A torn last line is skipped when the log is read back.
#include <filesystem>
#include <fstream>
#include <nlohmann/json_fwd.hpp>

namespace holdrun {

class AnalyticsLog {
  public:
    static constexpr size_t kTailBytes = 64 * 1024;  // read at open: hundreds of records

    // Opens for appending; a log that cannot be written is reported once and records are dropped.
    bool Open(const std::filesystem::path& file);
    void Append(const nlohmann::json& record);
    bool isOpen() const { return out.is_open(); }
    // Game starts recorded before this run: the service's game count survives restarts through it.
    int gameStartsAtOpen() const { return gameStarts; }

  private:
    std::ofstream out;
    std::filesystem::path path;
    int gameStarts = 0;
};

}  // namespace holdrun
