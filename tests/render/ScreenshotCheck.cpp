// Checks two screenshots of a level, the first frame and a later one, with no reference images:
// neither is blank, the sky is where the sky belongs and the track where the track belongs, and
// the player has run forward, which shows as the start platform (the one light blue surface)
// falling behind the camera. A third screenshot of the first frame with the developer panel open
// shows the panel over the top left and the same race beside and below it. With --framed, each
// screenshot shows the three runners (their orange, green and purple) whole, clear of the edges
// and of the display at the top; --framed-menu likewise for shots before the race, whose top also
// holds the level map's strip of cards.
//   screenshot_check FIRST.png LATER.png [PANEL.png]
// With --obstacle, three shots of a level waiting to start in front of its first obstacle: the
// obstacle is drawn ahead on the track (where a shot of the same track without it differs), and
// its moving part moves there between two frames while the rest of the view ahead stands still.
//   screenshot_check --obstacle WITH.png LATER.png WITHOUT.png
//   screenshot_check --framed SHOT.png...
//   screenshot_check --framed-menu SHOT.png...
// With --finish, the climb up the finish staircase and the podium with its trophy.
//   screenshot_check --finish CLIMB.png PODIUM.png
// With --swim, a runner swimming: in frame and in the water.
//   screenshot_check --swim SWIM.png
// With --cut, the player just cut by a blade, beside the same moment with blades that do not cut:
// the pale caps of the two pieces.
//   screenshot_check --cut JUST.png UNCUT.png
// With --regrowth, the player crawling as it grows back after a cut, then grown back, beside a
// runner never cut at that moment: the crawler's cut faces in its own cut colour, and the regrown
// runner as big as the never-cut one, with no caps left.
//   screenshot_check --regrowth CRAWL.png REGROWN.png NEVER_CUT.png
// With --hanging, the player on a rope (the yellow rope across its raised hands at its head) and
// on a glider (its blue wing over it, the yellow grip bar at its hands).
//   screenshot_check --hanging ROPE.png GLIDER.png
// With --jump, the player running on a jump track and then in mid-jump over a cushion.
//   screenshot_check --jump RUNNING.png JUMP.png
// With --tutorial, the jump tutorial before and twice during its stop.
//   screenshot_check --tutorial RUNNING.png STOPPED.png STOPPED_LATER.png
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb_image.h>

namespace {

struct Rgb {
    float r, g, b;
};

struct Shot {
    int w = 0, h = 0;
    unsigned char* px = nullptr;
    explicit Shot(const char* file) {
        int n = 0;
        px = stbi_load(file, &w, &h, &n, 3);
    }
    ~Shot() { stbi_image_free(px); }
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;
    Rgb At(int x, int y) const {  // y from the top
        const unsigned char* p =
            px + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3;
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
    }
    // The mean colour of a region given in fractions of the image, top to bottom.
    Rgb Mean(float x0, float x1, float y0, float y1) const {
        Rgb m{0, 0, 0};
        int n = 0;
        for (int y = static_cast<int>(y0 * h); y < static_cast<int>(y1 * h); ++y)
            for (int x = static_cast<int>(x0 * w); x < static_cast<int>(x1 * w); ++x, ++n) {
                const Rgb c = At(x, y);
                m.r += c.r, m.g += c.g, m.b += c.b;
            }
        if (n) m.r /= n, m.g /= n, m.b /= n;
        return m;
    }
    float Spread() const {  // standard deviation of the luminance
        double s = 0, s2 = 0;
        const double n = static_cast<double>(w) * h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgb c = At(x, y);
                const double l = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
                s += l, s2 += l * l;
            }
        const double mean = s / n;
        return static_cast<float>(std::sqrt(std::max(0.0, s2 / n - mean * mean)));
    }
    // The share of the bottom rows that shows the start platform's light blue.
    float StartPlatformShare() const {
        int hits = 0, n = 0;
        for (int y = static_cast<int>(h * 0.7f); y < h; ++y)
            for (int x = 0; x < w; ++x, ++n) {
                const Rgb c = At(x, y);
                hits += c.b > c.r + 0.1f && c.b > 0.85f && c.r > 0.55f && c.g > 0.75f;
            }
        return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
    }
};

