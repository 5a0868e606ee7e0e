/*
 * Keeps typed key-value settings in an in-memory map backed by a SQLite table. Open loads the
 * whole table into the map; from then on reads are answered by the map alone, while sets and
 * deletes change the map first and then the table through prepared statements. When those
 * statements are null, the same calls simply work in memory. Each public method holds the store's
 * one mutex for its whole length, and the helpers before them rely on that. Warnings are logged
 * under this mutex, so a log sink must not call back into the preferences.
 */
#include "platform/data/Preferences.h"

#include <sqlite3.h>

#include <cctype>
#include <climits>
#include <cmath>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "platform/data/Log.h"

namespace holdrun {
namespace {

constexpr std::string_view kTag = "Preferences";

// These numbers are written to the table's type column and matched again by ReadRow, so changing
// one would make existing files read wrongly.
enum class EPrefType : int { Int = 0, Float = 1, String = 2 };

std::string_view TypeName(EPrefType type) {
    switch (type) {
        case EPrefType::Int:
            return "an int";
        case EPrefType::Float:
            return "a float";
        case EPrefType::String:
            return "a string";
    }
    return "a value";
}

// Only the field that `type` selects is meaningful. The others may keep leftovers from an earlier
// type, because Slot changes the type without clearing them.
struct Entry {
    EPrefType type = EPrefType::Int;
    int intValue = 0;
    float floatValue = 0.0f;
    std::string stringValue;
    bool mismatchReported = false;  // a wrong-typed read is reported once, not every frame
};

// The handles show the mode. With db and the statements set, writes reach the file; with db set
// and the statements null, the file was opened for reading only; with all of them null, values
// live in memory alone.
struct Store {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> cache;
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    bool writeFailureReported = false;

