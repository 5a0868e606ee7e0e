/*
 * Stores an image as four bytes per pixel, row after row, and converts to and from colours in the
 * 0 to 1 range. Writes outside the image are dropped, while reads take the nearest edge pixel. The
 * setters leave the version alone, so Apply() belongs after a batch of edits.
 */
#include "platform/scene/Texture2D.h"

#include <atomic>

namespace holdrun {
namespace {

uint8_t ToByte(float v) {
    // The negated test also sends NaN to 0.
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    // Adding 0.5 rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

Texture2D::Texture2D(int width, int height) : w(std::max(1, width)), h(std::max(1, height)) {
    static std::atomic<uint64_t> next{1};
    // Ids only have to be unique, not ordered with other memory, so relaxed is enough.
    uniqueId = next.fetch_add(1, std::memory_order_relaxed);
    // Every byte at 255 makes a new texture opaque white; White() relies on this and never sets
    // its pixel.
    data.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& c) {
    SetPixelBytes(x, y, ToByte(c.x), ToByte(c.y), ToByte(c.z), ToByte(c.w));
}

void Texture2D::SetPixelBytes(int x, int y, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    // Four bytes per pixel: in an image 4 wide, (2, 1) starts at byte (4 + 2) * 4 = 24.
    uint8_t* p = &data[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    p[0] = r;
    p[1] = g;
    p[2] = b;
    p[3] = a;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    x = Clamp(x, 0, w - 1);
    y = Clamp(y, 0, h - 1);
    const uint8_t* p = &data[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::Fill(const glm::vec4& c) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(x, y, c);
}

const std::shared_ptr<Texture2D>& Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        t->name = "White";
        t->mipmaps = false;
        return t;
    }();
    return white;
}

}  // namespace holdrun
