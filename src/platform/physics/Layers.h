#pragma once
// The 32 physics layers. An object's layer is `GameObject::layer()`; these are the ones the game
// names. Rays and overlaps take a mask with one bit per layer.
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace holdrun {

struct Layers {
    static constexpr int kCount = 32;

    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;  // left out of the default query mask
    static constexpr int kBlade = 8;          // blade volumes, revive blocks and jump triggers
    static constexpr int kGround = 9;         // water and ground surfaces
    static constexpr int kDebris = 10;        // flying pieces and effects
    static constexpr int kPieceFloor = 11;    // floors laid for flying pieces; only debris meets them
    static constexpr int kRunnerLeft = 12;    // a runner's body, by its lane slot 0, 1, 2
    static constexpr int kRunnerMiddle = 13;
    static constexpr int kRunnerRight = 14;
    static constexpr int kSteps = 15;      // the finish staircase's steps
    static constexpr int kPlatforms = 17;  // moving platforms and the ground under them

    static constexpr uint32_t kAllMask = 0xffffffffu;
    static constexpr uint32_t kDefaultQueryMask = ~(1u << kIgnoreRaycast);

    // -1 for a name that is not a layer.
    static int NameToLayer(std::string_view name);
    // Empty for a layer without a name.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static uint32_t GetMask(std::initializer_list<std::string_view> names);
    static constexpr uint32_t Mask(std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers)
            if (l >= 0 && l < kCount) m |= 1u << l;
        return m;
    }
    // The body layer of the runner in lane slot 0, 1 or 2; the default layer for any other slot.
    static constexpr int RunnerBody(int laneSlot) {
        return laneSlot >= 0 && laneSlot <= 2 ? kRunnerLeft + laneSlot : kDefault;
    }
};

}  // namespace holdrun
