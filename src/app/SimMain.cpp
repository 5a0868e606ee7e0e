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

#include "app/BalanceCommand.h"
#include "app/CommandLine.h"
#include "app/SimSession.h"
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

// What play and validate read from the command line. The balance command has a struct of its own,
// but its timing and content options are written here too, and main copies them across.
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
    SimHumanTiming human;      // the timing policy's reaction and error
};

// --reaction-ms and --error-ms, shared by play and balance.
void AddHumanOptions(CLI::App& command, Options& o) {
    // The option functions keep a reference to the options, so these must outlive the parsing.
    // Validators run before the function, which is why the result of ParseReactionMs is not looked
    // at.
    command
        .add_option_function<std::string>(
            "--reaction-ms", [&o](const std::string& text) { ParseReactionMs(text, o.human); },
            "timing's reaction time: MS or MIN-MAX, drawn per obstacle")
        ->check(ReactionMsValidator());
    // The validator leaves only digits worth 0 to 10000, so stof has a number to read; 250 becomes
    // 0.25 s.
    command
        .add_option_function<std::string>(
            "--error-ms", [&o](const std::string& text) { o.human.error = std::stof(text) / 1000.0f; },
            "timing's error: drawn per obstacle within +-MS")
        ->transform(cli::DecimalIn(0, 10000));
}

void AddContentOption(CLI::App& command, Options& o) {
    command.add_option("--content", o.contentDir, "the content folder (default: found beside the program)");
}

// Prints one problem per line and returns the exit status: 0 when there are none, 1 otherwise.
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

    // The session is opened before the runner is made and outlives it, as the runner sits in the
    // inner block.
    const std::unique_ptr<SimSession> session = SimSession::Open(o.contentDir, o.dataDir, answer, o.lang);
    if (!session) return 1;

    int failures = 0;
    {
        SimRunner runner(policy, o.seed, o.human);
        runner.buyUpgrades = o.buyUpgrades;
        for (int i = 0; i < o.levels; ++i) {
            const SimLevelResult r = runner.PlayLevel();
            if (r.stuck) ++failures;
            std::printf("%s\n", (o.json ? r.ToJson() : r.ToText()).c_str());
            // Flushed after each level, so a reader on a pipe sees results as they come and a
            // later crash does not lose them.
            std::fflush(stdout);
            // A stuck level ends the run, so at most one failure is counted and fewer lines than
            // levels may be printed.
            if (r.stuck) break;
        }
    }
    return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    CLI::App app("The game without a window: plays levels headless, or checks the content.", "holdrun-sim");
    // Exactly one subcommand must be given; the choice at the end of main relies on it.
    app.require_subcommand(1);
    CLI::App* play = app.add_subcommand("play", "play levels through the real scene flow at 1/60 s");
    // DecimalIn rewrites its text, so it is added with transform: a validator added with check
    // cannot change the value. This way 010 arrives as 10 and not as octal 8.
    play->add_option("--levels", o.levels, "levels to play")->transform(cli::DecimalIn(1, kMaxLevels));
    play->add_option("--policy", o.policy, "the scripted finger")
        ->check(CLI::IsMember({"hold", "release", "tap", "timing", "careless"}));
    AddHumanOptions(*play, o);
    // The upper bound is the largest value the 32-bit seed can hold.
    play->add_option("--seed", o.seed, "the session seed")->transform(cli::DecimalIn(0, UINT32_MAX));
    play->add_option("--data-dir", o.dataDir, "the saved data folder (default: a fresh temporary one)");
    play->add_flag("--json", o.json, "one JSON object per level");
    play->add_flag("--buy-upgrades", o.buyUpgrades, "press each upgrade button the start screen offers");
    play->add_option("--sdk", o.sdk, "how the ads answer")->check(CLI::IsMember({"succeed", "fail", "none"}));
    play->add_option("--lang", o.lang, "a locale (ja_JP, en, ...) in place of the environment's");
    AddContentOption(*play, o);
    BalanceOptions b;
    CLI::App* balance =
        app.add_subcommand("balance", "play many careers per policy on all cores; write a report");
    balance->add_option("--levels", b.levels, "levels each career plays up to")
        ->transform(cli::DecimalIn(1, 10000));
    balance->add_option("--runs", b.runs, "careers per policy, each with its own seed")
        ->transform(cli::DecimalIn(1, 100000));
    // The list is split at the commas before the check, so each name is tested by itself. Names
    // given here replace the default policy.
    balance->add_option("--policy", b.policies, "policies, comma separated")
        ->delimiter(',')
        ->check(CLI::IsMember({"hold", "release", "tap", "timing", "careless"}));
    balance->add_option("--seed", b.seed, "the first career's seed")
        ->transform(cli::DecimalIn(0, UINT32_MAX));
    // Zero is refused on the command line; it remains as the default that stands for one process
    // per core.
    balance->add_option("--jobs", b.jobs, "worker processes (default: one per core)")
        ->transform(cli::DecimalIn(1, 1024));
    balance->add_option("--out", b.out, "the report folder")->required();
    // These write into the same options as play does. Only one subcommand runs, so the two cannot
    // collide.
    AddHumanOptions(*balance, o);
    AddContentOption(*balance, o);
    CLI::App* validate = app.add_subcommand("validate", "check every file of the content folder");
    AddContentOption(*validate, o);
    // Parse returns -1 to go on; 0 after help and 2 after a mistake end the program here.
    if (const int status = cli::Parse(app, argc, argv); status >= 0) return status;
    if (balance->parsed()) {
        // Copied only now, because the values are not there until parsing is done.
        b.contentDir = o.contentDir;
        b.human = o.human;
        return RunBalance(b);
    }
    // With balance ruled out and one subcommand required, anything other than play is validate.
    return play->parsed() ? Play(o) : Validate(o);
}
