/*
 * Parses JSON text into one owned document and reads typed values from it through cursor nodes,
 * turning problems into recorded messages. A read by key goes through Lookup, which finds the
 * child and reports a missing one, then through a Read function that checks type and range or
 * picks the fallback. A node keeps its path when it points at nothing, so an error can name the
 * place. Load or Parse must succeed before reads give more than fallbacks, and calling either
 * again frees the document that earlier nodes point into.
 */
#include "platform/data/DataReader.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/data/FileRead.h"
#include "platform/data/Log.h"

namespace holdrun {
namespace {

using Json = nlohmann::json;

// Whole numbers print in full, others with float precision, as a designer typed them.
std::string Number(double v) {
    char text[40];
    // Below 1e15 the digits fit the buffer and a double holds them exactly. The other form drops
    // float noise: a limit of 0.1f is 0.100000001 as a double and prints as 0.1.
    if (v == std::floor(v) && std::abs(v) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.7g", v);
    return text;
}

// What was found, for "expected X, found Y"; short values are quoted so the designer finds them.
std::string Describe(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return v.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            return Number(v.get<double>());
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        default:
            return "a value of an unknown kind";
    }
}

// Whether brackets outside strings open more than `limit` levels; malformed text is left to the parser.
bool NestsDeeperThan(std::string_view text, size_t limit) {
    size_t depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escape takes the next character with it, so an escaped quote does not end the
            // string and brackets after it still count as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The test for a depth above zero keeps a stray closing bracket from wrapping the
            // unsigned count to a huge value.
            --depth;
        }
    }
    return false;
}

std::string RangeText(double min, double max) {
    return "[" + Number(min) + ", " + Number(max) + "]";
}

}  // namespace

// ---- DataNode: navigation ----

bool DataNode::IsObject() const {
    return value && value->is_object();
}
bool DataNode::IsArray() const {
    return value && value->is_array();
}
bool DataNode::IsString() const {
    return value && value->is_string();
}
bool DataNode::IsNumber() const {
    return value && value->is_number();
}

std::string DataNode::ChildPath(std::string_view key) const {
    if (path.empty()) return std::string(key);
    std::string child;
    child.reserve(path.size() + 1 + key.size());
    child.append(path).append(".").append(key);
    return child;
}

bool DataNode::Has(std::string_view key) const {
    return IsObject() && value->find(key) != value->end();
}

// Records nothing; an absent child comes back without a value but with its full path. A member
// holding JSON null does have a value, so a typed read reports it as "found null".
DataNode DataNode::Field(std::string_view key) const {
    if (!IsObject()) return {reader, nullptr, ChildPath(key)};
    auto it = value->find(key);
    return {reader, it == value->end() ? nullptr : &*it, ChildPath(key)};
}

DataNode DataNode::Element(size_t index) const {
    std::string elementPath = path + "[" + std::to_string(index) + "]";
    if (!IsArray() || index >= value->size()) return {reader, nullptr, std::move(elementPath)};
    return {reader, &(*value)[index], std::move(elementPath)};
}

size_t DataNode::Size() const {
    // The library's own size() counts an object's members and gives 1 for a number; returning 0
    // for both makes a loop over a non-array run zero times.
    return IsArray() ? value->size() : 0;
}

std::vector<std::string> DataNode::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    keys.reserve(value->size());
    for (auto it = value->begin(); it != value->end(); ++it) keys.push_back(it.key());
    return keys;
}

// ---- DataNode: errors ----

void DataNode::Error(std::string_view problem) const {
    if (reader) reader->AddError(path, problem);
}

void DataNode::Error(std::string_view key, std::string_view problem) const {
    if (reader) reader->AddError(ChildPath(key), problem);
}

void DataNode::WrongType(std::string_view expected) const {
    // The value is dereferenced here, so every caller first returns on a null one.
    Error("expected " + std::string(expected) + ", found " + Describe(*value));
}

void DataNode::RejectUnknownFields(std::initializer_list<std::string_view> known) const {
    if (!IsObject()) return;
    for (auto it = value->begin(); it != value->end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            Error(it.key(), "unknown field (misspelt?)");
    }
}

// A field for reading: reports a missing required field and a parent that is not an object.
DataNode DataNode::Lookup(std::string_view key, bool required, std::string_view expected) const {
    if (!value) return {reader, nullptr, ChildPath(key)};
    if (!value->is_object()) {
        // Recorded at the parent's path, not the key's, so ten reads from the same wrong parent
        // make the same message and AddError keeps one.
        WrongType("an object");
        return {reader, nullptr, ChildPath(key)};
    }
    DataNode field = Field(key);
    if (!field.value && required) Error(key, "missing; expected " + std::string(expected));
    return field;
}

