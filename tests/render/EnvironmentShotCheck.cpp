// Checks two screenshots of the same track, with the same stretch in view, dressed in a watered
// environment with a cool floor and in a dry one with a warm floor: the floor, the water beside the
// track and the sky differ as the environments say, while the runner in the middle is drawn alike.
//   environment_shot_check WATERED.png DRY.png
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "ShotImage.h"

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// A box in fractions of the frame, so a small change of layout or window moves nothing out of it.
struct Box {
    double x0, y0, x1, y1;
};

// The median of each channel: a prop or a letter inside the box does not move it.
Rgb Median(const Shot& s, const Box& b) {
    std::vector<int> c[3];
    for (int y = static_cast<int>(b.y0 * s.h); y < static_cast<int>(b.y1 * s.h); ++y)
        for (int x = static_cast<int>(b.x0 * s.w); x < static_cast<int>(b.x1 * s.w); ++x)
            for (int k = 0; k < 3; ++k) c[k].push_back(s.At(x, y)[k]);
    Rgb out;
    double* channel[] = {&out.r, &out.g, &out.b};
    for (int k = 0; k < 3; ++k) {
        if (c[k].empty()) continue;
        std::nth_element(c[k].begin(), c[k].begin() + static_cast<long>(c[k].size() / 2), c[k].end());
        *channel[k] = c[k][c[k].size() / 2];
    }
    return out;
}

template <class Test>
double Share(const Shot& s, const Box& b, Test test) {
    long n = 0, hit = 0;
    for (int y = static_cast<int>(b.y0 * s.h); y < static_cast<int>(b.y1 * s.h); ++y)
        for (int x = static_cast<int>(b.x0 * s.w); x < static_cast<int>(b.x1 * s.w); ++x, ++n)
            hit += test(s.At(x, y)) ? 1 : 0;
    return n ? static_cast<double>(hit) / static_cast<double>(n) : 0.0;
}

// Sky and water blue: blue well over red, green over red (the player's purple is not).
bool Blue(const unsigned char* p) {
    return p[2] > 150 && p[2] > p[0] + 40 && p[1] > p[0];
}
// The player's purple skin.
bool Purple(const unsigned char* p) {
    return p[2] > p[1] + 40 && p[0] > p[1] + 20;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: environment_shot_check WATERED.png DRY.png\n");
        return 2;
    }
    const Shot wet(argv[1]), dry(argv[2]);
    for (const Shot* s : {&wet, &dry})
        if (!s->px) {
            std::fprintf(stderr, "%s: cannot be read\n", s == &wet ? argv[1] : argv[2]);
            return 1;
        }
    int failures = 0;
    auto expect = [&](bool ok, const char* what, double a, double b) {
        std::fprintf(stderr, "%s %s (%.2f, %.2f)\n", ok ? "ok:  " : "FAIL:", what, a, b);
        failures += ok ? 0 : 1;
    };

    // The road left of the runner, under the obstacle ahead and above the hold hint.
    const Box floor{0.15, 0.66, 0.38, 0.78};
    const Rgb wetFloor = Median(wet, floor), dryFloor = Median(dry, floor);
    expect(wetFloor.b >= wetFloor.r, "the watered environment's floor is cool", wetFloor.r, wetFloor.b);
    expect(dryFloor.r - dryFloor.b > 25.0, "the dry environment's floor is warm", dryFloor.r, dryFloor.b);

    // Beside the road below the horizon: water in one, none in the other.
    const Box side{0.0, 0.30, 0.10, 0.55};
    const Rgb wetSide = Median(wet, side), drySide = Median(dry, side);
    expect(wetSide.b - wetSide.r > 30.0, "water lies beside the track", wetSide.r, wetSide.b);
    expect(drySide.r >= drySide.b, "no water beside the track without water", drySide.r, drySide.b);

    // The world between the menu and the hold hint, edge to edge: blue with water and its sky in
    // one, sandy in the other. The menu's own blue buttons lie above it.
    const Box world{0.0, 0.30, 1.0, 0.80};
    const double wetBlue = Share(wet, world, Blue), dryBlue = Share(dry, world, Blue);
    expect(wetBlue > 0.10, "the watered world is blue with water and sky", wetBlue, 0.10);
    expect(dryBlue < 0.02, "the dry world has no blue water or sky", dryBlue, 0.02);

    // The same track and runner: the player stands where it stood, in the same skin.
    const Box runner{0.40, 0.50, 0.60, 0.70};
    const double wetRunner = Share(wet, runner, Purple), dryRunner = Share(dry, runner, Purple);
    expect(wetRunner > 0.2 && std::abs(wetRunner - dryRunner) < 0.1, "the runner is drawn alike in both",
           wetRunner, dryRunner);
    return failures == 0 ? 0 : 1;
}
