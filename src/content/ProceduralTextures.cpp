/*
 * Computes each texture texel by texel from formulas over its coordinates and keeps it in a
 * function-local static, so the first call does the drawing and later calls return the same
 * object. The steps are alike throughout: Make allocates, sampling flags are set where needed,
 * SetPixel fills the picture and Apply ends it. Soft edges come from Smooth, which turns a
 * distance into a gradual step of alpha or brightness. Since the objects are shared, a change made
 * to one reaches all its users.
 */
#include "content/ProceduralTextures.h"

#include <cmath>

#include "platform/data/Math.h"

namespace holdrun {
namespace {

// Rises from 0 at e0 to 1 at e1, flat at both ends: a quarter of the way gives 0.0625 * 2.5 =
// 0.156. The two edges must differ, as their distance is a divisor. For a falling edge the callers
// take 1 minus the result.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

std::shared_ptr<Texture2D> Make(const char* name, int w, int h) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->name = name;
    return t;
}

}  // namespace

const std::shared_ptr<Texture2D>& ProceduralTextures::TrackFloor() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int n = 256;
        auto t = Make("Track floor", n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / n, v = (static_cast<float>(y) + 0.5f) / n;
                // Tiles four across and four along, with soft grout.
                const float gu = std::fabs(std::fmod(u * 4.0f, 1.0f) - 0.5f),
                            gv = std::fabs(std::fmod(v * 4.0f, 1.0f) - 0.5f);
                // gu and gv are 0 at a tile's centre and 0.5 at its edge, so `grout` is 1 on the
                // tile and falls to 0 in the joint. A joint in a darker tile thus gets 0.94 * 0.88
                // = 0.83.
                const float grout = 1.0f - Smooth(0.455f, 0.49f, std::max(gu, gv));
                const int tile = static_cast<int>(u * 4.0f) + static_cast<int>(v * 4.0f);
                float l = (tile % 2 == 0 ? 1.0f : 0.94f) * (0.88f + 0.12f * grout);
                // Light lines a third of the way in from each edge: the lanes.
                const float lane = std::min(std::fabs(u - 1.0f / 3.0f), std::fabs(u - 2.0f / 3.0f));
                // The target lies above 1 so that the line reaches full white before its very
                // centre; the min below cuts the excess.
                l = Lerp(l, 1.08f, 1.0f - Smooth(0.004f, 0.012f, lane));
                t->SetPixel(x, y, glm::vec4(glm::vec3(std::min(l, 1.0f)), 1.0f));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

const std::shared_ptr<Texture2D>& ProceduralTextures::Checker() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int n = 64;
        auto t = Make("Checker", n, n);
        // Without filtering the squares keep hard edges when enlarged.
        t->linearFilter = false;
        t->mipmaps = false;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Squares of 16 texels, four to a side; the even count lets the pattern repeat
                // without a break. x = 20, y = 5 gives 1 + 0, which is odd, so dark.
                const bool white = ((x / 16) + (y / 16)) % 2 == 0;
                t->SetPixel(
                    x, y, white ? glm::vec4(0.97f, 0.97f, 0.97f, 1.0f) : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

const std::shared_ptr<Texture2D>& ProceduralTextures::RoundedRect() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int n = 64;
        const float r = kRoundedBorder - 2.0f;
        auto t = Make("Rounded rectangle", n, n);
        t->repeat = false;
        t->mipmaps = false;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Clamping to 23..41 finds the nearest point of an inner square, and the distance
                // to it draws straight sides and round corners with one formula. At the middle of
                // a side, px = 0.5 gives d = 22.5 and an alpha near 0.07. The limits would cross
                // if kRoundedBorder went above 33.
                const float cx = Clamp(px, r + 1.0f, n - r - 1.0f), cy = Clamp(py, r + 1.0f, n - r - 1.0f);
                const float d = std::hypot(px - cx, py - cy);
                t->SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, 1.0f - Smooth(r - 0.75f, r + 0.75f, d)));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

const std::shared_ptr<Texture2D>& ProceduralTextures::Gem() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int n = 64;
        auto t = Make("Gem", n, n);
        t->repeat = false;
        t->mipmaps = false;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                const float v = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                // A diamond: a flat crown above a pointed pavilion.
                const float crown = v > 0.35f ? 1.0f - Smooth(0.62f, 0.66f, v) : 1.0f;
                // The two slopes meet at v = 0.35 with the same half width, 0.9; the lower one
                // shrinks to zero at v = -0.95, the tip. Changing one constant alone would leave a
                // step in the outline.
                const float halfWidth = v > 0.35f ? 0.9f - (v - 0.35f) * 0.9f : 0.9f * (v + 0.95f) / 1.3f;
                const float inside = (1.0f - Smooth(halfWidth - 0.04f, halfWidth, std::fabs(u))) * crown *
                                     Smooth(-0.97f, -0.93f, v);
                const float facet = v > 0.35f ? 0.95f : (std::fabs(u) < 0.3f ? 0.78f : 0.62f);
                const glm::vec3 c = glm::vec3(0.35f, 0.85f, 1.0f) * facet + glm::vec3(0.2f) * (1.0f - facet);
                t->SetPixel(x, y, glm::vec4(glm::min(c, glm::vec3(1.0f)), inside));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