    // Leaves the cache alone, so values stay readable after closing. Nulling each handle makes a
    // second call harmless.
    void CloseDb() {
        for (sqlite3_stmt** stmt : {&upsert, &remove, &removeAll}) {
            // Statements go before the connection, since sqlite3_close refuses to close while one
            // is still alive. Finalizing a null statement does nothing.
            sqlite3_finalize(*stmt);
            *stmt = nullptr;
        }
        // The last connection to close checkpoints the journal into the main file.
        if (db) sqlite3_close(db);
        db = nullptr;
    }
    ~Store() { CloseDb(); }
};

Store& TheStore() {
    static Store store;
    return store;
}

// The difference decides what Open does next: Corrupt gets the file moved aside and a fresh one
// started, Failed leaves the file in place and leads to a read-only attempt, and ReadOnly keeps
// the loaded values without saving.
enum class EOpenResult { Ok, ReadOnly, Corrupt, Failed };

// Extended SQLite codes carry the primary code in their low byte: 267 & 0xff is 11, which is
// SQLITE_CORRUPT.
bool IsCorruptCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The message belongs to the connection, so it has to be fetched before CloseDb. Without a
// connection only the code's general text is available.
std::string ErrorText(sqlite3* db, int rc) {
    if (db) return sqlite3_errmsg(db);
    return sqlite3_errstr(rc);
}

// Runs a one-row query and hands back the first column as text ("" when there is none).
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    // The text is copied out before finalize frees it. A query without rows still counts as a
    // success and leaves `out` empty.
    if (rc == SQLITE_ROW) {
        if (const unsigned char* text = sqlite3_column_text(stmt, 0))
            out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// SQLite's column affinity from a declared type, by its documented rules.
enum class EAffinity { Integer, Text, Blob, Real, Numeric };

// The first match wins, so the order of the tests matters: "FLOATING POINT" contains "INT" and
// yields Integer, not Real. A column declared without a type yields Blob, and "BOOLEAN" matches
// nothing and falls through to Numeric.
EAffinity AffinityOf(std::string declared) {
    for (char& c : declared) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    auto has = [&](std::string_view part) { return declared.find(part) != std::string::npos; };
    if (has("INT")) return EAffinity::Integer;
    if (has("CHAR") || has("CLOB") || has("TEXT")) return EAffinity::Text;
    if (has("BLOB") || declared.empty()) return EAffinity::Blob;
    if (has("REAL") || has("FLOA") || has("DOUB")) return EAffinity::Real;
    return EAffinity::Numeric;
}

// An existing table must be exactly (key primary key, type, value), with affinities that keep
// what is written as it was written: a text affinity on the value would turn every number into
// text, to be refused on the next load.
EOpenResult CheckShape(sqlite3* db, bool& tableExists, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        problem = ErrorText(db, rc);
        return IsCorruptCode(rc) ? EOpenResult::Corrupt : EOpenResult::Failed;
    }
    static constexpr std::string_view kColumns[] = {"key", "type", "value"};
    // Only Blob affinity leaves a value's storage class alone. A Numeric value column would turn
    // the string "12" into the number 12, which ReadRow then refuses as a string.
    auto affinityFits = [](int column, EAffinity a) {
        switch (column) {
            case 0:
                return a == EAffinity::Text || a == EAffinity::Blob;
            case 1:
                return a == EAffinity::Integer || a == EAffinity::Numeric || a == EAffinity::Blob;
            default:
                return a == EAffinity::Blob;
        }
    };
    int count = 0;
    bool shapeOk = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        const auto* declared = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        const bool primaryKey = sqlite3_column_int(stmt, 5) != 0;
        // The count is tested first so that a fourth column never indexes past kColumns, and the
        // name is tested for null before it is compared. The primary key flag must be set on the
        // first column and on no other.
        if (count >= 3 || !name || kColumns[count] != name || (count == 0) != primaryKey ||
            !affinityFits(count, AffinityOf(declared ? declared : "")))
            shapeOk = false;
        ++count;
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        problem = ErrorText(db, rc);
        return IsCorruptCode(rc) ? EOpenResult::Corrupt : EOpenResult::Failed;
    }
    tableExists = count > 0;
    if (tableExists && (!shapeOk || count != 3)) {
        problem = "its prefs table is not (key text primary key, type integer, value of any type)";
        return EOpenResult::Corrupt;
    }
    return EOpenResult::Ok;
}

// A row that cannot be one of our values is skipped (its key reads as the default) and reported.
bool ReadRow(sqlite3_stmt* stmt, std::string& key, Entry& entry) {
    key.clear();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (!keyText) return false;
    // Taking the byte length keeps a key with an embedded zero byte whole. The key is filled
    // before the value is judged, so that Load can name a refused row.
    key.assign(keyText, static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
    // The storage class is read before the value because SQLite's getters may convert the value,
    // after which its reported type can no longer be relied on.
    const int valueType = sqlite3_column_type(stmt, 2);
    switch (sqlite3_column_int(stmt, 1)) {
        case static_cast<int>(EPrefType::Int): {
            const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
            // A number outside the int range is refused, not cut down: 3000000000 is above INT_MAX
            // (2147483647), so its key reads as the default.
            if (valueType != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) return false;
            entry.type = EPrefType::Int;
            entry.intValue = static_cast<int>(v);
            return true;
        }
        case static_cast<int>(EPrefType::Float): {
            const double v = sqlite3_column_double(stmt, 2);
            // An INTEGER is accepted as well, so a stored whole 2 reads as 2.0f. Infinities are
            // refused, matching what SetFloat lets in.
            if ((valueType != SQLITE_FLOAT && valueType != SQLITE_INTEGER) || !std::isfinite(v)) return false;
            entry.type = EPrefType::Float;
            entry.floatValue = static_cast<float>(v);
            return true;
        }
        case static_cast<int>(EPrefType::String): {
            if (valueType != SQLITE_TEXT) return false;
            entry.type = EPrefType::String;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
            entry.stringValue.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
            return true;
        }
        default:
            return false;
    }
}

// Rows are collected in a local map that replaces the cache only at the very end, so a read that
// breaks off halfway leaves no partial set of values behind.
EOpenResult Load(Store& s, std::string& problem) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        problem = ErrorText(s.db, rc);
        return IsCorruptCode(rc) ? EOpenResult::Corrupt : EOpenResult::Failed;
    }
    std::map<std::string, Entry, std::less<>> loaded;
    std::vector<std::string> refused;
    std::string key;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Entry entry;
        if (ReadRow(stmt, key, entry))
            loaded[key] = std::move(entry);
        else
            refused.push_back(key);
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        problem = ErrorText(s.db, rc);
        return IsCorruptCode(rc) ? EOpenResult::Corrupt : EOpenResult::Failed;
    }
    // Not one value as the store writes them: whatever wrote this file, it was not the game.
    if (loaded.empty() && !refused.empty()) {
        problem =
            "none of its " + std::to_string(refused.size()) + " values is an int, float or string as stored";
        return EOpenResult::Corrupt;
    }
    // With one good row and two refused ones, the good one loads and two warnings follow. The
    // refused rows stay in the table until a set or delete of their key, or DeleteAll, touches
    // them.
    for (const std::string& k : refused)
        Log::Warning(kTag, s.file.string() + ": key \"" + k +
                               "\" holds no valid int, float or string; it reads as its default");
    s.cache = std::move(loaded);
    return EOpenResult::Ok;
}

