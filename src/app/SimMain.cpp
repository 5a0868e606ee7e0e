// holdrun-sim: the game without a window. It plays levels through the real scene flow with a
// scripted input policy at a fixed 1/60 s step, and validates content.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/SimRunner.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/core/Engine.h"
#include "platform/device/Input.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/Random.h"
#include "platform/sdk/ScriptedSdk.h"
#include "platform/device/SystemLocale.h"
#include "platform/core/Time.h"
#include "play/GameManager.h"
#include "play/GameSeeds.h"
#include "services/LanguageSelector.h"

namespace fs = std::filesystem;
using namespace holdrun;

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: holdrun-sim play --levels N --policy hold|release|tap [--seed S] [--data-dir DIR] [--json]\n"
        "                        [--sdk succeed|fail|none] [--lang LOCALE]\n"
        "       holdrun-sim validate [--content DIR]\n");
    return 2;
}

struct Options {
    std::string command;
    int levels = 1;
    std::string policy = "hold";
    uint32_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    bool json = false;
    std::string sdk = "none";  // how the SDK double answers ads
    std::string lang;          // overrides the environment's locale
};

bool Parse(int argc, char** argv, Options& o) {
    if (argc < 2) return false;
    o.command = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--json") {
            o.json = true;
        } else if (a == "--levels" && value(v)) {
            o.levels = std::atoi(v.c_str());
        } else if (a == "--policy" && value(v)) {
            o.policy = v;
        } else if (a == "--seed" && value(v)) {
            o.seed = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 10));
        } else if (a == "--data-dir" && value(v)) {
            o.dataDir = v;
        } else if (a == "--sdk" && value(v)) {
            o.sdk = v;
        } else if (a == "--lang" && value(v)) {
            o.lang = v;
        } else if (a == "--content" && value(v)) {
            o.contentDir = v;
        } else {
            std::fprintf(stderr, "holdrun-sim: unknown or incomplete option '%s'\n", argv[i]);
            return false;
        }
    }
    return true;
}

int Validate(const Options& o) {
    const fs::path dir = o.contentDir.empty() ? ContentLibrary::DefaultDir() : fs::path(o.contentDir);
    const std::vector<std::string> problems = ContentLibrary::Validate(dir);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) std::printf("content OK: %s\n", dir.string().c_str());
    return problems.empty() ? 0 : 1;
}

int Play(const Options& o) {
    SimPolicy policy;
    if (!ParseSimPolicy(o.policy, policy) || o.levels < 1) return Usage();
    const std::optional<EScriptedAnswer> answer = ScriptedSdk::ParseAnswer(o.sdk);
    if (!answer) return Usage();

    // Without --data-dir, a fresh folder: a simulation never touches a player's progress.
    fs::path dataDir = o.dataDir;
    bool temporary = false;
    if (dataDir.empty()) {
        std::string tmpl = (fs::temp_directory_path() / "holdrun-sim-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) {
            std::perror("holdrun-sim: temporary folder");
            return 1;
        }
        dataDir = tmpl;
        temporary = true;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    Log::SetMinLevel(ELogLevel::Warning);
    Preferences::Open(dataDir / "prefs.db");
    const fs::path content = o.contentDir.empty() ? ContentLibrary::DefaultDir() : fs::path(o.contentDir);
    // The SDK double keeps its analytics log and reads remote settings in the data folder, as the
    // desktop one does; only its ads are scripted.
    auto sdk = std::make_unique<ScriptedSdk>(*answer);
    sdk->OpenAnalyticsLog(dataDir / DesktopSdk::cAnalyticsFile);
    sdk->LoadRemoteSettingsFile(dataDir / DesktopSdk::cRemoteSettingsFile);
    Sdk::Set(std::move(sdk));
    if (!o.lang.empty()) SystemLocale::Set(SystemLocale::FromLocaleName(o.lang));
    LanguageSelector::textsDirectory = content / "i18n";
    Localization::Load(content / "i18n", LanguageSelector::LanguageFor(SystemLocale::Current()));
    ContentLibrary::Load(content);

    int failures = 0;
    {
        SimRunner runner(policy, o.seed);
        for (int i = 0; i < o.levels; ++i) {
            const SimLevelResult r = runner.PlayLevel();
            if (r.stuck) ++failures;
            std::printf("%s\n", (o.json ? r.ToJson() : r.ToText()).c_str());
            std::fflush(stdout);
            if (r.stuck) break;
        }
    }
    Sdk::Set(nullptr);  // closes the analytics log before a temporary folder goes
    Preferences::Close();
    if (temporary) fs::remove_all(dataDir, ec);
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) return Usage();
    if (o.command == "validate") return Validate(o);
    if (o.command == "play") return Play(o);
    return Usage();
}
