#pragma once
// What both programs need of CLI11 beyond its defaults: whole numbers read strictly in decimal
// (CLI11 reads "010" as octal and "0x10" as hex), and one way out for help and for mistakes.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>
#include <string>

namespace holdrun::cli {

// A whole number in plain decimal digits within [min, max]; "5abc", "1e9", "-1", " 3" and "0x10"
// are refused. The text is rewritten without leading zeros so CLI11's own conversion, which reads
// "010" as octal, sees what the user meant.
inline CLI::Validator DecimalIn(unsigned long long min, unsigned long long max) {
    const std::string range = "[" + std::to_string(min) + ", " + std::to_string(max) + "]";
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
                return "'" + text + "' is not a whole number in " + range;
            unsigned long long value = 0;
            const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
            if (read.ec != std::errc() || value < min || value > max)
                return "'" + text + "' is outside " + range;
            text = std::to_string(value);
            return {};
        },
        range);
}

// A number of plain decimal digits with an optional fraction ("12", "12.5") within [min, max];
// signs, exponents, hex, spaces and trailing text are refused.
inline CLI::Validator DecimalNumberIn(double min, double max) {
    char bounds[64];
    std::snprintf(bounds, sizeof bounds, "[%g, %g]", min, max);
    const std::string range = bounds;
    return CLI::Validator(
        [min, max, range](std::string& text) -> std::string {
            const size_t dot = text.find('.');
            const std::string whole = text.substr(0, dot);
            const std::string fraction = dot == std::string::npos ? "0" : text.substr(dot + 1);
            auto digits = [](const std::string& s) {
                return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
            };
            if (!digits(whole) || !digits(fraction))
                return "'" + text + "' is not a decimal number in " + range;
            double value = 0.0;
            const auto read = std::from_chars(text.data(), text.data() + text.size(), value);
            if (read.ec != std::errc() || !(value >= min && value <= max))
                return "'" + text + "' is outside " + range;
            return {};
        },
        range);
}

// Parses; returns -1 to go on, or the exit status: 0 after --help, 2 after a mistake, which is
// named on standard error with the usage line under it.
inline int Parse(CLI::App& app, int argc, char** argv) {
    try {
        app.parse(argc, argv);
        return -1;
    } catch (const CLI::CallForHelp&) {
        std::fputs(app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    } catch (const CLI::ParseError& e) {
        // The usage line of the subcommand that was being read, when there was one.
        const CLI::App* at = &app;
        for (const CLI::App* sub : app.get_subcommands()) at = sub;
        std::string name = app.get_name();
        if (at != &app) name += " " + at->get_name();
        std::fprintf(stderr, "%s: %s\n%s", app.get_name().c_str(), e.what(),
                     CLI::Formatter().make_usage(at, name).c_str());
        std::fprintf(stderr, "Run '%s --help' for more.\n", name.c_str());
        return 2;
    }
}

}  // namespace holdrun::cli
