/*
 * Keeps the table of layer names and looks it up both ways, from name to number and back, and from
 * several names to a bit mask.
 */
#include "platform/physics/Layers.h"

namespace holdrun {
namespace {

// A name's position is its layer number.
constexpr std::string_view kNames[Layers::kCount] = {
    "Default",
    "",
    "Ignore Raycast",
    "",
    "",
    "",
    "",
    "",
    "Blade",
    "Ground",
    "Debris",
    "PieceFloor",
    "RunnerLeft",
    "RunnerMiddle",
    "RunnerRight",
    "Steps",
    "",
    "Platforms",
};

}  // namespace

int Layers::NameToLayer(std::string_view name) {
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (kNames[i] == name) return i;
    return -1;
}

std::string_view Layers::LayerToName(int layer) {
    return layer >= 0 && layer < kCount ? kNames[layer] : std::string_view();
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t m = 0;
    // Ground and Debris set bits 9 and 10, which gives 0x600.
    for (std::string_view n : names)
        if (int l = NameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

}  // namespace holdrun