// ---- DataNode: typed values ----

float DataNode::ReadFloat(float fallback, const Range* range) const {
    if (!value) return fallback;
    if (!value->is_number()) {
        WrongType("a number");
        return fallback;
    }
    const double v = value->get<double>();
    // A JSON number such as 1e300 fits a double but not a float, and casting it would be
    // undefined. It reads as the fallback, not as the nearest limit of the range.
    if (!std::isfinite(v) || std::abs(v) > FLT_MAX) {
        Error("expected a number, found one too large for a float");
        return fallback;
    }
    if (range && (v < range->min || v > range->max)) {
        Error(Number(v) + " is out of range " + RangeText(range->min, range->max));
        return static_cast<float>(std::clamp(v, range->min, range->max));
    }
    return static_cast<float>(v);
}

int DataNode::ReadInt(int fallback, const Range* range) const {
    if (!value) return fallback;
    if (!value->is_number()) {
        WrongType("an integer");
        return fallback;
    }
    double v = 0.0;
    // Unsigned has to be asked first because the library's is_number_integer is true for unsigned
    // values too. Read as int64_t, 18446744073709551615 would become -1 and could pass the range
    // check.
    if (value->is_number_unsigned()) {
        v = static_cast<double>(value->get<uint64_t>());
    } else if (value->is_number_integer()) {
        v = static_cast<double>(value->get<int64_t>());
    } else {
        // A number written with a fraction or exponent is accepted when it is whole: 3.0 reads as
        // 3, while 3.5 is a type error and reads as the fallback.
        v = value->get<double>();
        if (!std::isfinite(v) || v != std::floor(v)) {
            WrongType("an integer");
            return fallback;
        }
    }
    // Without a range the limits of int apply, so the cast at the end is defined for each value
    // that reaches it: 3000000000 is recorded and reads as 2147483647.
    const Range limits = range ? *range : Range{double(INT_MIN), double(INT_MAX)};
    if (v < limits.min || v > limits.max) {
        Error(Number(v) + " is out of range " + RangeText(limits.min, limits.max));
        return static_cast<int>(std::clamp(v, limits.min, limits.max));
    }
    return static_cast<int>(v);
}

bool DataNode::ReadBool(bool fallback) const {
    if (!value) return fallback;
    if (!value->is_boolean()) {
        WrongType("true or false");
        return fallback;
    }
    return value->get<bool>();
}

