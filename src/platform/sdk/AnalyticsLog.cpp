#include "platform/sdk/AnalyticsLog.h"

#include <nlohmann/json.hpp>
#include <string>
#include <system_error>

#include "platform/data/Log.h"

namespace holdrun {

bool AnalyticsLog::Open(const std::filesystem::path& file) {
    path = file;
    gameStarts = 0;
    bool endsWithNewline = true;
    {
        std::ifstream in(file, std::ios::binary);
        std::string line;
        while (in && std::getline(in, line)) {
            endsWithNewline = !in.eof();
            const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
            if (record.is_object() && record.value("event", std::string()) == "game_start") ++gameStarts;
        }
    }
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