const std::shared_ptr<Texture2D>& ProceduralTextures::Star() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int n = 96;
        auto t = Make("Star", n, n);
        t->repeat = false;
        t->mipmaps = false;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
                const float v = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
                // The radius of the outline swings between the points and the notches five times a turn.
                const float angle = std::atan2(u, v);
                // atan2(u, v) measures from straight up, so a point faces upward: angle 0 gives
                // phase 1 and edge 0.94, and 36 degrees on gives phase 0 and the notch at 0.42.
                // Adding 10 keeps fmod's input positive, as the angle term goes down to -2.5.
                const float phase =
                    std::fabs(std::fmod(angle * 5.0f / 6.2831853f + 10.0f, 1.0f) - 0.5f) * 2.0f;
                const float edge = 0.42f + 0.52f * phase * phase;
                const float r = std::sqrt(u * u + v * v);
                const float inside = 1.0f - Smooth(edge - 0.05f, edge, r);
                const float shade = 0.85f + 0.15f * (1.0f - r);
                t->SetPixel(x, y, glm::vec4(shade, shade, shade, inside));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

const std::shared_ptr<Texture2D>& ProceduralTextures::Footprint() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int w = 32, h = 64;
        auto t = Make("Footprint", w, h);
        t->repeat = false;
        t->mipmaps = false;
        auto blob = [](float u, float v, float cu, float cv, float ru, float rv) {
            // An ellipse, solid out to 0.8 of its radius and fading to nothing at the rim. Joining
            // the parts with max keeps overlaps from adding up.
            const float du = (u - cu) / ru, dv = (v - cv) / rv;
            return 1.0f - Smooth(0.8f, 1.0f, std::sqrt(du * du + dv * dv));
        };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float u = (static_cast<float>(x) + 0.5f) / w;
                const float v = (static_cast<float>(y) + 0.5f) / h;
                // Toes at the low rows (the front), the ball, the arch on the inner side, the heel.
                float a =
                    std::max(blob(u, v, 0.52f, 0.33f, 0.36f, 0.16f), blob(u, v, 0.5f, 0.8f, 0.3f, 0.15f));
                a = std::max(a, blob(u, v, 0.62f, 0.56f, 0.2f, 0.2f));
                // Each row holds centre u, centre v and radius as fractions of the picture. It is
                // twice as tall as wide, so even with the 0.8 the first toe measures 3.2 by 5.1
                // texels in radius.
                const float toes[5][3] = {{0.3f, 0.1f, 0.1f},
                                          {0.47f, 0.08f, 0.075f},
                                          {0.61f, 0.09f, 0.065f},
                                          {0.73f, 0.12f, 0.06f},
                                          {0.84f, 0.16f, 0.05f}};
                for (const auto& toe : toes)
                    a = std::max(a, blob(u, v, toe[0], toe[1], toe[2], toe[2] * 0.8f));
                // Darker than the colour it is tinted with: a print is the ground pressed down.
                t->SetPixel(x, y, glm::vec4(0.45f, 0.45f, 0.45f, a));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

const std::shared_ptr<Texture2D>& ProceduralTextures::Water() {
    static const std::shared_ptr<Texture2D> tex = [] {
        constexpr int n = 128;
        auto t = Make("Water", n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const float u = static_cast<float>(x) / n * 6.2831853f,
                            v = static_cast<float>(y) / n * 6.2831853f;
                // u and v cover one full turn and are multiplied by whole numbers only, so the
                // waves meet at opposite edges and the picture tiles without a seam. w stays
                // within 0..1, which keeps the brightness between 0.9 and 1.
                const float w = 0.5f + 0.25f * std::sin(u * 3.0f + std::sin(v * 2.0f) * 1.5f) +
                                0.25f * std::sin(v * 4.0f + std::cos(u * 2.0f));
                const float l = 0.9f + 0.1f * w;
                t->SetPixel(x, y, glm::vec4(l, l, l, 1.0f));
            }
        t->Apply();
        return t;
    }();
    return tex;
}

}  // namespace holdrun