std::string DataNode::ReadString(std::string_view fallback) const {
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        WrongType("a string");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

glm::vec3 DataNode::ReadVec3(const glm::vec3& fallback, const Range* range) const {
    if (!value) return fallback;
    if (value->is_object()) {
        // Each axis is a required field of its own, even under an optional vector. A missing y is
        // reported at its own path and reads as 0, while x and z keep their values.
        auto axis = [&](std::string_view key) {
            return Lookup(key, true, "a number").ReadFloat(0.0f, range);
        };
        return {axis("x"), axis("y"), axis("z")};
    }
    if (value->is_array() && value->size() == 3) {
        return {Element(0).ReadFloat(0.0f, range), Element(1).ReadFloat(0.0f, range),
                Element(2).ReadFloat(0.0f, range)};
    }
    // Reached for a wrong array length too: two numbers give "expected {x, y, z} or an array of 3
    // numbers, not 2, found an array" and the whole fallback.
    WrongType(value->is_array() ? "{x, y, z} or an array of 3 numbers, not " + std::to_string(value->size())
                                : std::string("{x, y, z} or an array of 3 numbers"));
    return fallback;
}

int DataNode::ReadChoice(std::initializer_list<std::string_view> choices, int fallback) const {
    if (!value) return fallback;
    if (!value->is_string()) {
        WrongType("a string");
        return fallback;
    }
    const std::string& text = value->get_ref<const std::string&>();
    auto it = std::find(choices.begin(), choices.end(), text);
    // The result is a position in the caller's list, so reordering that list changes what the
    // number means. With "low", "mid", "high", the text "mid" gives 1, and "Mid" is unknown.
    if (it != choices.end()) return static_cast<int>(it - choices.begin());
    std::string problem = "unknown value \"" + text + "\"; expected one of";
    for (std::string_view choice : choices) problem.append(" \"").append(choice).append("\"");
    Error(problem);
    return fallback;
}

DataNode DataNode::ReadContainer(bool array) const {
    if (!value) return *this;
    if (array ? !value->is_array() : !value->is_object()) {
        WrongType(array ? "an array" : "an object");
        // Dropping the value makes later reads below this node silent, so the wrong type stays the
        // one message.
        return {reader, nullptr, path};
    }
    return *this;
}

// ---- DataNode: the public reads ----

float DataNode::RequireFloat(std::string_view key) const {
    return Lookup(key, true, "a number").ReadFloat(0.0f, nullptr);
}
float DataNode::RequireFloat(std::string_view key, float min, float max) const {
    const Range range{min, max};
    DataNode field = Lookup(key, true, "a number in " + RangeText(min, max));
    // The fallback is the value nearest zero inside the range: [2, 8] gives 2 and [-5, -1] gives
    // -1. std::clamp needs min to be no greater than max.
    return field.ReadFloat(std::clamp(0.0f, min, max), &range);
}
int DataNode::RequireInt(std::string_view key) const {
    return Lookup(key, true, "an integer").ReadInt(0, nullptr);
}
int DataNode::RequireInt(std::string_view key, int min, int max) const {
    const Range range{double(min), double(max)};
    DataNode field = Lookup(key, true, "an integer in " + RangeText(min, max));
    return field.ReadInt(std::clamp(0, min, max), &range);
}
bool DataNode::RequireBool(std::string_view key) const {
    return Lookup(key, true, "true or false").ReadBool(false);
}
std::string DataNode::RequireString(std::string_view key) const {
    return Lookup(key, true, "a string").ReadString("");
}
glm::vec3 DataNode::RequireVec3(std::string_view key) const {
    return Lookup(key, true, "{x, y, z}").ReadVec3(glm::vec3(0.0f), nullptr);
}
glm::vec3 DataNode::RequireVec3(std::string_view key, float limit) const {
    const Range range{-limit, limit};
    return Lookup(key, true, "{x, y, z}").ReadVec3(glm::vec3(0.0f), &range);
}
int DataNode::RequireChoice(std::string_view key, std::initializer_list<std::string_view> choices) const {
    std::string expected = "one of";
    for (std::string_view choice : choices) expected.append(" \"").append(choice).append("\"");
    return Lookup(key, true, expected).ReadChoice(choices, 0);
}
DataNode DataNode::RequireObject(std::string_view key) const {
    return Lookup(key, true, "an object").ReadContainer(false);
}
DataNode DataNode::RequireArray(std::string_view key) const {
    return Lookup(key, true, "an array").ReadContainer(true);
}

float DataNode::OptionalFloat(std::string_view key, float fallback) const {
    return Lookup(key, false, {}).ReadFloat(fallback, nullptr);
}
float DataNode::OptionalFloat(std::string_view key, float fallback, float min, float max) const {
    const Range range{min, max};
    // The fallback is not checked against the range. A caller can pass -1 with the range [0, 10]
    // to tell an absent or mistyped field from a set one.
    return Lookup(key, false, {}).ReadFloat(fallback, &range);
}
int DataNode::OptionalInt(std::string_view key, int fallback) const {
    return Lookup(key, false, {}).ReadInt(fallback, nullptr);
}
int DataNode::OptionalInt(std::string_view key, int fallback, int min, int max) const {
    const Range range{double(min), double(max)};
    return Lookup(key, false, {}).ReadInt(fallback, &range);
}
bool DataNode::OptionalBool(std::string_view key, bool fallback) const {
    return Lookup(key, false, {}).ReadBool(fallback);
}
std::string DataNode::OptionalString(std::string_view key, std::string_view fallback) const {
    return Lookup(key, false, {}).ReadString(fallback);
}
glm::vec3 DataNode::OptionalVec3(std::string_view key, const glm::vec3& fallback) const {
    return Lookup(key, false, {}).ReadVec3(fallback, nullptr);
}
glm::vec3 DataNode::OptionalVec3(std::string_view key, const glm::vec3& fallback, float limit) const {
    const Range range{-limit, limit};
    return Lookup(key, false, {}).ReadVec3(fallback, &range);
}
int DataNode::OptionalChoice(std::string_view key, std::initializer_list<std::string_view> choices,
                             int fallback) const {
    return Lookup(key, false, {}).ReadChoice(choices, fallback);
}
DataNode DataNode::OptionalObject(std::string_view key) const {
    // When the object is missing, Require reads below it are silent too, because they start from a
    // node without a value.
    return Lookup(key, false, {}).ReadContainer(false);
}
DataNode DataNode::OptionalArray(std::string_view key) const {
    return Lookup(key, false, {}).ReadContainer(true);
}

float DataNode::AsFloat() const {
    // The As reads skip Lookup: the node is already the value, so an absent one is not reported
    // here and errors carry the node's own path.
    return ReadFloat(0.0f, nullptr);
}
float DataNode::AsFloat(float min, float max) const {
    const Range range{min, max};
    return ReadFloat(std::clamp(0.0f, min, max), &range);
}
int DataNode::AsInt() const {
    return ReadInt(0, nullptr);
}
int DataNode::AsInt(int min, int max) const {
    const Range range{double(min), double(max)};
    return ReadInt(std::clamp(0, min, max), &range);
}
bool DataNode::AsBool() const {
    return ReadBool(false);
}
std::string DataNode::AsString() const {
    return ReadString("");
}
glm::vec3 DataNode::AsVec3() const {
    return ReadVec3(glm::vec3(0.0f), nullptr);
}
glm::vec3 DataNode::AsVec3(float limit) const {
    const Range range{-limit, limit};
    return ReadVec3(glm::vec3(0.0f), &range);
}

// ---- DataReader ----

DataReader::DataReader() = default;
// Defined in this file because the header only forward-declares the JSON type, and the document's
// unique_ptr needs the full type to delete it.
DataReader::~DataReader() = default;

bool DataReader::Load(const std::filesystem::path& file) {
    // After a failed load Root has no value, rather than the previous file's content. Recorded
    // errors are kept, so those of several loads add up.
    document.reset();
    fileName = file.generic_string();
    std::string text;
    std::string problem;
    if (!FileRead::Whole(file, kMaxFileBytes, text, problem)) {
        AddError("", problem);
        return false;
    }
    return Parse(text, fileName);
}

bool DataReader::Parse(std::string_view text, std::string_view name) {
    document.reset();
    fileName = name;
    if (text.size() > kMaxFileBytes) {
        AddError("", "is " + std::to_string(text.size()) + " bytes, over the limit of " +
                         FileRead::Size(kMaxFileBytes));
        return false;
    }
    // Every level costs the parser memory and our readers recursion; a parser callback could count
    // them, but the library's callback parser rescans each array it ends, quadratic in its size.
    if (NestsDeeperThan(text, kMaxDepth)) {
        AddError("", "nests objects and arrays deeper than " + std::to_string(kMaxDepth) + " levels");
        return false;
    }
    try {
        // The document is assigned only when parsing returns, so a throw leaves it empty and later
        // reads stay silent behind the one syntax error.
        document = std::make_unique<Json>(Json::parse(text.begin(), text.end()));
        return true;
    } catch (const Json::parse_error& e) {
        // The library counts bytes from 1; turn its position into the line and column an editor shows.
        const size_t offset = std::min(e.byte == 0 ? size_t{0} : e.byte - 1, text.size());
        const std::string_view before = text.substr(0, offset);
        const size_t line = 1 + static_cast<size_t>(std::count(before.begin(), before.end(), '\n'));
        const size_t lineStart = before.rfind('\n');
        const size_t column = lineStart == std::string_view::npos ? offset + 1 : offset - lineStart;
        std::string_view what = e.what();
        // The library's text opens with its exception id and its own position, which would repeat
        // ours; the reason follows the first ": " after "parse error". Without that marker the
        // text is kept whole.
        if (size_t at = what.find("parse error"); at != std::string_view::npos) {
            if (size_t colon = what.find(": ", at); colon != std::string_view::npos)
                what.remove_prefix(colon + 2);
        }
        AddError("", "line " + std::to_string(line) + ", column " + std::to_string(column) +
                         ": invalid JSON: " + std::string(what));
    } catch (const std::exception& e) {
        // Takes what is not a syntax error, such as 1e400, which is too large for a double; the
        // library gives no byte position with it.
        AddError("", std::string("invalid JSON: ") + e.what());
    }
    return false;
}

DataNode DataReader::Root() const {
    return {this, document.get(), ""};
}

void DataReader::AddError(std::string_view path, std::string_view problem) const {
    std::string message = fileName;
    message.append(": ");
    if (!path.empty()) message.append(path).append(": ");
    message.append(problem);
    // The set copies the message before the vector takes the string itself, so the order matters.
    // The vector keeps problems in the order they were found.
    if (recorded.insert(message).second) errors.push_back(std::move(message));
}

void DataReader::ReportErrors(std::string_view tag) const {
    for (const std::string& error : errors) Log::Warning(tag, error);
}

}  // namespace holdrun
