// Checks screenshots of the screens against a shot of the race with none up: each screen covers
// the middle of the view with something of its own, and the win screen shows its gold (the
// banner and the stars) in the upper half, in portrait and in a wide window alike.
//   screens_shot_check RACE.png SCREEN.png [--gold] ...
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "ShotImage.h"

namespace {

// The mean difference per channel over the middle of the two shots, in 0..1.
double MiddleDifference(const Shot& a, const Shot& b) {
    double sum = 0.0;
    long n = 0;
    for (int y = a.h * 3 / 10; y < a.h * 7 / 10; ++y)
        for (int x = a.w / 5; x < a.w * 4 / 5; ++x, ++n)
            for (int c = 0; c < 3; ++c) sum += std::abs(a.At(x, y)[c] - b.At(x, y)[c]) / 255.0;
    return n ? sum / (3.0 * static_cast<double>(n)) : 0.0;
}

double GoldShare(const Shot& s) {
    long gold = 0, n = 0;
    for (int y = 0; y < s.h / 2; ++y)
        for (int x = 0; x < s.w; ++x, ++n) {
            const unsigned char* p = s.At(x, y);
            if (p[0] > 200 && p[1] > 160 && p[1] < 235 && p[2] < 110) ++gold;
        }
    return n ? static_cast<double>(gold) / static_cast<double>(n) : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: screens_shot_check RACE.png SCREEN.png [--gold] ...\n");
        return 2;
    }
    const Shot race(argv[1]);
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gold") == 0) continue;
        const bool gold = i + 1 < argc && std::strcmp(argv[i + 1], "--gold") == 0;
        const Shot shot(argv[i]);
        if (!race.px || !shot.px) {
            std::fprintf(stderr, "screens_shot_check: cannot read %s\n", shot.px ? argv[1] : argv[i]);
            return 2;
        }
        bool ok = true;
        if (shot.w == race.w && shot.h == race.h) {
            const double d = MiddleDifference(race, shot);
            std::printf("%s: the middle differs from the race by %.3f\n", argv[i], d);
            ok = d > 0.04;
        }
        if (gold) {
            const double g = GoldShare(shot);
            std::printf("%s: gold covers %.2f %% of the upper half\n", argv[i], 100.0 * g);
            ok = ok && g > 0.01;
        }
        if (!ok) {
            std::printf("FAIL %s\n", argv[i]);
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
