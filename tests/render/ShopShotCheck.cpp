// Checks a screenshot of the skin shop: the preview runner stands above, the centred skin card
// has the border of its state (green for the worn skin, gold for a locked one looked at) and a
// locked one shows its padlock and the hint of where it opens.
//   shop_shot_check SHOT.png worn|locked
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "ShotImage.h"

namespace {

// A pixel rectangle with y growing downwards, so y0 is the upper edge. Corners may be fractional
// or lie off the image, because Share truncates and clamps them.
struct Box {
    double x0, y0, x1, y1;
};

// Returns the fraction of the box's pixels that pass the test. The right and lower edges are
// exclusive, and a box covering no pixel gives 0 instead of dividing by zero.
template <class Test>
double Share(const Shot& s, const Box& b, Test test) {
    long n = 0, hit = 0;
    for (int y = std::max(0, static_cast<int>(b.y0)); y < std::min(s.h, static_cast<int>(b.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(b.x0)); x < std::min(s.w, static_cast<int>(b.x1)); ++x, ++n)
            hit += test(s.At(x, y)) ? 1 : 0;
    return n ? static_cast<double>(hit) / static_cast<double>(n) : 0.0;
}

// The blue limit keeps white out, and the red limit keeps this apart from Green, which needs red
// below 130.
bool Gold(const unsigned char* p) {
    return p[0] > 200 && p[1] > 150 && p[2] < 120;
}
bool Green(const unsigned char* p) {
    return p[1] > 150 && p[0] < 130 && p[2] < 140;
}
bool White(const unsigned char* p) {
    return p[0] > 215 && p[1] > 215 && p[2] > 215;
}
// Each channel may be up to 19 off, so red passes from 121 to 159.
bool Backdrop(const unsigned char* p) {
    return std::abs(p[0] - 140) < 20 && std::abs(p[1] - 189) < 20 && std::abs(p[2] - 245) < 20;
}

}  // namespace

// Exits with 2 for bad arguments, 1 for an unreadable image or any failed check, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[2], "worn") != 0 && std::strcmp(argv[2], "locked") != 0)) {
        std::fprintf(stderr, "usage: shop_shot_check SHOT.png worn|locked\n");
        return 2;
    }
    const Shot shot(argv[1]);
    if (!shot.px) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    const bool locked = std::strcmp(argv[2], "locked") == 0;
    // The interface is laid out on 1080 x 1920 from the bottom centre.
    const double k = std::min(shot.w / 1080.0, shot.h / 1920.0);
    const double cx = shot.w / 2.0;
    // Turns a height above the bottom edge into a pixel row; at 1080 x 1920, up(520) is row 1400.
    auto up = [&](double ref) { return shot.h - ref * k; };
    const double cardY = up(360.0 + 160.0);
    // A thin strip down the card's left side: columns 412 to 422 at 1080 x 1920.
    const Box border{cx - 128.0 * k, cardY - 100.0 * k, cx - 118.0 * k, cardY + 100.0 * k};
    const Box padlock{cx - 40.0 * k, cardY - 5.0 * k, cx + 40.0 * k, cardY + 50.0 * k};
    // The greater height comes first because up() flips the axis; swapped, the box would be empty.
    const Box hint{cx - 250.0 * k, up(850.0), cx + 250.0 * k, up(720.0)};
    const Box runner{cx - 150.0 * k, up(1600.0), cx + 150.0 * k, up(1100.0)};
    int failures = 0;
    // Counts a failure without stopping, so one run reports them all.
    auto expect = [&](bool ok, const char* what, double value) {
        if (ok) return;
        std::fprintf(stderr, "%s: %s (%.2f)\n", argv[1], what, value);
        ++failures;
    };
    // Measured as whatever is not backdrop, so the skin's own colours do not matter.
    const double body = 1.0 - Share(shot, runner, Backdrop);
    expect(body > 0.15, "no preview runner above the carousel", body);
    if (locked) {
        const double gold = Share(shot, border, Gold);
        expect(gold > 0.6, "the locked card looked at has no gold border", gold);
        const double lock = Share(shot, padlock, Gold);
        expect(lock > 0.5, "the locked card shows no padlock", lock);
        // Letters fill little of their box, hence the low threshold.
        const double text = Share(shot, hint, White);
        expect(text > 0.02, "no hint of where the skin opens", text);
    } else {
        const double green = Share(shot, border, Green);
        expect(green > 0.6, "the worn skin's card has no green border", green);
        const double lock = Share(shot, padlock, Gold);
        expect(lock < 0.2, "the worn skin's card shows a padlock", lock);
        // Looks for bare backdrop, so a hint of another colour would count too.
        const double clear = Share(shot, hint, Backdrop);
        expect(clear > 0.9, "a hint shows for the worn skin", clear);
    }
    if (failures == 0) std::printf("%s: the shop reads as it should\n", argv[1]);
    return failures == 0 ? 0 : 1;
}
