/*
 * Copies the current read framebuffer into memory, turns the rows over, makes every pixel opaque
 * and encodes the result with stb_image_write.
 */
#include "render/Screenshot.h"

#include <vector>

#include "platform/data/Log.h"
#include "render/GL.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb_image_write.h>

namespace holdrun::render {

bool Screenshot::SavePng(const std::filesystem::path& file, int width, int height) {
    if (width <= 0 || height <= 0) return false;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> pixels(row * static_cast<size_t>(height));
    // Alignment 1 rules out row padding, so GL writes exactly width * 4 bytes per row, as the
    // buffer expects.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's first row is the bottom one; PNG's is the top one.
    std::vector<unsigned char> flipped(pixels.size());
    // With height 3, output row 0 comes from source row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(&pixels[static_cast<size_t>(height - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    // Byte 3 of each pixel is alpha; blending may have left it below 255.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), static_cast<int>(row))) {
        Log::Error("Render", "cannot write the screenshot " + file.string());
        return false;
    }
    return true;
}

}  // namespace holdrun::render
