#pragma once
// Reads the frame just drawn back from the GPU and writes it as a PNG, top row first.
#include <filesystem>

namespace holdrun::render {

class Screenshot {
  public:
    static bool SavePng(const std::filesystem::path& file, int width, int height);
};

}  // namespace holdrun::render
