#pragma once
// Colours as content writes them: "#RRGGBB" or "#RRGGBBAA".
#include <string_view>

#include "platform/data/Math.h"

namespace holdrun {

class DataNode;

// False leaves `out` as it is.
bool ParseHexColor(std::string_view text, glm::vec4& out);
// Reads the colour `key` of `node`; a missing or malformed colour is an error of the node and false.
bool ReadColorField(const DataNode& node, std::string_view key, glm::vec4& out);

}  // namespace holdrun