// The first read is what tells a store from garbage (SQLite opens any file lazily); then the
// table's shape and its rows.
EOpenResult CheckAndLoad(Store& s, bool& tableExists, std::string& problem) {
    std::string text;
    const int rc = QueryText(s.db, "PRAGMA quick_check", text);
    if (rc != SQLITE_OK) {
        problem = ErrorText(s.db, rc);
        return IsCorruptCode(rc) ? EOpenResult::Corrupt : EOpenResult::Failed;
    }
    if (text != "ok") {
        problem = "integrity check: " + text;
        return EOpenResult::Corrupt;
    }
    if (EOpenResult r = CheckShape(s.db, tableExists, problem); r != EOpenResult::Ok) return r;
    // A file without the table is a new store and leaves the cache empty; TryOpen creates the
    // table afterwards.
    return tableExists ? Load(s, problem) : EOpenResult::Ok;
}

// Apart from a failed open, which closes the connection at once, every result leaves it open. The
// caller has to close it or, for ReadOnly, keep it.
EOpenResult TryOpen(Store& s, std::string& problem) {
    int rc =
        sqlite3_open_v2(s.file.string().c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        problem = ErrorText(s.db, rc);
        s.CloseDb();
        return EOpenResult::Failed;
    }
    bool tableExists = false;
    if (EOpenResult r = CheckAndLoad(s, tableExists, problem); r != EOpenResult::Ok) return r;
    // SQLite may open a write-protected file for reading and still report success, so this has to
    // be asked separately. The values are already loaded here, and returning before the statements
    // are prepared is what keeps later sets in memory.
    if (sqlite3_db_readonly(s.db, "main") == 1) {
        problem = "the file is read-only";
        return EOpenResult::ReadOnly;
    }

    // Only now that the file is known to be ours may it be changed.
    // WAL keeps every commit atomic against a kill. synchronous=NORMAL syncs only at checkpoints:
    // a kill never loses a commit, a power cut may drop the last few but never corrupts the file,
    // and no write waits on an fsync while a level is running.
    std::string text;
    if (QueryText(s.db, "PRAGMA journal_mode=WAL", text) != SQLITE_OK || text != "wal") {
        Log::Warning(kTag, s.file.string() + ": could not switch to the WAL journal (" + text + ")");
    }
    sqlite3_exec(s.db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (!tableExists) {
        // The value column has no declared type on purpose: that gives it the Blob affinity
        // CheckShape demands when the file is opened next time.
        rc = sqlite3_exec(s.db,
                          "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
                          nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            problem = ErrorText(s.db, rc);
            return IsCorruptCode(rc) ? EOpenResult::Corrupt : EOpenResult::Failed;
        }
    }

    // The chain stops at the first failure and leaves the later statements null. CloseDb then
    // releases the ones already made.
    const bool prepared =
        sqlite3_prepare_v3(s.db, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                           SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &s.remove,
                           nullptr) == SQLITE_OK &&
        sqlite3_prepare_v3(s.db, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &s.removeAll, nullptr) ==
            SQLITE_OK;
    if (!prepared) {
        problem = ErrorText(s.db, SQLITE_ERROR);
        return EOpenResult::Failed;
    }
    return EOpenResult::Ok;
}

// "file:" URI of a path, with the characters a URI gives a meaning escaped.
std::string FileUri(const std::filesystem::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const char c : std::filesystem::absolute(file).string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            // '#' is 0x23 and becomes "%23"; the four bytes hold the percent sign, two hex digits
            // and the terminator. A file /a#1.db with the query mode=ro gives
            // "file:/a%231.db?mode=ro".
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri.append("?").append(query);
}

// A store in a folder the game may not write to (a WAL store cannot even be read there the usual
// way, since reading makes its side files): read what is there, write nothing. Read-only first, which
// sees a journal left beside the file; else as an unchanging file, which needs no side files.
EOpenResult TryOpenReadOnly(Store& s, std::string& problem) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        // Drops the connection left by TryOpen or by the previous round, including the handle
        // SQLite can hand back from a failed open.
        s.CloseDb();
        const std::string uri = FileUri(s.file, query);
        if (sqlite3_open_v2(uri.c_str(), &s.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            continue;
        bool tableExists = false;
        const EOpenResult r = CheckAndLoad(s, tableExists, problem);
        // Only Failed moves on to the next way of opening. A Corrupt verdict is final and goes
        // back to Open, which moves the file aside.
        if (r != EOpenResult::Failed) return r;
    }
    s.CloseDb();
    return EOpenResult::Failed;
}

// Keeps the bad file (and its journal) under a name of its own so nothing is lost for good.
bool MoveAside(const std::filesystem::path& file, std::filesystem::path& target) {
    std::error_code ec;
    target = file;
    target += ".corrupt";
    // Tries ".corrupt", then ".corrupt1" up to ".corrupt99", so files kept earlier are not
    // replaced while one of these names is free.
    for (int i = 1; std::filesystem::exists(target, ec) && i < 100; ++i) {
        target = file;
        target += ".corrupt" + std::to_string(i);
    }
    std::filesystem::rename(file, target, ec);
    if (ec) return false;
    // SQLite finds a journal by its name, so the -wal file must follow the renamed store; left
    // behind, it would sit beside the fresh one. The -shm file is only an index that can be
    // rebuilt from the journal. Errors here are ignored, as the main file has already moved.
    std::filesystem::path wal = file, movedWal = target, shm = file;
    wal += "-wal";
    movedWal += "-wal";
    shm += "-shm";
    if (std::filesystem::exists(wal, ec)) std::filesystem::rename(wal, movedWal, ec);
    std::filesystem::remove(shm, ec);
    return true;
}

// Speaks once per Open, which resets the flag, so a full disk does not produce a warning for every
// set.
void ReportWriteFailure(Store& s) {
    if (s.writeFailureReported) return;
    s.writeFailureReported = true;
    Log::Warning(kTag, "writing " + s.file.string() + " failed (" + sqlite3_errmsg(s.db) +
                           "); values are kept in memory for this run");
}

// The reset makes the statement ready for its next use. Clearing the bindings drops the pointers
// to the caller's key and text, which are only valid during this call.
void Run(Store& s, sqlite3_stmt* stmt) {
    if (sqlite3_step(stmt) != SQLITE_DONE) ReportWriteFailure(s);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

// Binds the key with its length; an empty view may carry a null pointer, which SQLite would bind as NULL.
void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // SQLITE_STATIC means SQLite does not copy the key, so its memory must stay alive until Run
    // has stepped the statement.
    sqlite3_bind_text(stmt, 1, key.empty() ? "" : key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
}

// Does nothing without a prepared statement, which is how sets stay in memory for a read-only,
// unusable or closed store.
void WriteThrough(Store& s, std::string_view key, const Entry& entry) {
    if (!s.upsert) return;
    BindKey(s.upsert, key);
    sqlite3_bind_int(s.upsert, 2, static_cast<int>(entry.type));
    switch (entry.type) {
        case EPrefType::Int:
            sqlite3_bind_int(s.upsert, 3, entry.intValue);
            break;
        case EPrefType::Float:
            // A float widens to double without loss, so the narrowing cast in ReadRow gives back
            // exactly the float that was set.
            sqlite3_bind_double(s.upsert, 3, entry.floatValue);
            break;
        case EPrefType::String:
            sqlite3_bind_text(s.upsert, 3, entry.stringValue.c_str(),
                              static_cast<int>(entry.stringValue.size()), SQLITE_STATIC);
            break;
    }
    Run(s, s.upsert);
}

Entry* Find(Store& s, std::string_view key) {
    auto it = s.cache.find(key);
    return it == s.cache.end() ? nullptr : &it->second;
}

// The value of another type reads as the default, as the game expects of its store.
bool HasType(Entry& entry, EPrefType wanted, std::string_view key) {
    if (entry.type == wanted) return true;
    if (!entry.mismatchReported) {
        entry.mismatchReported = true;
        Log::Warning(kTag, "key \"" + std::string(key) + "\" holds " + std::string(TypeName(entry.type)) +
                               " but was read as " + std::string(TypeName(wanted)) +
                               "; it reads as the default");
    }
    return false;
}

// Finds or creates the entry and gives it the new type; the caller then fills in the matching
// value. A change of type allows a new mismatch warning, since the earlier one described the old
// type.
Entry& Slot(Store& s, std::string_view key, EPrefType type) {
    auto it = s.cache.find(key);
    if (it == s.cache.end()) it = s.cache.emplace(std::string(key), Entry{}).first;
    Entry& entry = it->second;
    if (entry.type != type) entry.mismatchReported = false;
    entry.type = type;
    return entry;
}

}  // namespace

// Ends with a usable store in every case: at worst the values live in memory for this run. Calling
// it again switches files, and values of the earlier file that were never saved are dropped with
// the cache.
void Preferences::Open(const std::filesystem::path& file) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseDb();
    s.file = file;
    s.writeFailureReported = false;
    std::error_code ec;
    // An error here is not reported on its own, because opening the file then fails and is
    // reported below.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);

    std::string problem;
    s.cache.clear();
    EOpenResult result = TryOpen(s, problem);
    if (result == EOpenResult::Failed && std::filesystem::is_regular_file(file, ec)) {
        // The read-only attempt may overwrite `problem`, but the warning should tell why writing
        // failed, so the first reason is kept and put back.
        const std::string writeProblem = problem;
        result = TryOpenReadOnly(s, problem);
        if (result == EOpenResult::Ok) {
            problem = writeProblem;
            result = EOpenResult::ReadOnly;
        }
    }
    // Returns with the connection open and the statements null, so reads see the loaded values and
    // sets change only the cache.
    if (result == EOpenResult::ReadOnly) {
        Log::Warning(kTag, "cannot write " + file.string() + " (" + problem +
                               "); its values are read, but nothing will be saved this run");
        return;
    }
    if (result == EOpenResult::Corrupt) {
        // The connection holds the file and its journal open, so it has to go before they are
        // renamed.
        s.CloseDb();
        std::filesystem::path target;
        if (MoveAside(file, target)) {
            Log::Warning(kTag, file.string() + " is not a preferences store (" + problem + "); moved it to " +
                                   target.string() + " and started a fresh store with defaults");
            s.cache.clear();
            // There is one fresh start only. If this attempt does not end in Ok, whatever the
            // reason, the block below falls back to memory.
            result = TryOpen(s, problem);
        } else {
            problem = "not a preferences store (" + problem + ") and it could not be moved aside";
            result = EOpenResult::Failed;
        }
    }
    if (result != EOpenResult::Ok) {
        s.CloseDb();
        s.cache.clear();
        Log::Warning(kTag, "cannot use " + file.string() + " (" + problem +
                               "); values are kept in memory for this run and start at their defaults");
    }
}

