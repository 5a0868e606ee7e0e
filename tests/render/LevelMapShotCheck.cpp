// Checks shots of the level map: the card of the waiting level sits in the middle of the strip in
// the waiting colour, the cards beside it are white polaroids, and the locked cards past the level
// reached show their dark padlock, in a portrait and a wide window alike.
//   level_map_shot_check SHOT.png WAITING REACHED
// The layout figures are the map's own: a 1080 x 1920 reference fitted into the window, the strip
// 150 units under the top, 250 tall, cards 200 x 236 every 232 units.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "ShotImage.h"

namespace {

struct Box {
    double x0, y0, x1, y1;  // pixels from the top-left corner
};

// The share of a box's pixels that pass `test`.
template <class Test>
double Share(const Shot& s, const Box& b, Test test) {
    long n = 0, hit = 0;
    for (int y = std::max(0, static_cast<int>(b.y0)); y < std::min(s.h, static_cast<int>(b.y1)); ++y)
        for (int x = std::max(0, static_cast<int>(b.x0)); x < std::min(s.w, static_cast<int>(b.x1)); ++x, ++n)
            hit += test(s.At(x, y)) ? 1 : 0;
    return n ? static_cast<double>(hit) / static_cast<double>(n) : 0.0;
}

bool Gold(const unsigned char* p) {
    return p[0] > 200 && p[1] > 160 && p[2] < 120;
}
bool White(const unsigned char* p) {
    return p[0] > 215 && p[1] > 215 && p[2] > 215;
}
bool Dark(const unsigned char* p) {
    return p[0] < 90 && p[1] < 90 && p[2] < 110;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: level_map_shot_check SHOT.png WAITING REACHED\n");
        return 2;
    }
    const Shot shot(argv[1]);
    if (!shot.px) {
        std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
        return 1;
    }
    const int waiting = std::atoi(argv[2]), reached = std::atoi(argv[3]);
    const double scale = std::min(shot.w / 1080.0, shot.h / 1920.0);
    const double cy = (150.0 + 125.0) * scale;
    // The frame of card n: its outer 40 % top and bottom bands, beside the picture.
    auto frame = [&](int n) {
        const double cx = shot.w / 2.0 + (n - waiting) * 232.0 * scale;
        return Box{cx - 100.0 * scale, cy + 60.0 * scale, cx + 100.0 * scale, cy + 118.0 * scale};
    };
    auto lock = [&](int n) {
        const double cx = shot.w / 2.0 + (n - waiting) * 232.0 * scale;
        const double top = cy - 118.0 * scale;
        return Box{cx - 30.0 * scale, top + 55.0 * scale, cx + 30.0 * scale, top + 115.0 * scale};
    };
    int failures = 0;
    auto expect = [&](bool ok, const char* what, int n, double value) {
        if (ok) return;
        std::fprintf(stderr, "%s: card %d: %s (%.2f)\n", argv[1], n, what, value);
        ++failures;
    };
    const double gold = Share(shot, frame(waiting), Gold);
    expect(gold > 0.35, "the waiting card is not in the waiting colour", waiting, gold);
    for (int n : {waiting - 1, waiting + 1}) {
        if (n < 1) continue;
        const double white = Share(shot, frame(n), White);
        expect(white > 0.35, "the card beside the waiting one is no white polaroid", n, white);
        const double dark = Share(shot, lock(n), Dark);
        if (n > reached)
            expect(dark > 0.15, "a locked card shows no padlock", n, dark);
        else
            expect(dark < 0.15, "an unlocked card shows a padlock", n, dark);
    }
    if (failures == 0) std::printf("%s: the level map reads as it should\n", argv[1]);
    return failures == 0 ? 0 : 1;
}
