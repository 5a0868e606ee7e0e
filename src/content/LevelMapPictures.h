#pragma once
// The level map's pictures, drawn in code in the game's look: a snapshot of each track (its sky,
// the water, the winding track with its obstacles and a runner on it), the boss cards' portraits,
// and the card's icons. Each is made once and shared.
#include <memory>
#include <string_view>

#include "platform/scene/Texture2D.h"

namespace holdrun {

class LevelMapPictures {
  public:
    // The picture of track `index`; the same index always gives the same picture.
    static std::shared_ptr<Texture2D> Track(int index);
    // A boss card's portrait, by the record's picture name.
    static std::shared_ptr<Texture2D> Boss(std::string_view name);
    static const std::shared_ptr<Texture2D>& Lock();   // a white padlock, tinted by the image
    static const std::shared_ptr<Texture2D>& Crown();  // a white crown: an unbeaten boss
    static const std::shared_ptr<Texture2D>& Check();  // a white tick: a beaten boss
    static const std::shared_ptr<Texture2D>& Video();  // a white play sign: a free try for a video
};

}  // namespace holdrun
