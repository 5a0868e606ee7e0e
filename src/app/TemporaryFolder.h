#pragma once
// A fresh folder for a run that must not touch a player's progress.
#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/data/Log.h"

namespace holdrun {

// Under the system's temporary folder; a TMPDIR that names no folder is reported and /tmp is used.
inline std::optional<std::filesystem::path> MakeTemporaryFolder(std::string_view prefix) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        const char* env = std::getenv("TMPDIR");
        Log::Warning("Files", "TMPDIR (" + std::string(env ? env : "") + ") is not a folder (" +
                                  ec.message() + "); using /tmp");
        base = "/tmp";
    }
    std::string pattern = (base / (std::string(prefix) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        Log::Error("Files",
                   "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    return std::filesystem::path(pattern);
}

}  // namespace holdrun
