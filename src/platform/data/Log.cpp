/*
 * Builds log lines and delivers them to one process-wide sink, or to stderr while no sink is set.
 * The tagged calls filter by level and prepend the tag, then join Raw in Emit, which holds the
 * shared mutex while the line goes out. Because of that, lines from several threads come out one
 * at a time.
 */
#include "platform/data/Log.h"

#include <cstdio>
#include <atomic>
#include <mutex>
#include <set>

namespace holdrun {
namespace {

struct LogState {
    std::mutex mutex;  // the cutting threads may log
    Log::Sink sink;
    std::atomic<ELogLevel> minLevel{ELogLevel::Info};
    std::set<std::string, std::less<>> onceKeys;
};

LogState& State() {
    static LogState state;
    return state;
}

// The sink runs with the mutex held, and that mutex is not recursive, so a sink must not log or
// swap the sink itself.
void Emit(ELogLevel level, std::string_view line) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (level < s.minLevel) return;
    if (s.sink) {
        s.sink(level, line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Tagged(ELogLevel level, std::string_view tag, std::string_view message) {
    if (level < State().minLevel.load(std::memory_order_relaxed)) return;  // a dropped line costs nothing
    std::string line;
    // The 3 covers the two brackets and the space.
    line.reserve(tag.size() + message.size() + 3);
    line += '[';
    line += tag;
    line += "] ";
    line += message;
    Emit(level, line);
}

}  // namespace

void Log::Debug(std::string_view tag, std::string_view message) {
    Tagged(ELogLevel::Debug, tag, message);
}
void Log::Info(std::string_view tag, std::string_view message) {
    Tagged(ELogLevel::Info, tag, message);
}
void Log::Warning(std::string_view tag, std::string_view message) {
    Tagged(ELogLevel::Warning, tag, message);
}
void Log::Error(std::string_view tag, std::string_view message) {
    Tagged(ELogLevel::Error, tag, message);
}
void Log::Raw(ELogLevel level, std::string_view line) {
    Emit(level, line);
}

void Log::Once(ELogLevel level, std::string_view key, std::string_view tag, std::string_view message) {
    {
        // This block releases the lock before Tagged takes it again through Emit. The key counts
        // as used even if the level filter then drops the line.
        LogState& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.onceKeys.emplace(key).second) return;
    }
    Tagged(level, tag, message);
}

void Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    State().sink = std::move(sink);
}

void Log::SetMinLevel(ELogLevel level) {
    State().minLevel.store(level, std::memory_order_relaxed);
}

void Log::ResetOnce() {
    std::lock_guard lock(State().mutex);
    State().onceKeys.clear();
}

}  // namespace holdrun
