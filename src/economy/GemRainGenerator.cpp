/*
 * Waits a random interval, drops a few randomly turned copies of a template around its own
 * position, and repeats until its time budget is spent. Awake measures the radius, and the first
 * OnEnable starts Rain(), which alternates between DrawInterval() and SpawnGems(). Intervals,
 * counts, places and rotations all come from the shared stream GameSeeds::effects, so changing the
 * number of draws here shifts what later users of that stream get.
 */
#include "economy/GemRainGenerator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/data/Math.h"
#include "play/GameSeeds.h"

namespace holdrun {
namespace {

// Rain shorter than a frame would spawn every gem of the rain in one frame.
constexpr float kShortestInterval = 1.0f / 60.0f;

// Draws points in the enclosing cube and keeps the first one inside the sphere, about a 52% chance
// per try. Sixteen misses give the zero vector, so callers must handle that before normalizing.
glm::vec3 InsideUnitSphere(RandomStream& random) {
    for (int attempt = 0; attempt < 16; ++attempt) {
        const glm::vec3 p(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec3(0.0f);
}

}  // namespace

void GemRainGenerator::DescribeFields(FieldVisitor& v) {
    v.Reference("gemTemplate", gemTemplate);
    v.Reference("maxDeviationTr", maxDeviationTr);
    v.Setting("minInterSpawnTime", minInterSpawnTime);
    v.Setting("maxInterSpawnTime", maxInterSpawnTime);
    v.Setting("spawnTime", spawnTime);
    v.Setting("minGemCount", minGemCount);
    v.Setting("maxGemCount", maxGemCount);
    v.Setting("gemSize", gemSize);
    v.State("maxDeviationF", maxDeviationF);
    v.State("thisInterSpawnTime", thisInterSpawnTime);
    v.State("spawnedCount", spawnedCount);
    v.State("rainStartedB", rainStartedB);
}

void GemRainGenerator::Awake() {
    if (const Transform* edge = maxDeviationTr.Get())
        maxDeviationF = glm::distance(edge->position(), transform()->position());
}

void GemRainGenerator::OnEnable() {
    if (rainStartedB) return;
    rainStartedB = true;
    StartRoutine(Rain());
}

Routine GemRainGenerator::Rain() {
    thisInterSpawnTime = DrawInterval();
    // Charged before the loop, so one burst falls even with no time left. With spawnTime 0.4 and
    // intervals of 0.15, bursts fall with 0.25 and 0.10 remaining, then -0.05 ends the rain.
    spawnTime -= thisInterSpawnTime;
    while (true) {
        co_await WaitForSeconds(thisInterSpawnTime);
        SpawnGems();
        thisInterSpawnTime = DrawInterval();
        spawnTime -= thisInterSpawnTime;
        if (!(spawnTime >= 0.0f)) co_return;
    }
}

float GemRainGenerator::DrawInterval() {
    const float lo = std::max(minInterSpawnTime, kShortestInterval);
    const float hi = std::max(maxInterSpawnTime, lo);
    return GameSeeds::effects.Range(lo, hi);
}

void GemRainGenerator::SpawnGems() {
    const GameObject* tpl = gemTemplate.Get();
    if (!tpl) return;
    RandomStream& random = GameSeeds::effects;
    // Bounds 1 and 4 give 1 to 3 gems; equal or reversed bounds give exactly minGemCount.
    const int count = maxGemCount > minGemCount ? random.Range(minGemCount, maxGemCount) : minGemCount;
    const glm::vec3 origin = transform()->position();
    for (int i = 0; i < count; ++i) {
        glm::vec3 d = InsideUnitSphere(random);
        d.y = 0.0f;
        const float length = glm::length(d);
        d = length > 1e-4f ? d / length : glm::vec3(0.0f);
        // The distance is drawn evenly along the radius, not over the area, so gems lie denser
        // near the middle.
        const glm::vec3 position = origin + d * random.Range(0.0f, maxDeviationF);
        glm::vec3 look = InsideUnitSphere(random);
        if (glm::dot(look, look) < 1e-8f) look = glm::vec3(0.0f, 0.0f, 1.0f);
        GameObject* gem = Engine::Get().Instantiate(*tpl, position, LookRotation(glm::normalize(look)));
        gem->transform()->SetLocalScale(glm::vec3(gemSize));
        ++spawnedCount;
    }
}

}  // namespace holdrun