// Hue in degrees and saturation of a colour.
void HueSat(const Rgb& c, float& hue, float& sat) {
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    sat = hi > 0.0f ? (hi - lo) / hi : 0.0f;
    hue = 0.0f;
    if (hi - lo < 1e-4f) return;
    if (hi == c.r)
        hue = 60.0f * std::fmod((c.g - c.b) / (hi - lo) + 6.0f, 6.0f);
    else if (hi == c.g)
        hue = 60.0f * ((c.b - c.r) / (hi - lo) + 2.0f);
    else
        hue = 60.0f * ((c.r - c.g) / (hi - lo) + 4.0f);
}

// A strongly coloured pixel of a hue range: saturated and bright enough to be paint, not shade.
bool StrongHue(const Rgb& c, float hueLo, float hueHi) {
    float hue = 0.0f, sat = 0.0f;
    HueSat(c, hue, sat);
    return sat >= 0.45f && std::max({c.r, c.g, c.b}) >= 0.25f && hue >= hueLo && hue <= hueHi;
}

struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, pixels = 0;
};

// Where the strongly coloured pixels of a hue range lie, below the display at the top.
Box FindHue(const Shot& s, float hueLo, float hueHi, float top) {
    Box b;
    for (int y = static_cast<int>(s.h * top); y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            if (!StrongHue(s.At(x, y), hueLo, hueHi)) continue;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            ++b.pixels;
        }
    return b;
}

// The largest connected patch of a hue range below the display: a runner's body, apart from
// scenery painted a like colour further off.
Box FindBlob(const Shot& s, float hueLo, float hueHi, float top) {
    const int y0 = static_cast<int>(s.h * top);
    std::vector<uint8_t> mask(static_cast<size_t>(s.w) * s.h, 0);
    for (int y = y0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            mask[static_cast<size_t>(y) * s.w + x] = StrongHue(s.At(x, y), hueLo, hueHi);
    Box best;
    std::vector<int> stack;
    for (int start = 0; start < s.w * s.h; ++start) {
        if (mask[static_cast<size_t>(start)] != 1) continue;
        Box b;
        stack.assign(1, start);
        mask[static_cast<size_t>(start)] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            const int x = i % s.w, y = i / s.w;
            b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
            ++b.pixels;
            const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < s.w ? i + 1 : -1, y > 0 ? i - s.w : -1,
                                 y + 1 < s.h ? i + s.w : -1};
            for (const int n : next)
                if (n >= 0 && mask[static_cast<size_t>(n)] == 1) {
                    mask[static_cast<size_t>(n)] = 2;
                    stack.push_back(n);
                }
        }
        if (b.pixels > best.pixels) best = b;
    }
    return best;
}

// The strongly coloured pixels of a hue range inside a rectangle of pixels.
int CountHue(const Shot& s, float hueLo, float hueHi, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(s.h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(s.w - 1, x1); ++x)
            n += StrongHue(s.At(x, y), hueLo, hueHi);
    return n;
}

bool Sky(const Rgb& c) {
    return c.b > c.r + 0.1f && c.b > 0.7f;
}
bool Track(const Rgb& c) {
    return c.r > 0.75f && c.g > 0.55f && c.b < c.r - 0.12f;  // the warm cream of the floor
}

int failures = 0;
void Expect(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
    failures += ok ? 0 : 1;
}

std::string Format(const char* label, const Rgb& c) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s (%.2f, %.2f, %.2f)", label, static_cast<double>(c.r),
                  static_cast<double>(c.g), static_cast<double>(c.b));
    return buf;
}

// The display (level, gems, progress) takes the top of the screen; runners stand below it.
constexpr float kDisplay = 0.12f;
// Before the race the level map's cards hang below the display, down to 400 of the 1920 units.
constexpr float kDisplayAndMap = 0.215f;

