#include "content/ContentLibrary.h"

#include <cstdlib>

#include "platform/anim/AnimationClip.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "track/TrackLoader.h"

namespace holdrun {

std::filesystem::path ContentLibrary::DefaultDir() {
    if (const char* env = std::getenv("HOLDRUN_CONTENT_DIR"); env && *env) return env;
    return HOLDRUN_CONTENT_DIR;
}

void ContentLibrary::Load(const std::filesystem::path& contentDir) {
    dir = contentDir;
    errors.clear();
    tracks = TrackLoader::LoadList(contentDir / "tracks", errors);
    for (const std::string& e : errors) Log::Error("Content", e);
    loaded = true;
}

std::vector<std::string> ContentLibrary::Validate(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    const auto list = TrackLoader::LoadList(contentDir / "tracks", problems);
    int valid = 0;
    for (const auto& t : list) valid += t ? 1 : 0;
    if (valid == 0) problems.push_back((contentDir / "tracks").string() + ": no valid track");
    if (list.size() < 2)
        problems.push_back((contentDir / "tracks").string() + ": the level cycle needs at least two tracks");
    LoadClips(contentDir / "clips", problems);
    return problems;
}

}  // namespace holdrun
