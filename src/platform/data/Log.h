#pragma once
// Tagged log lines. Every line carries a bracketed tag so a reader can grep one subsystem.
// A sink can be swapped in (tests capture lines; the window shows them in the log viewer).
#include <functional>
#include <string>
#include <string_view>

namespace holdrun {

enum class ELogLevel { Debug, Info, Warning, Error };

class Log {
  public:
    using Sink = std::function<void(ELogLevel, std::string_view line)>;

    static void Debug(std::string_view tag, std::string_view message);
    static void Info(std::string_view tag, std::string_view message);
    static void Warning(std::string_view tag, std::string_view message);
    static void Error(std::string_view tag, std::string_view message);
    // A plain line with no tag of ours, for lines whose exact text the game defines ("G_E...").
    static void Raw(ELogLevel level, std::string_view line);

    // Reports a failure once per process for a given key; later reports of the same key are dropped.
    static void Once(ELogLevel level, std::string_view key, std::string_view tag, std::string_view message);

    static void SetSink(Sink sink);
    static void SetMinLevel(ELogLevel level);
    static void ResetOnce();
};

}  // namespace holdrun
