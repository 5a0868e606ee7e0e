#pragma once
// Textures drawn in code for the level's look and the interface; each is made once and shared.
#include <memory>

#include "platform/scene/Texture2D.h"

namespace holdrun {

class ProceduralTextures {
  public:
    static const std::shared_ptr<Texture2D>&
    TrackFloor();  // soft tiles with lane lines, grey so "_Color" tints it
    static const std::shared_ptr<Texture2D>& Checker();      // black and white squares for the finish line
    static const std::shared_ptr<Texture2D>& RoundedRect();  // white, rounded corners, for nine-sliced panels
    static constexpr float kRoundedBorder = 24.0f;           // its corner size in texels
    static const std::shared_ptr<Texture2D>& Gem();          // a faceted gem for the counters
    static const std::shared_ptr<Texture2D>& Water();        // gentle ripples
    static const std::shared_ptr<Texture2D>& Star();         // a white five-pointed star, tinted by the image
    static const std::shared_ptr<Texture2D>& Footprint();    // a grey right sole, toes at the front
};

}  // namespace holdrun
