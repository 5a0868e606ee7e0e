// holdrun-sim: the game without a window. It plays levels through the real scene flow with a
// scripted input policy at a fixed 1/60 s step, and validates content.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/CommandLine.h"
#include "app/TemporaryFolder.h"
#include "content/ContentLibrary.h"
#include "content/SimRunner.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Localization.h"
#include "platform/data/Log.h"
#include "platform/data/Preferences.h"
#include "platform/data/Random.h"
#include "platform/device/Input.h"
#include "platform/device/SystemLocale.h"
#include "platform/sdk/DesktopSdk.h"
#include "platform/sdk/ScriptedSdk.h"
#include "play/GameManager.h"
#include "play/GameSeeds.h"
#include "services/LanguageSelector.h"

namespace fs = std::filesystem;
using namespace holdrun;

namespace {

// Enough for any soak run; past this a typo is likelier than a plan.
constexpr unsigned long long kMaxLevels = 1'000'000;

struct Options {
    int levels = 1;
    std::string policy = "hold";
    uint32_t seed = 1;
    std::string dataDir;
    std::string contentDir;
    bool json = false;
    bool buyUpgrades = false;
    std::string sdk = "none";  // how the SDK double answers ads
    std::string lang;          // overrides the environment's locale
};

void AddContentOption(CLI::App& command, Options& o) {
    command.add_option("--content", o.contentDir, "the content folder (default: found beside the program)");
}

int Validate(const Options& o) {
    const fs::path dir = o.contentDir.empty() ? ContentLibrary::DefaultDir() : fs::path(o.contentDir);
    const std::vector<std::string> problems = ContentLibrary::Validate(dir);
    for (const std::string& p : problems) std::printf("%s\n", p.c_str());
    if (problems.empty()) std::printf("content OK: %s\n", dir.string().c_str());
    return problems.empty() ? 0 : 1;
}

int Play(const Options& o) {
    SimPolicy policy = SimPolicy::Hold;
    ParseSimPolicy(o.policy, policy);  // the command line admits only the names it knows
    const EScriptedAnswer answer = ScriptedSdk::ParseAnswer(o.sdk).value_or(EScriptedAnswer::NoneAvailable);

    const fs::path content = o.contentDir.empty() ? ContentLibrary::DefaultDir() : fs::path(o.contentDir);
    ContentLibrary::Load(content);
    if (!ContentLibrary::HasTrack()) {
        Log::Error("Sim", "no track in " + (content / "tracks").string() + " can be loaded; nothing to play");
        return 1;
    }

    // Without --data-dir, a fresh folder: a simulation never touches a player's progress.
    fs::path dataDir = o.dataDir;
    bool temporary = false;
    if (dataDir.empty()) {
        const std::optional<fs::path> folder = MakeTemporaryFolder("holdrun-sim");
        if (!folder) return 1;
        dataDir = *folder;
        temporary = true;
    }
    std::error_code ec;
    fs::create_directories(dataDir, ec);
    Log::SetMinLevel(ELogLevel::Warning);
    Preferences::Open(dataDir / "prefs.db");
    // The SDK double keeps its analytics log and reads remote settings in the data folder, as the
    // desktop one does; only its ads are scripted.
    auto sdk = std::make_unique<ScriptedSdk>(answer);
    sdk->OpenAnalyticsLog(dataDir / DesktopSdk::cAnalyticsFile);
    sdk->LoadRemoteSettingsFile(dataDir / DesktopSdk::cRemoteSettingsFile);
    Sdk::Set(std::move(sdk));
    if (!o.lang.empty()) SystemLocale::Set(SystemLocale::FromLocaleName(o.lang));
    LanguageSelector::textsDirectory = content / "i18n";
    Localization::Load(content / "i18n", LanguageSelector::LanguageFor(SystemLocale::Current()));

    int failures = 0;
    {
        SimRunner runner(policy, o.seed);
        runner.buyUpgrades = o.buyUpgrades;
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
    CLI::App app("The game without a window: plays levels headless, or checks the content.", "holdrun-sim");
    app.require_subcommand(1);
    CLI::App* play = app.add_subcommand("play", "play levels through the real scene flow at 1/60 s");
    play->add_option("--levels", o.levels, "levels to play")->transform(cli::DecimalIn(1, kMaxLevels));
    play->add_option("--policy", o.policy, "the scripted finger")
        ->check(CLI::IsMember({"hold", "release", "tap"}));
    play->add_option("--seed", o.seed, "the session seed")->transform(cli::DecimalIn(0, UINT32_MAX));
    play->add_option("--data-dir", o.dataDir, "the saved data folder (default: a fresh temporary one)");
    play->add_flag("--json", o.json, "one JSON object per level");
    play->add_flag("--buy-upgrades", o.buyUpgrades, "press each upgrade button the start screen offers");
    play->add_option("--sdk", o.sdk, "how the ads answer")->check(CLI::IsMember({"succeed", "fail", "none"}));
    play->add_option("--lang", o.lang, "a locale (ja_JP, en, ...) in place of the environment's");
    AddContentOption(*play, o);
    CLI::App* validate = app.add_subcommand("validate", "check every file of the content folder");
    AddContentOption(*validate, o);
    if (const int status = cli::Parse(app, argc, argv); status >= 0) return status;
    return play->parsed() ? Play(o) : Validate(o);
}
