#pragma once
// Figures over many simulated races: per level the win rate with its 95 % interval, places, race
// time, difficulty and the bot rows drawn; the difficulty over the races; race time by track.
#include <map>
#include <string>
#include <vector>

#include "content/SimRunner.h"

namespace holdrun {

// The lower and upper end of the 95 % Wilson interval of `wins` in `n`; (0, 1) for no races.
std::pair<double, double> WilsonInterval(int wins, int n);

struct BalanceLevelFigures {
    int level = 0;
    int races = 0;
    int wins = 0;
    double winRate = 0.0;
    double low = 0.0, high = 1.0;
    double meanPlace = 0.0;
    double meanSeconds = 0.0;
    double meanDifficulty = 0.0;
    std::map<std::string, int> botRows;  // "Level3/Level5" -> races
};

struct BalanceFigures {
    std::string policy;
    std::vector<BalanceLevelFigures> levels;  // by level number, from 1
    std::vector<double> difficultyByRace;     // mean over careers of the n-th race
    std::map<std::string, std::vector<double>> secondsByTrack;
    int careers = 0;
    int races = 0;
    int stuck = 0;

    // The win rate of the races at levels [from, to].
    double WinRateBetween(int from, int to) const;
};

// `careers` holds the races of each career in the order played.
BalanceFigures Summarise(const std::string& policy, const std::vector<std::vector<SimLevelResult>>& careers);

// One career: a fresh player racing from level 1 until level `levels` is passed or `maxRaces` are run.
std::vector<SimLevelResult> PlayCareer(SimPolicy policy, uint32_t seed, SimHumanTiming timing, int levels,
                                       int maxRaces);

}  // namespace holdrun