// Where two shots differ ahead of the runners, between the level map's cards at the top and the
// runners' waving arms (which reach up to half the height): the box of differing pixels and their
// count.
struct Difference {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
    double sumX = 0.0, sumY = 0.0;  // for the centre of the differing pixels
    bool Inside(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};
Difference Compare(const Shot& a, const Shot& b, const Difference* box, bool outsideBox) {
    Difference d;
    for (int y = static_cast<int>(a.h * kDisplayAndMap); y < static_cast<int>(a.h * 0.5f); ++y)
        for (int x = 0; x < a.w; ++x) {
            if (box && box->Inside(x, y) == outsideBox) continue;
            const Rgb p = a.At(x, y), q = b.At(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 0.15f) continue;
            ++d.count;
            d.sumX += x, d.sumY += y;
            d.x0 = std::min(d.x0, x), d.y0 = std::min(d.y0, y);
            d.x1 = std::max(d.x1, x), d.y1 = std::max(d.y1, y);
        }
    return d;
}

int CheckObstacle(const Shot& with, const Shot& later, const Shot& without) {
    const Difference drawn = Compare(with, without, nullptr, false);
    char buf[160];
    std::snprintf(buf, sizeof buf, "the obstacle is drawn: %d pixels differ from the track without it",
                  drawn.count);
    Expect(drawn.count > 50, buf);
    if (drawn.count == 0) return 1;
    const double cx = drawn.sumX / drawn.count / with.w, cy = drawn.sumY / drawn.count / with.h;
    std::snprintf(buf, sizeof buf, "it stands on the track ahead: centre at (%.2f, %.2f) of the view", cx,
                  cy);
    Expect(cx > 0.3 && cx < 0.7 && cy > 0.2 && cy < 0.6, buf);
    const Difference moved = Compare(with, later, &drawn, false);
    const Difference rest = Compare(with, later, &drawn, true);
    std::snprintf(buf, sizeof buf, "its moving part moves: %d pixels change there, %d elsewhere ahead",
                  moved.count, rest.count);
    Expect(moved.count > 20 && rest.count < moved.count, buf);
    return failures == 0 ? 0 : 1;
}

}  // namespace

void CheckFramed(const char* file, float display) {
    const Shot s(file);
    if (!s.px) {
        Expect(false, std::string("cannot read ") + file);
        return;
    }
    struct Runner {
        const char* name;
        float hueLo, hueHi;
    };
    for (const Runner r :
         {Runner{"orange", 22.0f, 48.0f}, Runner{"green", 80.0f, 150.0f}, Runner{"purple", 250.0f, 300.0f}}) {
        const Box b = FindBlob(s, r.hueLo, r.hueHi, display);
        // A tenth of a percent of the screen is a runner; less is a stray pixel of a gem or an edge.
        const bool found = b.pixels > s.w * s.h / 1000;
        const int margin = 2;
        const bool inside = found && b.x0 > margin && b.x1 < s.w - 1 - margin && b.y1 < s.h - 1 - margin &&
                            b.y0 > static_cast<int>(s.h * display) + margin;
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "%s: the %s runner whole in the %dx%d frame: %d px in (%d, %d)-(%d, %d)", file, r.name,
                      s.w, s.h, b.pixels, b.x0, b.y0, b.x1, b.y1);
        Expect(inside, buf);
    }
}

// The finish: the climb shows the staircase's rainbow, a few colour groups at once; the podium
// shot shows the gold of the trophy over the white landing.
void CheckFinish(const char* climbFile, const char* podiumFile) {
    const Shot climb(climbFile), podium(podiumFile);
    if (!climb.px || !podium.px) {
        Expect(false, "cannot read the finish screenshots");
        return;
    }
    struct Band {
        float lo, hi;
    };
    int groups = 0;
    for (const Band b : {Band{345.0f, 360.0f}, Band{18.0f, 36.0f}, Band{40.0f, 60.0f}, Band{95.0f, 140.0f},
                         Band{180.0f, 200.0f}, Band{210.0f, 235.0f}, Band{255.0f, 290.0f}})
        groups += FindHue(climb, b.lo, b.hi, kDisplay).pixels > climb.w * climb.h / 50;
    Expect(groups >= 2, std::string(climbFile) + ": the staircase's colour groups, " +
                            std::to_string(groups) + " of them each on 2 % of the frame");
    const Box gold = FindHue(podium, 40.0f, 56.0f, kDisplay);
    Expect(gold.pixels > podium.w * podium.h / 2000,
           std::string(podiumFile) + ": the trophy's gold, " + std::to_string(gold.pixels) + " px");
    int white = 0;
    for (int y = podium.h / 5; y < podium.h; ++y)
        for (int x = 0; x < podium.w; ++x) {
            const Rgb c = podium.At(x, y);
            white += std::min({c.r, c.g, c.b}) > 0.8f;
        }
    Expect(white > podium.w * podium.h / 20,
           std::string(podiumFile) + ": the white landing, " + std::to_string(white) + " px");
}

