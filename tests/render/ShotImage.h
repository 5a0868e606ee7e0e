#pragma once
// A screenshot read as 8-bit RGB, for the checks that look at what the window drew. Include it in
// one file per program: it carries the image reader's implementation.
#include <cstddef>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

struct Shot {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Shot(const char* file) {
        int n = 0;
        px = stbi_load(file, &w, &h, &n, 3);
    }
    ~Shot() { stbi_image_free(px); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    const unsigned char* At(int x, int y) const {
        return px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
    }
};
