#pragma once
// An RGBA8 image in memory. Textures are shared through std::shared_ptr; the renderer uploads a
// texture again when its version changes, so code that edits pixels calls Apply().
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/Math.h"

namespace holdrun {

class Texture2D {
  public:
    Texture2D(int width, int height);

    std::string name;
    bool linearFilter = true;
    bool repeat = true;
    bool mipmaps = true;

    int width() const { return w; }
    int height() const { return h; }
    void SetPixel(int x, int y, const glm::vec4& color);
    void SetPixelBytes(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    glm::vec4 GetPixel(int x, int y) const;
    void Fill(const glm::vec4& color);
    const std::vector<uint8_t>& pixels() const { return data; }
    std::vector<uint8_t>& EditPixels() { return data; }
    void Apply() { ++changeCount; }

    uint64_t id() const { return uniqueId; }
    uint64_t version() const { return changeCount; }

    // A shared 1x1 white texture: what a material without a texture samples.
    static const std::shared_ptr<Texture2D>& White();

  private:
    int w;
    int h;
    std::vector<uint8_t> data;
    uint64_t uniqueId;
    uint64_t changeCount = 0;
};

}  // namespace holdrun
