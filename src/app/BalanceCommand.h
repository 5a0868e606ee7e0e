#pragma once
// holdrun-sim balance: many careers per policy, each in a worker process of its own (the engine
// keeps process-wide state), and a report of what they show: CSV and JSON, PNG plots, an HTML page.
#include <CLI/CLI.hpp>
#include <cstdint>
#include <string>
#include <vector>

#include "content/SimPolicies.h"

namespace holdrun {

struct BalanceOptions {
    int levels = 20;
    int runs = 8;
    std::vector<std::string> policies{"timing"};
    uint32_t seed = 1;
    int jobs = 0;  // 0: one per core
    std::string out;
    std::string contentDir;
    SimHumanTiming human;
};

int RunBalance(const BalanceOptions& options);

// "250" or "200-300", in milliseconds; the timing's reaction range in seconds.
bool ParseReactionMs(const std::string& text, SimHumanTiming& out);
CLI::Validator ReactionMsValidator();

}  // namespace holdrun