// A swim: the player's runner (purple in the default skin) in frame, with water (the pool's blue)
// all around it rather than the road's cream.
void CheckSwim(const char* file) {
    const Shot s(file);
    if (!s.px) {
        Expect(false, std::string("cannot read ") + file);
        return;
    }
    const Box b = FindHue(s, 250.0f, 300.0f, kDisplay);
    Expect(b.pixels > s.w * s.h / 1000,
           std::string(file) + ": the swimmer, " + std::to_string(b.pixels) + " px");
    if (b.pixels == 0) return;
    const int padX = (b.x1 - b.x0) / 2 + 4, padY = (b.y1 - b.y0) / 2 + 4;
    int water = 0, n = 0;
    for (int y = std::max(0, b.y0 - padY); y <= std::min(s.h - 1, b.y1 + padY); ++y)
        for (int x = std::max(0, b.x0 - padX); x <= std::min(s.w - 1, b.x1 + padX); ++x) {
            if (x >= b.x0 && x <= b.x1 && y >= b.y0 && y <= b.y1) continue;
            float hue = 0.0f, sat = 0.0f;
            HueSat(s.At(x, y), hue, sat);
            water += hue > 190.0f && hue < 235.0f && sat > 0.25f;
            ++n;
        }
    const float share = n ? static_cast<float>(water) / static_cast<float>(n) : 0.0f;
    Expect(share > 0.6f, std::string(file) + ": water around the swimmer, " +
                             std::to_string(static_cast<int>(share * 100.0f)) + " % of its surroundings");
}

// The pale, lightly saturated pixels of a hue range in the region of a box: cut faces and trails.
int CountPale(const Shot& s, const Box& b, float hueLo, float hueHi, float satHi) {
    int n = 0;
    for (int y = std::max(0, b.y0); y <= std::min(s.h - 1, b.y1); ++y)
        for (int x = std::max(0, b.x0); x <= std::min(s.w - 1, b.x1); ++x) {
            float hue = 0.0f, sat = 0.0f;
            const Rgb c = s.At(x, y);
            HueSat(c, hue, sat);
            n += hue > hueLo && hue < hueHi && sat > 0.08f && sat < satHi && std::max({c.r, c.g, c.b}) > 0.8f;
        }
    return n;
}

// The pale, lightly saturated lavender of the player's cut caps.
int CountCap(const Shot& s, const Box& b) {
    return CountPale(s, b, 240.0f, 300.0f, 0.35f);
}

// The player just cut by a blade, beside the same moment of the race with blades that do not
// cut: the pale caps of its two pieces show where the uncut runner has none.
void CheckCut(const char* justFile, const char* uncutFile) {
    const Shot just(justFile), uncut(uncutFile);
    if (!just.px || !uncut.px) {
        Expect(false, "cannot read the cut screenshots");
        return;
    }
    const Box j = FindHue(just, 250.0f, 300.0f, kDisplay), u = FindHue(uncut, 250.0f, 300.0f, kDisplay);
    const int capsJust = CountCap(just, j), capsUncut = CountCap(uncut, u);
    Expect(j.pixels > just.w * just.h / 1000 && capsJust > 150 && capsJust > 4 * capsUncut,
           std::string(justFile) + ": the pale caps of the cut, " + std::to_string(capsJust) +
               " px against " + std::to_string(capsUncut) + " uncut");
}

