#pragma once
// Reading a file whole, or its tail, without exceptions and within a size limit. Problems are
// short phrases that follow the file's name ("is a folder, not a file").
#include <cstddef>
#include <filesystem>
#include <string>

namespace holdrun {

class FileRead {
  public:
    // False with `problem` when the path names no regular file, the file is over `maxBytes` or
    // cannot be read.
    static bool Whole(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                      std::string& problem);
    // The last `maxBytes` at most, starting at a line when the file is longer; `cut` tells whether
    // anything before was left out. A missing file reads as empty.
    static bool Tail(const std::filesystem::path& file, std::size_t maxBytes, std::string& text, bool& cut,
                     std::string& problem);
    static std::string Size(std::size_t bytes);  // "4 MiB", "512 bytes"
};

}  // namespace holdrun
