/*
 * Reads a file's bytes into a string, whole or from its end, and answers failures with a phrase.
 * Both reads have Inspect confirm a regular file and its size, choose the bytes from that size,
 * and leave the reading to ReadRange. The file can change in between, so ReadRange keeps the count
 * it really got.
 */
#include "platform/data/FileRead.h"

#include <fstream>
#include <system_error>

namespace holdrun {
namespace {

// The checks both reads share: the path names a regular file, and its size.
bool Inspect(const std::filesystem::path& file, std::uintmax_t& size, std::string& problem) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (!std::filesystem::exists(status)) {
        problem = "the file does not exist";
        return false;
    }
    if (std::filesystem::is_directory(status)) {
        problem = "is a folder, not a file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        problem = "is not a regular file";
        return false;
    }
    size = std::filesystem::file_size(file, ec);
    if (ec) {
        problem = "cannot read the file (" + ec.message() + ")";
        return false;
    }
    return true;
}

bool ReadRange(const std::filesystem::path& file, std::uintmax_t from, std::size_t count, std::string& text,
               std::string& problem) {
    try {
        // Binary mode keeps offsets and counts equal to the bytes that file_size reported, with no
        // line-end conversion.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            problem = "cannot open the file";
            return false;
        }
        if (from > 0) in.seekg(static_cast<std::streamoff>(from));
        text.resize(count);
        in.read(text.data(), static_cast<std::streamsize>(count));
        text.resize(static_cast<std::size_t>(in.gcount()));  // a file that shrank meanwhile
        // A short read sets the fail bit but not the bad bit, so it counts as success: 80 bytes of
        // an expected 100 give a text of 80.
        if (in.bad()) {
            problem = "cannot read the file";
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        problem = std::string("cannot read the file (") + e.what() + ")";
        return false;
    }
}

}  // namespace

std::string FileRead::Size(std::size_t bytes) {
    // Only exact multiples get a larger unit: 4194304 is "4 MiB" but 1536 stays "1536 bytes".
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0)
        return std::to_string(bytes >> 20) + " MiB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
    return std::to_string(bytes) + " bytes";
}

bool FileRead::Whole(const std::filesystem::path& file, std::size_t maxBytes, std::string& text,
                     std::string& problem) {
    text.clear();
    std::uintmax_t size = 0;
    if (!Inspect(file, size, problem)) return false;
    // Checked before memory is taken for the text; a file of exactly maxBytes passes.
    if (size > maxBytes) {
        problem = "is " + std::to_string(size) + " bytes, over the limit of " + Size(maxBytes);
        return false;
    }
    return ReadRange(file, 0, static_cast<std::size_t>(size), text, problem);
}

bool FileRead::Tail(const std::filesystem::path& file, std::size_t maxBytes, std::string& text, bool& cut,
                    std::string& problem) {
    text.clear();
    cut = false;
    std::error_code ec;
    // Has to come before Inspect, which would report a missing file as a problem.
    if (!std::filesystem::exists(file, ec)) return true;
    std::uintmax_t size = 0;
    if (!Inspect(file, size, problem)) return false;
    cut = size > maxBytes;
    // For 1000 bytes and a limit of 300, reading starts at byte 700.
    const std::uintmax_t from = cut ? size - maxBytes : 0;
    if (!ReadRange(file, from, static_cast<std::size_t>(size - from), text, problem)) return false;
    if (cut) {
        // The first line is most likely a piece of one.
        const std::size_t newline = text.find('\n');
        // Without a newline the tail is one partial line, so the text ends up empty while `cut` is
        // true.
        text.erase(0, newline == std::string::npos ? text.size() : newline + 1);
    }
    return true;
}

}  // namespace holdrun
