/*
 * Reads colours written as hex text into four floats from 0 to 1. ReadColorField reports a missing
 * or malformed field on its node and leaves the parsing to ParseHexColor. On failure the caller's
 * colour stays as it was.
 */
#include "platform/data/ColorField.h"

#include <cstdlib>
#include <string>

#include "platform/data/DataReader.h"

namespace holdrun {

bool ParseHexColor(std::string_view text, glm::vec4& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Starting from ones leaves alpha opaque when the text has only six digits.
    glm::vec4 c(1.0f);
    // Steps one digit pair at a time: "#FF8000" gives 1, 128/255 (about 0.502) and 0.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const std::string pair(text.substr(i + 1, 2));
        char* end = nullptr;
        const long v = std::strtol(pair.c_str(), &end, 16);
        if (end != pair.c_str() + 2) return false;
        c[static_cast<int>(i / 2)] = static_cast<float>(v) / 255.0f;
    }
    out = c;
    return true;
}

bool ReadColorField(const DataNode& node, std::string_view key, glm::vec4& out) {
    const DataNode field = node.Field(key);
    if (!field.Exists()) {
        node.Error(key, "missing, expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    if (!field.IsString() || !ParseHexColor(field.AsString(), out)) {
        node.Error(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return false;
    }
    return true;
}

}  // namespace holdrun
