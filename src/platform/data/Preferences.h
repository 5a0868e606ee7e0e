#pragma once
// The persistent key-value store holding all of the player's progress and tuning values.
// Values live in an in-memory cache (reads never touch the file) and every Set is written through
// to a SQLite file at once, each write its own transaction, so a kill at any moment leaves every
// key at its old or its new value. Without Open the store lives in memory only (tests, tools).
// Called from the main thread; a mutex keeps a stray call from another thread harmless.
#include <filesystem>
#include <string>
#include <string_view>

namespace holdrun {

class Preferences {
  public:
    // Opens (or creates) the store file and loads it into the cache, replacing what the cache held.
    // A file that is not a store is moved aside to <file>.corrupt and a fresh one is created.
    static void Open(const std::filesystem::path& file);
    // Flushes and closes; the cache keeps its values and later calls act in memory only.
    static void Close();
    static bool IsOpen();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace holdrun
