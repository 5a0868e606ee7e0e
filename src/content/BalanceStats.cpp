/*
 * Plays simulated careers and reduces their races to figures per level, per race and per track.
 * PlayCareer returns one career's results in order. Summarise takes many careers, uses the mean
 * fields as running sums in a first pass and divides them by the counts in a second.
 */
#include "content/BalanceStats.h"

#include <cmath>
#include <tuple>

#include "play/ProgressionSettings.h"

namespace holdrun {

std::pair<double, double> WilsonInterval(int wins, int n) {
    if (n <= 0) return {0.0, 1.0};
    constexpr double z = 1.96;
    const double p = static_cast<double>(wins) / n;
    const double denom = 1.0 + z * z / n;
    const double centre = (p + z * z / (2.0 * n)) / denom;
    // Five wins in 10 give a centre of 0.5 and a half width of about 0.263, so 0.237 to 0.763. The
    // term without p keeps some width at the extremes: no wins in 10 still leave an upper end near
    // 0.28.
    const double half = z * std::sqrt(p * (1.0 - p) / n + z * z / (4.0 * n * n)) / denom;
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

// Pools wins and races before dividing, so a level with many races weighs more than one with few.
double BalanceFigures::WinRateBetween(int from, int to) const {
    int wins = 0, races = 0;
    for (const BalanceLevelFigures& l : levels)
        if (l.level >= from && l.level <= to) {
            wins += l.wins;
            races += l.races;
        }
    return races > 0 ? static_cast<double>(wins) / races : 0.0;
}

BalanceFigures Summarise(const std::string& policy, const std::vector<std::vector<SimLevelResult>>& careers) {
    BalanceFigures f;
    f.policy = policy;
    f.careers = static_cast<int>(careers.size());
    std::vector<int> raceCount;
    for (const auto& career : careers) {
        for (size_t i = 0; i < career.size(); ++i) {
            const SimLevelResult& r = career[i];
            // A stuck run is counted apart and enters no race count, mean or win rate.
            if (r.stuck) {
                ++f.stuck;
                continue;
            }
            ++f.races;
            // Such a race stays in the total but has no slot in `levels`, which starts at level 1.
            if (r.level < 1) continue;
            // Growing to the highest level seen can leave levels in between that have no races.
            if (f.levels.size() < static_cast<size_t>(r.level)) f.levels.resize(static_cast<size_t>(r.level));
            BalanceLevelFigures& l = f.levels[static_cast<size_t>(r.level - 1)];
            l.races += 1;
            l.wins += r.result == "win" ? 1 : 0;
            l.meanPlace += r.place;
            l.meanSeconds += r.raceSeconds;
            l.meanDifficulty += r.difficulty;
            l.botRows[std::string(ProgressionSettings::BotLevelName(r.leftBotLevel)) + "/" +
                      std::string(ProgressionSettings::BotLevelName(r.rightBotLevel))] += 1;
            // `i` is the race's place in its career, not its level. Both lists grow together, and
            // raceCount holds how many careers got that far: with careers of 3 and 5 races, the
            // fourth mean divides by one.
            if (f.difficultyByRace.size() <= i) {
                f.difficultyByRace.resize(i + 1, 0.0);
                raceCount.resize(i + 1, 0);
            }
            f.difficultyByRace[i] += r.difficulty;
            raceCount[i] += 1;
            f.secondsByTrack[r.trackName].push_back(r.raceSeconds);
        }
    }
    for (size_t i = 0; i < f.levels.size(); ++i) {
        BalanceLevelFigures& l = f.levels[i];
        l.level = static_cast<int>(i) + 1;
        // Avoids dividing by zero; the level keeps its default interval of 0 to 1.
        if (l.races == 0) continue;
        l.winRate = static_cast<double>(l.wins) / l.races;
        std::tie(l.low, l.high) = WilsonInterval(l.wins, l.races);
        l.meanPlace /= l.races;
        l.meanSeconds /= l.races;
        l.meanDifficulty /= l.races;
    }
    for (size_t i = 0; i < f.difficultyByRace.size(); ++i)
        if (raceCount[i] > 0) f.difficultyByRace[i] /= raceCount[i];
    return f;
}

std::vector<SimLevelResult> PlayCareer(SimPolicy policy, uint32_t seed, SimHumanTiming timing, int levels,
                                       int maxRaces) {
    std::vector<SimLevelResult> out;
    SimRunner runner(policy, seed, timing);
    // A player spends the gems a win brings on the upgrades the start screen offers: the bots'
    // world speed grows with the level, and a career that never upgrades is not one people play.
    runner.buyUpgrades = true;
    // Lost races count toward `maxRaces` too. The result is stored before the tests below, so a
    // stuck run is the last entry of its career.
    while (static_cast<int>(out.size()) < maxRaces) {
        out.push_back(runner.PlayLevel());
        const SimLevelResult& r = out.back();
        if (r.stuck) break;
        if (r.result == "win" && r.level >= levels) break;
    }
    return out;
}

}  // namespace holdrun
