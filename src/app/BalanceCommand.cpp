/*
 * Plays simulated careers for several policies in forked worker processes, then turns the results
 * into a CSV table, a JSON report, plots and an HTML page. RunBalance drives it in one direction:
 * RunWorkers forks a child per job, PlayJob writes that career's races as JSON lines, and the
 * parent reads the files back with ReadCareer and hands them to Summarise. Race results pass from
 * child to parent only through the files under raw; apart from those, the parent sees just an exit
 * status. The page names its images relatively, so WritePlots and WriteReport must share one
 * directory.
 */
#include "app/BalanceCommand.h"

#include <fcntl.h>
#include <plplot/plplot.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/SimSession.h"
#include "content/BalanceStats.h"
#include "platform/data/Log.h"

namespace holdrun {
namespace fs = std::filesystem;
namespace {

// Limit for both ends of a reaction range. The validator's message spells out the same number, so
// the two must change together.
constexpr int kMaxReactionMs = 10000;
constexpr int kRacesPerLevel = 3;  // a career that cannot pass its levels stops after this many races each

// Policy and run number make up the file names, so the worker that writes a career and the parent
// that reads it derive the same path. Both paths are relative to the output directory: run 2 of
// policy p gives raw/p-2.jsonl.
struct Job {
    std::string policy;
    int run = 0;
    fs::path file() const { return "raw/" + policy + "-" + std::to_string(run) + ".jsonl"; }
    fs::path log() const { return "raw/" + policy + "-" + std::to_string(run) + ".log"; }
};

// ---------------------------------------------------------------- workers

// In the worker process: one career, its races as JSON lines, written whole or not at all.
int PlayJob(const BalanceOptions& o, const Job& job) {
    // The game's log lines go to the career's own file, not over the progress bar.
    const fs::path logFile = fs::path(o.out) / job.log();
    // After dup2, stderr itself refers to the log file and the first descriptor is no longer
    // needed. If the file cannot be opened, the career still runs and logs to the inherited
    // stderr.
    if (const int fd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); fd >= 0) {
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    SimPolicy policy = SimPolicy::Hold;
    ParseSimPolicy(job.policy, policy);
    std::string lines;
    {
        // PlayCareer takes no session argument, so the session is held in this block for the whole
        // career and is destroyed before the results are written.
        const std::unique_ptr<SimSession> session =
            SimSession::Open(o.contentDir, "", EScriptedAnswer::NoneAvailable, "");
        if (!session) return 1;
        // The seed depends on the run and not on the policy, so run 3 with base seed 100 uses 103
        // under every policy and the policies meet equal seeds. For 30 levels the cap is 90 races.
        const auto races = PlayCareer(policy, o.seed + static_cast<uint32_t>(job.run), o.human, o.levels,
                                      o.levels * kRacesPerLevel);
        for (const SimLevelResult& r : races) lines += r.ToJson() + "\n";
    }
    const fs::path file = fs::path(o.out) / job.file();
    // The lines go to a sibling file first. A rename within one directory replaces the target in
    // one step, so a reader never finds a half-written career under the final name.
    const fs::path part = file.string() + ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << lines;
        // Flushing here brings out write errors such as a full disk before the rename, so an
        // incomplete file keeps its .part name.
        if (!out.flush()) return 1;
    }
    std::error_code ec;
    fs::rename(part, file, ec);
    return ec ? 1 : 0;
}

// Redraws one line by returning the cursor with \r, and stays silent when stderr is not a
// terminal. With 5 of 20 careers done, 40 * 5 / 20 fills 10 cells; an empty job list counts as
// full, which avoids dividing by zero.
void Progress(size_t done, size_t total) {
    if (!isatty(STDERR_FILENO)) return;
    constexpr int kWidth = 40;
    const int filled = total ? static_cast<int>(kWidth * done / total) : kWidth;
    std::fprintf(stderr, "\r[%s%s] %zu/%zu careers", std::string(static_cast<size_t>(filled), '#').c_str(),
                 std::string(static_cast<size_t>(kWidth - filled), ' ').c_str(), done, total);
    if (done == total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Runs every job in forked workers, at most `jobs` at once; false when a worker failed.
bool RunWorkers(const BalanceOptions& o, const std::vector<Job>& jobs, int parallel) {
    size_t next = 0, done = 0;
    int running = 0;
    std::map<pid_t, size_t> workers;
    bool ok = true;
    Progress(0, jobs.size());
    // Each round fills the free slots, then blocks until one child ends, so at most `parallel`
    // children run and a slot is refilled as soon as it is free.
    while (done < jobs.size()) {
        while (running < parallel && next < jobs.size()) {
            // A fork copies unwritten stdio buffers, so text left in them could be printed by both
            // processes.
            std::fflush(nullptr);
            const pid_t pid = fork();
            // The child leaves through _exit, so it does not run the exit handlers and static
            // destructors it inherited from the parent. PlayJob's return value becomes the status
            // checked below.
            if (pid == 0) _exit(PlayJob(o, jobs[next]));
            if (pid < 0) {
                Log::Error("Balance", "cannot start a worker process");
                return false;
            }
            // Children finish in no fixed order; this map leads from the pid that wait returns
            // back to the job, whose log is named on failure.
            workers[pid] = next;
            ++next;
            ++running;
        }
        int status = 0;
        const pid_t pid = wait(&status);
        if (pid < 0) break;
        --running;
        ++done;
        // A worker killed by a signal has no exit code, so WIFEXITED must hold before the code is
        // looked at. One failed career makes the result false but does not stop the others.
        const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (!passed)
            Log::Error("Balance",
                       "a career failed; see " + (fs::path(o.out) / jobs[workers[pid]].log()).string());
        ok &= passed;
        Progress(done, jobs.size());
    }
    return ok;
}

// ---------------------------------------------------------------- reading back

SimLevelResult FromJson(const nlohmann::json& j) {
    // value() covers a missing key but throws when the key holds another type, such as null. The
    // two fields tested with is_number therefore fall back to 0 in both cases.
    SimLevelResult r;
    r.level = j.value("level", 0);
    r.track = j.value("track", 0);
    r.trackName = j.value("track_name", "");
    r.result = j.value("result", "");
    r.place = j.value("place", 0);
    r.raceSeconds =
        j.contains("race_seconds") && j["race_seconds"].is_number() ? j["race_seconds"].get<float>() : 0.0f;
    r.stuck = j.value("stuck", false);
    r.bossLevel = j.value("boss_level", false);
    r.difficulty =
        j.contains("difficulty") && j["difficulty"].is_number() ? j["difficulty"].get<float>() : 0.0f;
    r.knocks = j.value("knocks", 0);
    // The file holds names, left bot first, and the ids are found by comparing with each known
    // name. An unknown name leaves that side at its default.
    if (const auto it = j.find("bot_levels"); it != j.end() && it->is_array() && it->size() == 2) {
        for (int id = 0; id < ProgressionSettings::BotLevelCount(); ++id) {
            if ((*it)[0] == ProgressionSettings::BotLevelName(id)) r.leftBotLevel = id;
            if ((*it)[1] == ProgressionSettings::BotLevelName(id)) r.rightBotLevel = id;
        }
    }
    return r;
}

// A file that cannot be opened gives an empty career, and a line that is not valid JSON is
// dropped, since parsing with exceptions off returns a discarded value instead of throwing.
std::vector<SimLevelResult> ReadCareer(const fs::path& file) {
    std::vector<SimLevelResult> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(FromJson(j));
    }
    return out;
}

// ---------------------------------------------------------------- plots

constexpr int kColours[] = {9, 3, 1, 13, 8, 4};  // PLplot's map 0: blue, green, red, magenta, brown, grey

// One PNG: axes, a title, and a key of the series' names in their colours.
template <typename DrawSeries>
void Plot(const fs::path& file, const char* title, const char* xLabel, const char* yLabel, double xMax,
          double yMin, double yMax, const std::vector<std::string>& names, DrawSeries draw) {
    // Device, file name, page size and background have to be set before plinit, which opens the
    // output with them.
    plsdev("pngcairo");
    plsfnam(file.string().c_str());
    plspage(0, 0, 960, 560, 0, 0);
    plscolbg(255, 255, 255);
    plinit();
    plcol0(15);
    // PLplot's colour 15 is white by default and would vanish on the white page. It is made black
    // before plenv draws the axes with it.
    plscol0(15, 0, 0, 0);
    plcol0(15);
    // The lower bound of 1 keeps the x range from being empty, which plenv rejects.
    plenv(0.0, std::max(xMax, 1.0), yMin, yMax, 0, 0);
    pllab(xLabel, yLabel, title);
    for (size_t i = 0; i < names.size(); ++i) {
        // The colour is set before draw(i), so the callback need not choose one and its key entry
        // matches. A seventh series starts again with the first colour.
        plcol0(kColours[i % std::size(kColours)]);
        draw(i);
        // A negative offset from the top edge lies inside the box. Names are right-aligned at 98 %
        // of the width, the first 1.5 character heights down, the second 2.8.
        plmtex("t", -1.5 - 1.3 * static_cast<double>(i), 0.98, 1.0, names[i].c_str());
    }
    plend1();
}

// A first pass over all policies finds shared axis limits, so the series in a plot are comparable.
// The limits start at 1 to keep the ranges usable without data. Names are gathered in the order of
// `all`, so index i means the same policy in each callback.
void WritePlots(const fs::path& dir, const std::vector<BalanceFigures>& all, float target) {
    std::vector<std::string> names;
    double maxLevel = 1.0, maxRaces = 1.0, maxSeconds = 1.0;
    std::vector<std::string> tracks;
    for (const BalanceFigures& f : all) {
        names.push_back(f.policy);
        maxLevel = std::max(maxLevel, static_cast<double>(f.levels.size()) + 1.0);
        maxRaces = std::max(maxRaces, static_cast<double>(f.difficultyByRace.size()));
        for (const auto& [track, seconds] : f.secondsByTrack) {
            if (std::find(tracks.begin(), tracks.end(), track) == tracks.end()) tracks.push_back(track);
            for (double s : seconds) maxSeconds = std::max(maxSeconds, s);
        }
    }
    // Tracks were collected in the order they were met; sorting makes a track's place on the axis
    // independent of the policy order.
    std::sort(tracks.begin(), tracks.end());

    Plot(dir / "winrate.png", "Win rate by level (95 % interval)", "level", "win rate", maxLevel, 0.0, 1.05,
         names, [&](size_t i) {
             std::vector<double> x, y, lo, hi;
             for (const BalanceLevelFigures& l : all[i].levels) {
                 if (l.races == 0) continue;
                 // Each policy is shifted by 0.1 level so that the error bars do not cover each
                 // other: level 5 of the third policy is drawn at 5.2.
                 x.push_back(l.level + 0.1 * static_cast<double>(i));
                 y.push_back(l.winRate);
                 lo.push_back(l.low);
                 hi.push_back(l.high);
             }
             plline(static_cast<PLINT>(x.size()), x.data(), y.data());
             plerry(static_cast<PLINT>(x.size()), x.data(), lo.data(), hi.data());
             // The target is the same for all policies, so it is drawn once. The line style
             // persists in PLplot and must go back to 1 before later series are drawn.
             if (i == 0) {
                 const double tx[] = {0.0, maxLevel}, ty[] = {target, target};
                 pllsty(2);
                 plline(2, tx, ty);
                 pllsty(1);
             }
         });
    Plot(dir / "difficulty.png", "Bot difficulty over the races (mean over careers)", "race", "difficulty",
         maxRaces, 0.0, 0.75, names, [&](size_t i) {
             const auto& d = all[i].difficultyByRace;
             std::vector<double> x(d.size());
             for (size_t k = 0; k < d.size(); ++k) x[k] = static_cast<double>(k) + 1.0;
             plline(static_cast<PLINT>(d.size()), x.data(), d.data());
         });
    Plot(dir / "race_time.png", "Race time by track (every race, and the mean)", "track", "seconds",
         static_cast<double>(tracks.size()) + 1.0, 0.0, maxSeconds * 1.1, names, [&](size_t i) {
             for (size_t t = 0; t < tracks.size(); ++t) {
                 const auto it = all[i].secondsByTrack.find(tracks[t]);
                 if (it == all[i].secondsByTrack.end() || it->second.empty()) continue;
                 // Tracks sit at 1, 2, 3 and so on, with 0.12 between policies: the second track
                 // under the third policy is drawn at 2.24.
                 const double cx = static_cast<double>(t) + 1.0 + 0.12 * static_cast<double>(i);
                 std::vector<double> x(it->second.size(), cx);
                 // The symbol size also persists, so it is set before both kinds of point: small
                 // for single races, large for their mean.
                 plssym(0.0, 0.5);
                 plpoin(static_cast<PLINT>(x.size()), x.data(), it->second.data(), 1);
                 double mean = 0.0;
                 for (double s : it->second) mean += s;
                 mean /= static_cast<double>(it->second.size());
                 plssym(0.0, 1.4);
                 plpoin(1, &cx, &mean, 17);
                 if (i == 0)
                     plmtex("b", 3.2 + 1.0 * static_cast<double>(t % 2), (cx) / (tracks.size() + 1.0), 0.5,
                            tracks[t].c_str());
             }
         });
}

// ---------------------------------------------------------------- tables and the page

std::string Fixed(double v, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

// Joins the counts as pair:count with spaces between, for example x:3 y:1, for the single bot-rows
// cell of the CSV and HTML tables.
std::string Rows(const BalanceLevelFigures& l) {
    std::string s;
    for (const auto& [pair, n] : l.botRows) s += (s.empty() ? "" : " ") + pair + ":" + std::to_string(n);
    return s;
}

// The ordered JSON type keeps keys as inserted. Levels without races are left out, as in the
// tables, since they have no meaningful rates or means.
nlohmann::ordered_json ToJson(const BalanceFigures& f) {
    nlohmann::ordered_json j;
    j["policy"] = f.policy;
    j["careers"] = f.careers;
    j["races"] = f.races;
    j["stuck"] = f.stuck;
    j["levels"] = nlohmann::ordered_json::array();
    for (const BalanceLevelFigures& l : f.levels) {
        if (l.races == 0) continue;
        j["levels"].push_back({{"level", l.level},
                               {"races", l.races},
                               {"wins", l.wins},
                               {"win_rate", l.winRate},
                               {"win_rate_low", l.low},
                               {"win_rate_high", l.high},
                               {"mean_place", l.meanPlace},
                               {"mean_race_seconds", l.meanSeconds},
                               {"mean_difficulty", l.meanDifficulty},
                               {"bot_rows", l.botRows}});
    }
    j["difficulty_by_race"] = f.difficultyByRace;
    return j;
}

// One pass over the figures feeds all three outputs: CSV rows are streamed at once, while the JSON
// and HTML are built in memory and written at the end.
bool WriteReport(const fs::path& dir, const std::vector<BalanceFigures>& all, const BalanceOptions& o,
                 float target) {
    std::ofstream csv(dir / "levels.csv");
    csv << "policy,level,races,wins,win_rate,win_rate_low,win_rate_high,mean_place,mean_race_seconds,"
           "mean_difficulty,bot_rows\n";
    nlohmann::ordered_json report;
    report["levels"] = o.levels;
    report["runs"] = o.runs;
    report["seed"] = o.seed;
    report["reaction_s"] = {o.human.reactionMin, o.human.reactionMax};
    report["error_s"] = o.human.error;
    report["target_win_rate"] = target;
    report["policies"] = nlohmann::ordered_json::array();
    std::string html =
        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Balance report</title><style>"
        "body{font-family:sans-serif;margin:2em}table{border-collapse:collapse}td,th{border:1px solid #ccc;"
        "padding:2px 6px;text-align:right}img{max-width:100%}</style></head><body><h1>Balance "
        "report</h1><p>" +
        std::to_string(o.runs) + " careers per policy up to level " + std::to_string(o.levels) +
        ", seeds from " + std::to_string(o.seed) + ", target win rate " + Fixed(target, 2) +
        ".</p><img src=\"winrate.png\"><img src=\"difficulty.png\"><img src=\"race_time.png\">";
    for (const BalanceFigures& f : all) {
        report["policies"].push_back(ToJson(f));
        html +=
            "<h2>" + f.policy + "</h2><p>" + std::to_string(f.races) + " races, " + std::to_string(f.stuck) +
            " stuck.</p><table><tr><th>level</th><th>races</th><th>win rate</th><th>95 %</th><th>place</th>"
            "<th>race s</th><th>difficulty</th><th>bot rows</th></tr>";
        for (const BalanceLevelFigures& l : f.levels) {
            if (l.races == 0) continue;
            // The CSV keeps more digits than the page, for further calculation. Quotes hold the
            // bot rows together as one field.
            csv << f.policy << ',' << l.level << ',' << l.races << ',' << l.wins << ',' << Fixed(l.winRate, 4)
                << ',' << Fixed(l.low, 4) << ',' << Fixed(l.high, 4) << ',' << Fixed(l.meanPlace, 3) << ','
                << Fixed(l.meanSeconds, 3) << ',' << Fixed(l.meanDifficulty, 4) << ",\"" << Rows(l) << "\"\n";
            html += "<tr><td>" + std::to_string(l.level) + "</td><td>" + std::to_string(l.races) +
                    "</td><td>" + Fixed(l.winRate, 2) + "</td><td>" + Fixed(l.low, 2) + "&ndash;" +
                    Fixed(l.high, 2) + "</td><td>" + Fixed(l.meanPlace, 2) + "</td><td>" +
                    Fixed(l.meanSeconds, 1) + "</td><td>" + Fixed(l.meanDifficulty, 2) +
                    "</td><td style=\"text-align:left\">" + Rows(l) + "</td></tr>";
        }
        html += "</table>";
    }
    html += "</body></html>\n";
    std::ofstream(dir / "report.json") << report.dump(2) << "\n";
    std::ofstream(dir / "index.html") << html;
    return static_cast<bool>(csv.flush());
}

}  // namespace

// Accepts one number or a range in milliseconds and stores seconds: 250 gives 0.25 for both ends,
// 200-350 gives 0.2 and 0.35. On failure `out` is left untouched.
bool ParseReactionMs(const std::string& text, SimHumanTiming& out) {
    const size_t dash = text.find('-');
    auto read = [](std::string_view s, int& v) {
        // from_chars stops at the first character it cannot use, so the end pointer must be
        // checked to refuse text like 200ms. In 100--5 the second part reads as -5 and fails the
        // range test.
        const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty() && v >= 0 &&
               v <= kMaxReactionMs;
    };
    int lo = 0, hi = 0;
    if (dash == std::string::npos) {
        if (!read(text, lo)) return false;
        hi = lo;
    } else if (!read(std::string_view(text).substr(0, dash), lo) ||
               !read(std::string_view(text).substr(dash + 1), hi) || hi < lo) {
        return false;
    }
    out.reactionMin = static_cast<float>(lo) / 1000.0f;
    out.reactionMax = static_cast<float>(hi) / 1000.0f;
    return true;
}

// CLI11 takes an empty string as success and anything else as the error message. The parsed timing
// is thrown away; the option's text stays as it was.
CLI::Validator ReactionMsValidator() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            SimHumanTiming t;
            return ParseReactionMs(text, t)
                       ? std::string()
                       : "'" + text + "' is not MS or MIN-MAX in [0, 10000] milliseconds";
        },
        "MS|MIN-MAX");
}