// The cache survives, so reads still answer after closing and sets change memory only, until the
// next Open clears it.
void Preferences::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.CloseDb();
}

// Also true for a store opened read-only, so it does not promise that sets are saved.
bool Preferences::IsOpen() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

// Types are not converted: after SetFloat("a", 2), GetInt("a", 7) returns 7 and logs the mismatch
// once.
int Preferences::GetInt(std::string_view key, int defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Entry* entry = Find(s, key);
    return entry && HasType(*entry, EPrefType::Int, key) ? entry->intValue : defaultValue;
}

float Preferences::GetFloat(std::string_view key, float defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Entry* entry = Find(s, key);
    return entry && HasType(*entry, EPrefType::Float, key) ? entry->floatValue : defaultValue;
}

// Returns a copy, because a view into the entry could change under the caller once the lock is
// released.
std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Entry* entry = Find(s, key);
    return entry && HasType(*entry, EPrefType::String, key) ? entry->stringValue : std::string(defaultValue);
}

// Each set is a commit of its own, even when the value has not changed.
void Preferences::SetInt(std::string_view key, int value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Entry& entry = Slot(s, key, EPrefType::Int);
    entry.intValue = value;
    WriteThrough(s, key, entry);
}

void Preferences::SetFloat(std::string_view key, float value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    // SQLite stores NaN as NULL, and a NaN difficulty would poison every later race: keep the old value.
    if (!std::isfinite(value)) {
        Log::Once(ELogLevel::Warning, "Preferences.nonfinite." + std::string(key), kTag,
                  "refused a non-finite value for key \"" + std::string(key) + "\"; it keeps its old value");
        return;
    }
    Entry& entry = Slot(s, key, EPrefType::Float);
    entry.floatValue = value;
    WriteThrough(s, key, entry);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    Entry& entry = Slot(s, key, EPrefType::String);
    entry.stringValue.assign(value);
    WriteThrough(s, key, entry);
}

// True for a value of any type. A key whose row was refused while loading counts as missing.
bool Preferences::HasKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return Find(s, key) != nullptr;
}

void Preferences::DeleteKey(std::string_view key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    auto it = s.cache.find(key);
    if (it != s.cache.end()) s.cache.erase(it);
    // The table is cleaned even when the cache lacks the key, since a row refused while loading
    // exists only there.
    if (!s.remove) return;
    BindKey(s.remove, key);
    Run(s, s.remove);
}

// Empties the table but keeps the file and the prepared statements, so later sets are saved as
// before.
void Preferences::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.cache.clear();
    if (s.removeAll) Run(s, s.removeAll);
}

}  // namespace holdrun