// The player crawling while it grows back, then grown back, beside a runner never cut at that
// moment. Crawling, its cut faces and trail are in its own cut colour, none in the pale green of
// an unskinned lane's; grown back, it is drawn as whole as the never-cut runner, caps and all gone.
void CheckRegrowth(const char* crawlFile, const char* regrownFile, const char* uncutFile) {
    const Shot crawl(crawlFile), regrown(regrownFile), uncut(uncutFile);
    if (!crawl.px || !regrown.px || !uncut.px) {
        Expect(false, "cannot read the regrowth screenshots");
        return;
    }
    const Box c = FindHue(crawl, 250.0f, 300.0f, kDisplay);
    const int own = CountCap(crawl, c), green = CountPale(crawl, c, 60.0f, 110.0f, 0.5f);
    Expect(own > 150 && green < 40, std::string(crawlFile) + ": the crawler's cuts in its cut colour, " +
                                        std::to_string(own) + " px, pale green " + std::to_string(green) +
                                        " px");
    const Box r = FindHue(regrown, 250.0f, 300.0f, kDisplay), u = FindHue(uncut, 250.0f, 300.0f, kDisplay);
    auto near = [](int a, int b) { return a > 0 && b > 0 && std::abs(a - b) * 4 <= std::max(a, b); };
    Expect(near(r.pixels, u.pixels) && near(r.x1 - r.x0, u.x1 - u.x0) && near(r.y1 - r.y0, u.y1 - u.y0),
           std::string(regrownFile) + ": the regrown runner as big as a never-cut one, " +
               std::to_string(r.pixels) + " px in " + std::to_string(r.x1 - r.x0) + "x" +
               std::to_string(r.y1 - r.y0) + " against " + std::to_string(u.pixels) + " px in " +
               std::to_string(u.x1 - u.x0) + "x" + std::to_string(u.y1 - u.y0));
    const int capsRegrown = CountCap(regrown, r), capsUncut = CountCap(uncut, u);
    Expect(capsRegrown <= capsUncut + 60, std::string(regrownFile) + ": no caps left, " +
                                              std::to_string(capsRegrown) + " px against " +
                                              std::to_string(capsUncut) + " never cut");
}

// The player hanging: on the rope the rope crosses the top of its body, where its hands hold it;
// on the glider its plane's blue wing is over it and the grip bar at its hands.
void CheckHanging(const char* ropeFile, const char* gliderFile) {
    const Shot rope(ropeFile), glider(gliderFile);
    if (!rope.px || !glider.px) {
        Expect(false, "cannot read the hanging screenshots");
        return;
    }
    // The player wears its default purple skin.
    constexpr float kGreenLo = 250.0f, kGreenHi = 300.0f, kYellowLo = 45.0f, kYellowHi = 64.0f;
    const Box r = FindHue(rope, kGreenLo, kGreenHi, kDisplay);
    const int rh = r.y1 - r.y0, rw = r.x1 - r.x0;
    const int ropeAtHands = CountHue(rope, kYellowLo, kYellowHi, r.x0, r.x1, r.y0 - rh / 8, r.y0 + rh / 4);
    Expect(r.pixels > rope.w * rope.h / 1000 && ropeAtHands > rw / 2,
           std::string(ropeFile) + ": the rope at the runner's raised hands, " + std::to_string(ropeAtHands) +
               " px over a " + std::to_string(rw) + " px wide runner");
    const Box g = FindHue(glider, kGreenLo, kGreenHi, kDisplay);
    const int gh = g.y1 - g.y0, gw = g.x1 - g.x0;
    const int wing = CountHue(glider, 200.0f, 235.0f, g.x0 - gw, g.x1 + gw, g.y0 - gh / 2, g.y0);
    const int bar =
        CountHue(glider, kYellowLo, kYellowHi, g.x0 - gw / 4, g.x1 + gw / 4, g.y0 - gh / 8, g.y0 + gh / 8);
    Expect(g.pixels > glider.w * glider.h / 1000 && wing > gw && bar > gw / 4,
           std::string(gliderFile) + ": the wing over the runner, " + std::to_string(wing) +
               " px, the bar at its hands, " + std::to_string(bar) + " px");
}

