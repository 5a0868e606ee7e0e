/*
 * Checks and converts the values of one remote record, one ReadField overload for each member
 * type. Read first asks IsRecord whether the item can be used at all, then calls the overload that
 * fits each member. On entry the member holds its default; an overload assigns it only after the
 * last check, so any refusal leaves the default standing and logs it through Keep.
 */
#include "boosts/RemoteRecordReader.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "platform/data/Log.h"

namespace holdrun {
namespace {

// Compared with the string's size, which counts bytes, so letters outside ASCII use up more than
// one each.
constexpr size_t kMaxTextLength = 4096;

// Six significant digits at most, for log lines only: 3600 prints as 3600, but 1000000 as 1e+06.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string Name(std::string_view type, std::string_view field) {
    std::string n(type);
    n += '.';
    n += field;
    return n;
}

// Only reports; the default is kept because the callers return without assigning.
void Keep(std::string_view type, std::string_view field, std::string_view why, std::string_view fallback) {
    Log::Warning("Remote Settings", Name(type, field) + " " + std::string(why) + "; keeping the default " +
                                        std::string(fallback));
}

// The field's value, or nullptr (reported) when it is missing.
const nlohmann::json* Find(const nlohmann::json& item, std::string_view type, std::string_view field,
                           std::string_view fallback) {
    // A key whose value is JSON null counts as present here and is refused later by the type
    // check. The returned pointer leads into the item and lives no longer than it.
    auto it = item.find(std::string(field));
    if (it == item.end()) {
        Keep(type, field, "is missing", fallback);
        return nullptr;
    }
    return &*it;
}

// Infinity and NaN are refused whatever the limits. With an exclusive minimum of 0, the value 0
// fails and 0.01 passes.
bool InRange(double v, RemoteRecordReader::Range r) {
    return std::isfinite(v) && (r.minExclusive ? v > r.min : v >= r.min) && v <= r.max;
}

// Writes the limits in interval notation: "[0, 3600]" normally, "(0, 100]" when the minimum itself
// is excluded.
std::string RangeText(RemoteRecordReader::Range r) {
    // Built by appending: GCC 12 at -O3 misreports a restrict overlap for a literal + string.
    std::string text(1, r.minExclusive ? '(' : '[');
    text += Number(r.min);
    text += ", ";
    text += Number(r.max);
    text += ']';
    return text;
}

}  // namespace

// Must return true before any ReadField call, because Read dereferences the item right afterwards.
bool RemoteRecordReader::IsRecord(const nlohmann::json* item, std::string_view type) {
    if (!item) {
        Log::Warning("Remote Settings", "no " + std::string(type) + "; every field keeps its default");
        return false;
    }
    if (!item->is_object()) {
        Log::Warning("Remote Settings",
                     std::string(type) + " is not an object; every field keeps its default");
        return false;
    }
    return true;
}

// Strict about the type: the number 1 and the text "true" are both refused.
void RemoteRecordReader::ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                                   Range, bool& value) {
    const std::string fallback = value ? "true" : "false";
    const nlohmann::json* v = Find(item, type, field, fallback);
    if (!v) return;
    if (!v->is_boolean()) return Keep(type, field, "is not true or false", fallback);
    value = v->get<bool>();
}

// A number with a zero fraction is accepted, so 5.0 becomes 5. The value is compared as a double
// before the conversion, because casting a double that does not fit an int is undefined.
void RemoteRecordReader::ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                                   Range range, int& value) {
    const std::string fallback = std::to_string(value);
    const nlohmann::json* v = Find(item, type, field, fallback);
    if (!v) return;
    // 5.0 is a whole number as well; 5.5 is not.
    if (!v->is_number() || (v->is_number_float() && std::trunc(v->get<double>()) != v->get<double>()))
        return Keep(type, field, "is not a whole number", fallback);
    const double d = v->get<double>();
    if (!InRange(d, range))
        return Keep(type, field, "= " + v->dump() + " is outside " + RangeText(range), fallback);
    value = static_cast<int>(d);
}

// Whole numbers are fine here too: 5 becomes 5.0f. The range is checked on the double, before it
// is narrowed.
void RemoteRecordReader::ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                                   Range range, float& value) {
    const std::string fallback = Number(value);
    const nlohmann::json* v = Find(item, type, field, fallback);
    if (!v) return;
    if (!v->is_number()) return Keep(type, field, "is not a number", fallback);
    const double d = v->get<double>();
    if (!InRange(d, range))
        return Keep(type, field, "= " + v->dump() + " is outside " + RangeText(range), fallback);
    value = static_cast<float>(d);
}

void RemoteRecordReader::ReadField(const nlohmann::json& item, std::string_view type, std::string_view field,
                                   Range, std::string& value) {
    const std::string fallback = "\"" + value + "\"";
    const nlohmann::json* v = Find(item, type, field, fallback);
    if (!v) return;
    if (!v->is_string()) return Keep(type, field, "is not text", fallback);
    // Looks at the length through a reference, so an overlong text is refused without being
    // copied.
    if (v->get_ref<const std::string&>().size() > kMaxTextLength)
        return Keep(type, field, "is longer than " + std::to_string(kMaxTextLength) + " characters",
                    fallback);
    value = v->get<std::string>();
}

}  // namespace holdrun
