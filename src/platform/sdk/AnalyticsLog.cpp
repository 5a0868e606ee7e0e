#include "platform/sdk/AnalyticsLog.h"

#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/data/FileRead.h"
#include "platform/data/Log.h"

namespace holdrun {

bool AnalyticsLog::Open(const std::filesystem::path& file) {
    path = file;
    gameStarts = 0;
    // Each game start carries the running count, so the newest one in the tail is enough; a log
    // of years of play is not read whole at every launch.
    std::string tail, problem;
    bool cut = false;
    if (!FileRead::Tail(file, kTailBytes, tail, cut, problem))
        Log::Once(ELogLevel::Warning, "analytics-read", "Analytics",
                  file.string() + ": " + problem + "; the game count starts at 0");
    for (size_t begin = 0; begin < tail.size();) {
        size_t end = tail.find('\n', begin);
        if (end == std::string::npos) end = tail.size();
        const nlohmann::json record =
            nlohmann::json::parse(tail.begin() + static_cast<std::ptrdiff_t>(begin),
                                  tail.begin() + static_cast<std::ptrdiff_t>(end), nullptr, false);
        begin = end + 1;
        if (!record.is_object() || record.value("event", std::string()) != "game_start") continue;
        const auto count = record.find("game_count");
        if (count != record.end() && count->is_number_integer() && count->get<int64_t>() >= 0)
            gameStarts = static_cast<int>(std::min<int64_t>(count->get<int64_t>(), INT_MAX / 2));
        else
            ++gameStarts;  // written before starts carried their count
    }
    const bool endsWithNewline = tail.empty() || tail.back() == '\n';
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    out.open(file, std::ios::app | std::ios::binary);
    if (!out.is_open()) {
        Log::Once(ELogLevel::Warning, "analytics-open", "Analytics",
                  "cannot write " + file.string() + "; events are not recorded");
        return false;
    }
    if (!endsWithNewline) out << '\n';  // a torn line from a kill must not swallow the next record
    return true;
}

void AnalyticsLog::Append(const nlohmann::json& record) {
    if (!out.is_open()) return;
    out << record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    if (!out) {
        Log::Once(ELogLevel::Warning, "analytics-write", "Analytics", "writing " + path.string() + " failed");
        out.clear();
    }
}

}  // namespace holdrun