// The cushions' pink, lit or in shade, in a rectangle of pixels.
int CountPink(const Shot& s, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y <= std::min(s.h - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(s.w - 1, x1); ++x) {
            float hue = 0.0f, sat = 0.0f;
            const Rgb c = s.At(x, y);
            HueSat(c, hue, sat);
            n += sat >= 0.3f && std::max({c.r, c.g, c.b}) >= 0.5f && hue >= 310.0f && hue <= 345.0f;
        }
    return n;
}

// The camera follows the player's height slowly, so a jump lifts the player on the screen: in
// mid-jump its feet are well above where they are in the run, and the cushion it jumps lies just
// under them.
void CheckJump(const char* runFile, const char* jumpFile) {
    const Shot run(runFile), jump(jumpFile);
    if (!run.px || !jump.px || run.h != jump.h) {
        Expect(false, "cannot read the jump screenshots at one size");
        return;
    }
    const Box r = FindHue(run, 250.0f, 300.0f, kDisplay), j = FindHue(jump, 250.0f, 300.0f, kDisplay);
    Expect(
        r.pixels > run.w * run.h / 1000 && j.pixels > jump.w * jump.h / 1000,
        "the player in both shots, " + std::to_string(r.pixels) + " and " + std::to_string(j.pixels) + " px");
    if (r.pixels == 0 || j.pixels == 0) return;
    const float lift = static_cast<float>(r.y1 - j.y1) / static_cast<float>(jump.h);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%s: the feet %.1f %% of the screen above the run's", jumpFile,
                  100.0 * static_cast<double>(lift));
    Expect(lift > 0.03f, buf);
    const int height = j.y1 - j.y0, width = j.x1 - j.x0;
    const int under = CountPink(jump, j.x0, j.x1, j.y1, j.y1 + height / 2);
    Expect(under > width * 4, std::string(jumpFile) + ": the cushion under the feet, " +
                                  std::to_string(under) + " px below a " + std::to_string(width) +
                                  " px wide runner");
}

