#pragma once
// Reading content files (tracks, tables, remote settings) so that every problem names its file and
// its field, and one pass collects all of them:
//
//     DataReader reader;
//     reader.Load("content/tracks/track_03.json");
//     const DataNode root = reader.Root();
//     for (const DataNode part : root.RequireArray("parts")) {
//         for (const DataNode point : part.RequireArray("points")) points.push_back(point.AsVec3());
//         const float speed = part.OptionalFloat("speed", 1.0f, 0.0f, 10.0f);
//     }
//     if (reader.HasErrors()) reader.ReportErrors("Track");  // "content/tracks/track_03.json:
//                                                             //  parts[1].points[4].y: expected a number,
//                                                             //  found a string"
//
// Rules:
// - A required field that is missing or of the wrong type is recorded and reads as the fallback
//   (0, false, "", the origin, choice 0; clamped into the range when one is given).
// - An optional field that is missing reads as its default silently; present but of the wrong type,
//   it is recorded and reads as the default.
// - A number outside a given range is recorded and clamped into it.
// - Reading from a node that does not exist is silent: whoever required it has recorded it, so one
//   missing object does not bury the report under its fields.
// - The same message is recorded once. Nothing here throws.
// DataNode is a cursor into the reader's document: it must not outlive its DataReader.
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json_fwd.hpp>

namespace holdrun {

class DataReader;

class DataNode {
  public:
    DataNode() = default;

    bool Exists() const { return value != nullptr; }
    bool IsObject() const;
    bool IsArray() const;
    bool IsString() const;
    bool IsNumber() const;
    const std::string& Path() const { return path; }  // "parts[1].points[4]"; "" for the root
    const nlohmann::json* Json() const { return value; }

    // Navigation without checks: a missing child is a node that does not exist.
    bool Has(std::string_view key) const;
    DataNode Field(std::string_view key) const;
    DataNode Element(size_t index) const;
    size_t Size() const;                    // elements of an array, 0 for anything else
    std::vector<std::string> Keys() const;  // member names of an object, sorted

    class Iterator {
      public:
        DataNode operator*() const { return node->Element(index); }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index != other.index; }

      private:
        friend class DataNode;
        Iterator(const DataNode* n, size_t i) : node(n), index(i) {}
        const DataNode* node;
        size_t index;
    };
    Iterator begin() const { return {this, 0}; }  // over the elements of an array
    Iterator end() const { return {this, Size()}; }

    // Required fields.
    float RequireFloat(std::string_view key) const;
    float RequireFloat(std::string_view key, float min, float max) const;
    int RequireInt(std::string_view key) const;
    int RequireInt(std::string_view key, int min, int max) const;
    bool RequireBool(std::string_view key) const;
    std::string RequireString(std::string_view key) const;
    glm::vec3 RequireVec3(std::string_view key) const;  // {"x": .., "y": .., "z": ..} or [x, y, z]
    glm::vec3 RequireVec3(std::string_view key, float limit) const;  // each coordinate in [-limit, limit]
    // The index of the field's text among `choices`.
    int RequireChoice(std::string_view key, std::initializer_list<std::string_view> choices) const;
    DataNode RequireObject(std::string_view key) const;
    DataNode RequireArray(std::string_view key) const;

    // Optional fields.
    float OptionalFloat(std::string_view key, float fallback) const;
    float OptionalFloat(std::string_view key, float fallback, float min, float max) const;
    int OptionalInt(std::string_view key, int fallback) const;
    int OptionalInt(std::string_view key, int fallback, int min, int max) const;
    bool OptionalBool(std::string_view key, bool fallback) const;
    std::string OptionalString(std::string_view key, std::string_view fallback) const;
    glm::vec3 OptionalVec3(std::string_view key, const glm::vec3& fallback) const;
    glm::vec3 OptionalVec3(std::string_view key, const glm::vec3& fallback, float limit) const;
    int OptionalChoice(std::string_view key, std::initializer_list<std::string_view> choices,
                       int fallback) const;
    DataNode OptionalObject(std::string_view key) const;  // does not exist when missing
    DataNode OptionalArray(std::string_view key) const;   // does not exist when missing (iterates as empty)

    // The node's own value, for array elements; a node that does not exist reads as the fallback.
    float AsFloat() const;
    float AsFloat(float min, float max) const;
    int AsInt() const;
    int AsInt(int min, int max) const;
    bool AsBool() const;
    std::string AsString() const;
    glm::vec3 AsVec3() const;
    glm::vec3 AsVec3(float limit) const;

    // Records every member not named in `known`: a misspelt optional field would otherwise be
    // silently ignored.
    void RejectUnknownFields(std::initializer_list<std::string_view> known) const;
    // Records a problem the loader found itself, at this node or at one of its fields.
    void Error(std::string_view problem) const;
    void Error(std::string_view key, std::string_view problem) const;

  private:
    friend class DataReader;
    struct Range {
        double min, max;
    };
    DataNode(const DataReader* r, const nlohmann::json* v, std::string p)
        : reader(r), value(v), path(std::move(p)) {}
    std::string ChildPath(std::string_view key) const;
    DataNode Lookup(std::string_view key, bool required, std::string_view expected) const;
    float ReadFloat(float fallback, const Range* range) const;
    int ReadInt(int fallback, const Range* range) const;
    bool ReadBool(bool fallback) const;
    std::string ReadString(std::string_view fallback) const;
    glm::vec3 ReadVec3(const glm::vec3& fallback, const Range* range) const;
    int ReadChoice(std::initializer_list<std::string_view> choices, int fallback) const;
    DataNode ReadContainer(bool array) const;
    void WrongType(std::string_view expected) const;

    const DataReader* reader = nullptr;
    const nlohmann::json* value = nullptr;
    std::string path;
};

class DataReader {
  public:
    // Far past any content file; a file over these is reported instead of read.
    static constexpr size_t kMaxFileBytes = size_t{4} << 20;
    static constexpr size_t kMaxDepth = 64;

    DataReader();
    ~DataReader();
    DataReader(const DataReader&) = delete;  // nodes point into it
    DataReader& operator=(const DataReader&) = delete;

    // Reads and parses a file; the name in messages is the path as given. False when the file
    // cannot be read or parsed (recorded, with line and column for a syntax error).
    bool Load(const std::filesystem::path& file);
    // Parses text from memory (remote settings, tests); `fileName` names it in messages.
    bool Parse(std::string_view text, std::string_view fileName);

    DataNode Root() const;  // does not exist when nothing was parsed
    const std::string& FileName() const { return fileName; }

    bool HasErrors() const { return !errors.empty(); }
    const std::vector<std::string>& Errors() const { return errors; }  // "<file>: <field path>: <problem>"
    void AddError(std::string_view path, std::string_view problem) const;
    void ReportErrors(std::string_view tag) const;  // one warning line per error

  private:
    std::unique_ptr<nlohmann::json> document;
    std::string fileName;
    mutable std::vector<std::string> errors;           // reading records into it through const nodes
    mutable std::unordered_set<std::string> recorded;  // the same message once, in constant time
};

}  // namespace holdrun