// Returns 0 only when every worker succeeded. A failed career does not prevent the report, which
// is built from whatever can be read back.
int RunBalance(const BalanceOptions& o) {
    const fs::path dir = o.out;
    std::error_code ec;
    fs::create_directories(dir / "raw", ec);
    if (ec) {
        Log::Error("Balance", "cannot make " + (dir / "raw").string() + ": " + ec.message());
        return 1;
    }
    std::vector<Job> jobs;
    for (const std::string& p : o.policies)
        for (int run = 0; run < o.runs; ++run) jobs.push_back({p, run});
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is used.
    // A positive jobs option takes precedence.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const bool ok = RunWorkers(o, jobs, o.jobs > 0 ? o.jobs : cores);

    // The target the careers steered toward, as the content sets it.
    ContentLibrary::Load(o.contentDir.empty() ? ContentLibrary::DefaultDir() : fs::path(o.contentDir));
    const float target = ContentLibrary::Progression().targetWinrate;
    std::vector<BalanceFigures> all;
    for (const std::string& p : o.policies) {
        std::vector<std::vector<SimLevelResult>> careers;
        // Careers are read in run order, whatever order the workers finished in.
        for (int run = 0; run < o.runs; ++run) careers.push_back(ReadCareer(dir / Job{p, run}.file()));
        all.push_back(Summarise(p, careers));
    }
    WriteReport(dir, all, o, target);
    // Drawn in a process of its own: the font caches under the PNG driver live until exit.
    std::fflush(nullptr);
    // The parent waits for the child, so drawing has ended before the report's path is printed. If
    // the fork fails, the run goes on without drawing.
    if (const pid_t pid = fork(); pid == 0) {
        WritePlots(dir, all, target);
        _exit(0);
    } else if (pid > 0) {
        int status = 0;
        waitpid(pid, &status, 0);
    }
    // The last ten levels of 30 are 21 to 30; with fewer than ten levels the range starts at 1.
    for (const BalanceFigures& f : all)
        std::printf("%-9s %d races, win rate %.2f over levels 1-%d, %.2f over the last ten\n",
                    f.policy.c_str(), f.races, f.WinRateBetween(1, o.levels), o.levels,
                    f.WinRateBetween(std::max(1, o.levels - 9), o.levels));
    std::printf("report: %s\n", (dir / "index.html").string().c_str());
    return ok ? 0 : 1;
}

}  // namespace holdrun