// The tutorial's stop: the view is dimmed under its hint, and nothing in the world moves while it
// waits for the tap.
void CheckTutorial(const char* runFile, const char* stopFile, const char* laterFile) {
    const Shot run(runFile), stop(stopFile), later(laterFile);
    if (!run.px || !stop.px || !later.px || stop.w != later.w || stop.h != later.h) {
        Expect(false, "cannot read the tutorial screenshots at one size");
        return;
    }
    auto luma = [](const Rgb& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const float bright = luma(run.Mean(0.3f, 0.7f, 0.4f, 0.7f)),
                dim = luma(stop.Mean(0.3f, 0.7f, 0.4f, 0.7f));
    Expect(dim < 0.8f * bright && dim > 0.1f,
           Format("stopped: the road dimmed under the hint", stop.Mean(0.3f, 0.7f, 0.4f, 0.7f)));
    // The hint's white words on their dark plate, low on the screen.
    int words = 0;
    for (int y = static_cast<int>(stop.h * 0.8f); y < static_cast<int>(stop.h * 0.95f); ++y)
        for (int x = stop.w / 4; x < stop.w * 3 / 4; ++x)
            words += std::min({stop.At(x, y).r, stop.At(x, y).g, stop.At(x, y).b}) > 0.85f;
    Expect(words > stop.w / 4, "stopped: the hint's words, " + std::to_string(words) + " px");
    // Everything above the hint, which pulses in real time, is the same picture a second later.
    double diff = 0.0;
    const int bottom = static_cast<int>(stop.h * 0.8f);
    for (int y = 0; y < bottom; ++y)
        for (int x = 0; x < stop.w; ++x) {
            const Rgb a = stop.At(x, y), b = later.At(x, y);
            diff += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
        }
    diff /= 3.0 * stop.w * bottom;
    char buf[96];
    std::snprintf(buf, sizeof buf, "stopped: the world stands still, mean change %.4f", diff);
    Expect(diff < 0.002, buf);
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--jump") {
        CheckJump(argv[2], argv[3]);
        return failures == 0 ? 0 : 1;
    }
    if (argc == 5 && std::string(argv[1]) == "--tutorial") {
        CheckTutorial(argv[2], argv[3], argv[4]);
        return failures == 0 ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--hanging") {
        CheckHanging(argv[2], argv[3]);
        return failures == 0 ? 0 : 1;
    }
    if (argc == 5 && std::string(argv[1]) == "--regrowth") {
        CheckRegrowth(argv[2], argv[3], argv[4]);
        return failures == 0 ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--cut") {
        CheckCut(argv[2], argv[3]);
        return failures == 0 ? 0 : 1;
    }
    if (argc == 3 && std::string(argv[1]) == "--swim") {
        CheckSwim(argv[2]);
        return failures == 0 ? 0 : 1;
    }
    if (argc == 4 && std::string(argv[1]) == "--finish") {
        CheckFinish(argv[2], argv[3]);
        return failures == 0 ? 0 : 1;
    }
    if (argc == 5 && std::string(argv[1]) == "--obstacle") {
        const Shot with(argv[2]), later(argv[3]), without(argv[4]);
        if (!with.px || !later.px || !without.px || later.w != with.w || without.w != with.w ||
            later.h != with.h || without.h != with.h) {
            std::fprintf(stderr, "screenshot_check: cannot read three screenshots of one size\n");
            return 2;
        }
        return CheckObstacle(with, later, without);
    }
    if (argc >= 2 && (std::string(argv[1]) == "--framed" || std::string(argv[1]) == "--framed-menu")) {
        const float display = std::string(argv[1]) == "--framed" ? kDisplay : kDisplayAndMap;
        for (int i = 2; i < argc; ++i) CheckFramed(argv[i], display);
        return failures == 0 && argc > 2 ? 0 : 1;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(
            stderr,
            "usage: screenshot_check FIRST.png LATER.png [PANEL.png] | --framed SHOT.png... | --obstacle "
            "WITH.png LATER.png WITHOUT.png\n");
        return 2;
    }
    const Shot first(argv[1]), later(argv[2]);
    if (!first.px || !later.px) {
        std::fprintf(stderr, "screenshot_check: cannot read the screenshots\n");
        return 2;
    }
    for (const Shot* s : {&first, &later}) {
        const char* name = s == &first ? "first" : "later";
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s: not blank, luminance spread %.3f", name,
                      static_cast<double>(s->Spread()));
        Expect(s->Spread() > 0.08f, buf);
        // The sky under the level map's strip of cards, beside the trees.
        const Rgb sky = s->Mean(0.75f, 1.0f, 0.215f, 0.245f);
        Expect(Sky(sky), std::string(name) + ": " + Format("sky blue at the top", sky));
    }
    // The first frame is the intro's view of the runners; in the race the track lies ahead of them.
    const Rgb track = later.Mean(0.42f, 0.58f, 0.3f, 0.38f);
    Expect(Track(track), Format("later: track floor ahead of the runners", track));
    const float before = first.StartPlatformShare(), after = later.StartPlatformShare();
    char buf[128];
    std::snprintf(buf, sizeof buf,
                  "the start platform fills %.1f %% of the bottom at first and %.1f %% later", 100.0 * before,
                  100.0 * after);
    Expect(before > 0.1f && after < before * 0.25f, std::string("the player ran forward: ") + buf);
    if (argc == 4) {
        const Shot panel(argv[3]);
        if (!panel.px || panel.w != first.w || panel.h != first.h) {
            std::fprintf(stderr,
                         "screenshot_check: cannot read the panel screenshot at the first one's size\n");
            return 2;
        }
        const Rgb window = panel.Mean(0.22f, 0.4f, 0.215f, 0.245f);
        Expect(
            Sky(first.Mean(0.22f, 0.4f, 0.215f, 0.245f)) && std::max({window.r, window.g, window.b}) < 0.4f,
            Format("panel: its dark window over the sky at the top left", window));
        const Rgb sky = panel.Mean(0.75f, 1.0f, 0.215f, 0.245f);
        Expect(Sky(sky), Format("panel: sky beside it", sky));
        const float share = panel.StartPlatformShare();
        std::snprintf(buf, sizeof buf, "panel: the same first frame below it, start platform %.1f %%",
                      100.0 * share);
        Expect(std::abs(share - before) < 0.02f, buf);
    }
    return failures == 0 ? 0 : 1;
}
