/*
 * Paints the level cards' pictures and the map's icons texel by texel, without image files. Shapes
 * are signed distances, negative inside: min joins two shapes, max keeps their overlap, and max
 * with a negated distance cuts a hole. Cover turns a distance into an opacity and Over blends
 * paint by it, so whatever is painted later lies on top. Draw runs such a shader over a whole
 * texture, with y growing upwards from the bottom edge. Track and Boss draw a new texture on every
 * call, while the icons are made once and shared.
 */
#include "content/LevelMapPictures.h"

#include <cmath>
#include <functional>
#include <string>

#include "platform/data/Math.h"
#include "platform/data/Random.h"

namespace holdrun {
namespace {

constexpr float kPi = 3.14159265f;

// Eases from 0 at e0 to 1 at e1 and stays flat beyond them. The two edges must differ, or the
// division has a zero divisor.
float Smooth(float e0, float e1, float x) {
    const float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

// Coverage of a shape from its signed distance in texels: 1 inside, soft over one texel.
float Cover(float distance) {
    // A distance of 0 gives 0.5, so the outline runs through half-covered texels; -0.75 and below
    // is solid, 0.75 and above is empty.
    return 1.0f - Smooth(-0.75f, 0.75f, distance);
}

// The half size includes the rounded corners, so the radius must not exceed the smaller half. With
// half (20, 15) and radius 4, the point 20 to the right of the centre gives d = (4, -11), hence 4
// + 0 - 4 = 0, exactly on the edge.
float Box(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float radius = 0.0f) {
    const glm::vec2 d = glm::abs(p - centre) - half + radius;
    return glm::length(glm::max(d, glm::vec2(0.0f))) + std::min(std::max(d.x, d.y), 0.0f) - radius;
}

float Disc(glm::vec2 p, glm::vec2 centre, float r) {
    return glm::length(p - centre) - r;
}

// Distance to a bar with round ends, which reaches r beyond both a and b. Clamping h keeps the
// nearest point between the ends. The ends must differ, since equal ones would divide by zero.
float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
    return glm::length(pa - ba * h) - r;
}

void Over(glm::vec3& c, const glm::vec3& paint, float alpha) {
    c = glm::mix(c, paint, Clamp01(alpha));
}

using Shader = std::function<glm::vec4(glm::vec2)>;

// Calls the shader once per texel, at its centre, and finishes before returning. That is why the
// callers' lambdas may capture their locals by reference. Only icons turn mipmaps off.
std::shared_ptr<Texture2D> Draw(const std::string& name, int w, int h, const Shader& shade, bool icon) {
    auto t = std::make_shared<Texture2D>(w, h);
    t->name = name;
    t->repeat = false;
    if (icon) t->mipmaps = false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t->SetPixel(x, y, shade({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}));
    t->Apply();
    return t;
}

// The skies and seas of the tracks, a little apart from one another so neighbouring cards differ.
struct Palette {
    // The rows below are filled by position, so this order must match theirs.
    glm::vec3 skyTop, skyLow, sea, floor, edge;
};
constexpr Palette kPalettes[] = {
    {{0.42f, 0.70f, 0.98f},
     {0.86f, 0.93f, 1.0f},
     {0.36f, 0.74f, 0.86f},
     {0.98f, 0.80f, 0.66f},
     {0.90f, 0.38f, 0.36f}},
    {{0.55f, 0.80f, 0.55f},
     {0.90f, 0.97f, 0.86f},
     {0.40f, 0.78f, 0.70f},
     {0.96f, 0.88f, 0.62f},
     {0.36f, 0.62f, 0.30f}},
    {{0.98f, 0.62f, 0.45f},
     {1.0f, 0.90f, 0.72f},
     {0.36f, 0.58f, 0.86f},
     {0.95f, 0.78f, 0.70f},
     {0.76f, 0.30f, 0.50f}},
    {{0.55f, 0.45f, 0.86f},
     {0.90f, 0.82f, 1.0f},
     {0.40f, 0.52f, 0.90f},
     {0.88f, 0.86f, 0.98f},
     {0.50f, 0.36f, 0.80f}},
    {{0.30f, 0.62f, 0.80f},
     {0.80f, 0.95f, 0.96f},
     {0.20f, 0.62f, 0.72f},
     {0.86f, 0.96f, 0.98f},
     {0.24f, 0.50f, 0.70f}},
};

// One obstacle seen down the track: a saw, a hammer or a pair of blades.
void Obstacle(glm::vec3& c, glm::vec2 p, glm::vec2 at, float size, int kind) {
    const glm::vec3 steel{0.62f, 0.66f, 0.72f}, dark{0.30f, 0.32f, 0.38f}, red{0.88f, 0.26f, 0.28f};
    switch (kind) {
        case 0: {  // a circular saw standing across the track
            // The hub sits one radius above the base point, so the disc rests on the track.
            const glm::vec2 hub = at + glm::vec2(0.0f, size);
            float teeth = Disc(p, hub, size);
            const float angle = std::atan2(p.y - hub.y, p.x - hub.x);
            // The absolute sine has twelve humps per turn. Subtracting it pushes the outline out
            // by up to 0.12 of the size, which forms the teeth.
            teeth -= 0.12f * size * std::fabs(std::sin(angle * 6.0f));
            Over(c, steel, Cover(teeth));
            Over(c, dark, Cover(Disc(p, hub, size * 0.25f)));
            break;
        }
        case 1: {  // a hammer swinging over it
            Over(c, dark,
                 Cover(Segment(p, at + glm::vec2(0.0f, size * 2.2f), at + glm::vec2(size * 0.9f, size * 0.7f),
                               size * 0.12f)));
            // Painted after the handle so that the head hides the handle's lower end.
            Over(c, red,
                 Cover(Box(p, at + glm::vec2(size * 0.9f, size * 0.55f), glm::vec2(size * 0.55f, size * 0.4f),
                           size * 0.12f)));
            break;
        }
        // Takes kind 2 and also any other number. The hub is painted last and covers the blades'
        // inner ends.
        default: {  // two blades sweeping low
            for (float side : {-1.0f, 1.0f})
                Over(c, red,
                     Cover(Segment(p, at + glm::vec2(side * size * 0.2f, size * 0.35f),
                                   at + glm::vec2(side * size * 1.2f, size * 0.55f), size * 0.1f)));
            Over(c, dark, Cover(Disc(p, at + glm::vec2(0.0f, size * 0.4f), size * 0.2f)));
            break;
        }
    }
}

// The runner from behind: a cucumber with a darker back.
void Runner(glm::vec3& c, glm::vec2 p, glm::vec2 feet, float height, const glm::vec3& skin) {
    const float r = height * 0.2f;
    // The capsule's top lands exactly at the given height, while its bottom floats 0.4 r above the
    // feet. At height 34, r is 6.8 and the body spans about 2.7 to 34.
    const float body = Segment(p, feet + glm::vec2(0.0f, r * 1.4f), feet + glm::vec2(0.0f, height - r), r);
    // The same body grown by 1.2 texels goes down first, leaving a dark rim around the brighter
    // one.
    Over(c, skin * 0.55f, Cover(body - 1.2f));
    Over(c, skin, Cover(body));
    Over(c, glm::min(skin * 1.3f, glm::vec3(1.0f)),
         Cover(Disc(p, feet + glm::vec2(-r * 0.35f, height * 0.7f), r * 0.3f)));
}

}  // namespace

std::shared_ptr<Texture2D> LevelMapPictures::Track(int index) {
    constexpr int w = 176, h = 144;
    // Palettes repeat after five tracks: index 5 takes the first again, though its own seed still
    // gives it another bend and other obstacles.
    const Palette& pal = kPalettes[static_cast<size_t>(std::abs(index)) % std::size(kPalettes)];
    // Seeding from the index makes a track's picture come out the same on every call. The draws
    // below must keep their order, since moving one changes every value drawn after it.
    RandomStream draw(static_cast<uint32_t>(index) * 7919u + 17u);
    const float phase = draw.Range(0.0f, 2.0f * kPi);
    const float bend = draw.Range(0.10f, 0.22f);
    const int kinds[3] = {draw.Range(0, 3), draw.Range(0, 3), draw.Range(0, 3)};
    const float horizon = h * 0.62f;
    // The track's centre and half width at a height above the bottom edge, narrowing into the distance.
    auto centre = [&](float y) {
        // Depth runs from 0 at the bottom edge to 1 at the horizon. The sway is multiplied by it,
        // so the track always starts at mid-width, 88, and swings further out with distance.
        const float depth = Clamp01(y / horizon);
        return w * (0.5f + bend * std::sin(phase + depth * 4.0f) * depth);
    };
    // About 73.9 texels at the bottom edge, shrinking to a tenth of that, 7.4, at the horizon.
    auto halfWidth = [&](float y) { return w * 0.42f * (1.0f - 0.9f * Clamp01(y / horizon)); };
    const Shader shade = [&](glm::vec2 p) {
        glm::vec3 c;
        if (p.y > horizon) {
            c = glm::mix(pal.skyLow, pal.skyTop, Smooth(horizon, static_cast<float>(h), p.y));
            // Two soft clouds.
            const float cloud =
                std::min(Disc(p, {w * 0.25f, h * 0.86f}, 9.0f), Disc(p, {w * 0.34f, h * 0.84f}, 12.0f));
            Over(c, glm::vec3(1.0f), 0.85f * Cover(cloud));
        } else {
            c = glm::mix(pal.sea * 0.8f, pal.sea, p.y / horizon);
            // Ripples.
            Over(c, glm::vec3(1.0f), 0.15f * Smooth(0.7f, 1.0f, std::sin(p.x * 0.3f + p.y * 0.9f)));
        }
        const float y = p.y;
        if (y <= horizon) {
            // Horizontal distance past the track's side, negative on the track. The rim is painted
            // first, 5 texels wide at the bottom and 2 at the horizon, and the floor then covers
            // all but that strip.
            const float dx = std::fabs(p.x - centre(y)) - halfWidth(y);
            Over(c, pal.edge, Cover(dx - 2.0f - 3.0f * (1.0f - y / horizon)));
            // Tiles: rows close together in the distance.
            const float depth = y / horizon;
            const float row = std::sin(std::pow(1.0f - depth, 2.2f) * 60.0f);
            Over(c, pal.floor * (0.95f + 0.05f * row), Cover(dx));
            for (int i = 0; i < 3; ++i) {
                // Obstacles stand at 0.28, 0.5 and 0.72 of the way to the horizon, on the left,
                // right and left. Their sizes shrink to about 11.1, 8.8 and 6.4. Even the farthest
                // hammer, 2.2 sizes tall, ends below the horizon, so the surrounding test cuts
                // none of them off.
                const float oy = horizon * (0.28f + 0.22f * static_cast<float>(i));
                const float size = 14.0f * (1.0f - 0.75f * oy / horizon);
                Obstacle(c, p, {centre(oy) + (i % 2 == 0 ? -0.3f : 0.3f) * halfWidth(oy), oy}, size,
                         kinds[i]);
            }
        }
        // Painted last, so the runner stands in front of the track and everything on it.
        Runner(c, p, {centre(6.0f), 6.0f}, 34.0f, {0.36f, 0.72f, 0.25f});
        return glm::vec4(c, 1.0f);
    };
    return Draw("Level picture " + std::to_string(index), w, h, shade, false);
}

std::shared_ptr<Texture2D> LevelMapPictures::Boss(std::string_view name) {
    constexpr int w = 176, h = 144;
    // Any name containing this word, in lower case, gets the gears; every other name gets the same
    // plain boss.
    const bool grinder = name.find("grinder") != std::string_view::npos;
    const Shader shade = [&](glm::vec2 p) {
        const glm::vec2 mid{w * 0.5f, h * 0.45f};
        glm::vec3 c = glm::mix(glm::vec3(0.98f, 0.45f, 0.30f), glm::vec3(0.36f, 0.08f, 0.20f),
                               Smooth(0.0f, 110.0f, glm::length(p - mid)));
        // Rays from behind the boss.
        const float angle = std::atan2(p.y - mid.y, p.x - mid.x);
        // Nine rays. The multiplier has to be a whole number, because the angle jumps from pi to
        // -pi on the left and a fraction would show a seam there.
        Over(c, glm::vec3(1.0f, 0.75f, 0.4f), 0.18f * Smooth(0.6f, 0.9f, std::sin(angle * 9.0f)));
        if (grinder)
            for (float side : {-1.0f, 1.0f}) {
                // The gears reach at most 34 from hubs 52 off the middle, which keeps them within
                // the picture's width. Their inner parts fall behind the body, painted afterwards.
                const glm::vec2 hub{mid.x + side * 52.0f, 40.0f};
                const float a = std::atan2(p.y - hub.y, p.x - hub.x);
                const float gear = Disc(p, hub, 30.0f) - 4.0f * Smooth(0.0f, 0.3f, std::sin(a * 10.0f));
                Over(c, glm::vec3(0.55f, 0.58f, 0.64f), Cover(gear));
                Over(c, glm::vec3(0.25f, 0.26f, 0.30f), Cover(Disc(p, hub, 8.0f)));
            }
        // The boss: a big dark-green cucumber with angry eyes and a frown.
        const glm::vec3 skin{0.18f, 0.46f, 0.20f};
        // The capsule spans y from -12 to 134, so its lower end runs off the bottom and the boss
        // seems to rise from below the frame.
        const float body = Segment(p, {mid.x, 18.0f}, {mid.x, 104.0f}, 30.0f);
        Over(c, skin * 0.6f, Cover(body - 2.0f));
        Over(c, skin, Cover(body));
        for (float side : {-1.0f, 1.0f}) {
            const glm::vec2 eye{mid.x + side * 12.0f, 96.0f};
            Over(c, glm::vec3(1.0f), Cover(Disc(p, eye, 7.0f)));
            // The shift is against the side's sign, so both pupils move towards the middle.
            Over(c, glm::vec3(0.05f), Cover(Disc(p, eye + glm::vec2(-side * 1.5f, -1.0f), 3.2f)));
            // Brows slanting down to the middle.
            Over(c, glm::vec3(0.05f),
                 Cover(Segment(p, eye + glm::vec2(side * 9.0f, 11.0f), eye + glm::vec2(-side * 6.0f, 6.0f),
                               2.0f)));
        }
        // The absolute value turns the disc into a ring 3.6 thick. The max below keeps only what
        // lies above y = 72, the top arc of the circle, which reads as a frown.
        const float mouth = std::fabs(Disc(p, {mid.x, 66.0f}, 12.0f)) - 1.8f;
        Over(c, glm::vec3(0.05f), Cover(std::max(mouth, 72.0f - p.y)));
        return glm::vec4(c, 1.0f);
    };
    return Draw("Boss picture " + std::string(name), w, h, shade, false);
}

const std::shared_ptr<Texture2D>& LevelMapPictures::Lock() {
    // The static is drawn on the first call and kept for the rest of the program, so the returned
    // reference stays valid. The icon is plain white with its shape in alpha, which leaves the
    // colour to the Image that shows it.
    static const std::shared_ptr<Texture2D> tex = Draw(
        "Lock", 64, 64,
        [](glm::vec2 p) {
            const float body = Box(p, {32.0f, 22.0f}, {20.0f, 15.0f}, 4.0f);
            // The upper half of a ring of radius 12, cut off at y = 38. The legs stand at x = 20
            // and 44, right under the ring's ends, and join it to the body, whose top is at 37.
            const float shackle = std::max(std::fabs(Disc(p, {32.0f, 38.0f}, 12.0f)) - 3.5f, 38.0f - p.y);
            const float legs =
                std::min(Box(p, {20.0f, 37.0f}, {3.5f, 2.0f}), Box(p, {44.0f, 37.0f}, {3.5f, 2.0f}));
            const float keyhole =
                std::min(Disc(p, {32.0f, 25.0f}, 4.0f), Box(p, {32.0f, 17.0f}, {1.8f, 6.0f}));
            // The negated keyhole cuts its shape out: at its centre the distance is -4, which
            // becomes 4 and so fully transparent.
            const float shape = std::max(std::min({body, shackle, legs}), -keyhole);
            return glm::vec4(1.0f, 1.0f, 1.0f, Cover(shape));
        },
        true);
    return tex;
}

const std::shared_ptr<Texture2D>& LevelMapPictures::Crown() {
    static const std::shared_ptr<Texture2D> tex = Draw(
        "Crown", 64, 64,
        [](glm::vec2 p) {
            const float base = Box(p, {32.0f, 18.0f}, {22.0f, 6.0f}, 2.0f);
            // Three points rising from the band.
            float points = 1e9f;
            for (float x : {14.0f, 32.0f, 50.0f}) {
                // The middle point rises to 52 and the outer two to 46. The exact comparison works
                // because x comes straight from the list above.
                const float top = x == 32.0f ? 52.0f : 46.0f;
                points = std::min(points, Segment(p, {x, 20.0f}, {x, top - 4.0f}, 4.0f));
                points = std::min(points, Disc(p, {x, top}, 4.5f));
            }
            // Two slanted bars run from the band's ends up to the middle point and fill the gaps
            // between the three points.
            const float sides = std::min(Segment(p, {12.0f, 22.0f}, {32.0f, 34.0f}, 4.0f),
                                         Segment(p, {52.0f, 22.0f}, {32.0f, 34.0f}, 4.0f));
            return glm::vec4(1.0f, 1.0f, 1.0f, Cover(std::min({base, points, sides})));
        },
        true);
    return tex;
}

const std::shared_ptr<Texture2D>& LevelMapPictures::Check() {
    static const std::shared_ptr<Texture2D> tex = Draw(
        "Check", 64, 64,
        [](glm::vec2 p) {
            // Both strokes share the point (27, 20), and their round ends close the corner without
            // a notch.
            const float tick = std::min(Segment(p, {14.0f, 34.0f}, {27.0f, 20.0f}, 5.0f),
                                        Segment(p, {27.0f, 20.0f}, {51.0f, 46.0f}, 5.0f));
            return glm::vec4(1.0f, 1.0f, 1.0f, Cover(tick));
        },
        true);
    return tex;
}

const std::shared_ptr<Texture2D>& LevelMapPictures::Video() {
    static const std::shared_ptr<Texture2D> tex = Draw(
        "Video", 64, 64,
        [](glm::vec2 p) {
            // A rounded triangle pointing right.
            const glm::vec2 q = p - glm::vec2(34.0f, 32.0f);
            // The absolute value of q.y folds the two slanted sides into one. With the 2 texels
            // added below, the left side lies at x = 18 and the tip at x = 54.
            const float edge = std::max({-q.x - 14.0f, q.x * 0.5f + std::fabs(q.y) * 0.866f - 8.0f});
            return glm::vec4(1.0f, 1.0f, 1.0f, Cover(edge - 2.0f));
        },
        true);
    return tex;
}

}  // namespace holdrun
