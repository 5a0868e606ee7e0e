// The arm reaches a goal it can reach exactly, straightens toward one it cannot, keeps its elbow's
// side, and by weight goes part of the way.
#include <gtest/gtest.h>

#include "platform/anim/TwoBoneIK.h"
#include "platform/core/Engine.h"

using namespace holdrun;

namespace {

struct Arm {
    Transform *upper, *lower, *end;
};

// A shoulder at the origin, an upper arm of 0.26 and a forearm of 0.24 hanging down, the elbow a
// little bent forward.
Arm MakeArm(Engine& e) {
    GameObject* shoulder = e.CreateGameObject("upper");
    GameObject* elbow = e.CreateGameObject("lower", shoulder->transform());
    GameObject* wrist = e.CreateGameObject("end", elbow->transform());
    elbow->transform()->SetLocalPosition({0.0f, -0.26f, 0.0f});
    elbow->transform()->SetLocalRotation(Euler(-10.0f, 0.0f, 0.0f));
    wrist->transform()->SetLocalPosition({0.0f, -0.24f, 0.0f});
    return {shoulder->transform(), elbow->transform(), wrist->transform()};
}

TEST(TwoBoneIKTest, ReachesWhatItCanAndStretchesTowardWhatItCannot) {
    const struct {
        glm::vec3 goal;
        float weight;
        float expectedDistanceFromShoulder;  // negative: the end lies on the goal
    } kCases[] = {
        {{0.0f, 0.3f, 0.1f}, 1.0f, -1.0f},    // overhead, within reach
        {{0.3f, 0.1f, 0.2f}, 1.0f, -1.0f},    // to the side and ahead
        {{0.0f, -0.2f, 0.05f}, 1.0f, -1.0f},  // close in: the elbow folds
        {{0.0f, 2.0f, 0.0f}, 1.0f, 0.5f},     // out of reach: straight toward it
    };
    for (const auto& c : kCases) {
        Engine engine;
        Engine::BuildScope build;
        Arm arm = MakeArm(engine);
        SolveTwoBoneIK(*arm.upper, *arm.lower, *arm.end, {c.goal, {}, c.weight, 0.0f});
        const glm::vec3 end = arm.end->position();
        if (c.expectedDistanceFromShoulder < 0.0f) {
            EXPECT_LT(glm::length(end - c.goal), 1e-3f) << c.goal.x << "," << c.goal.y << "," << c.goal.z;
        } else {
            EXPECT_NEAR(glm::length(end), c.expectedDistanceFromShoulder, 2e-3f);
            EXPECT_GT(glm::dot(glm::normalize(end), glm::normalize(c.goal)), 0.999f);
        }
        // The bones keep their lengths.
        EXPECT_NEAR(glm::length(arm.lower->position() - arm.upper->position()), 0.26f, 1e-4f);
        EXPECT_NEAR(glm::length(arm.end->position() - arm.lower->position()), 0.24f, 1e-4f);
    }
}

TEST(TwoBoneIKTest, WeightsMoveItPartWayAndZeroLeavesThePose) {
    Engine engine;
    Engine::BuildScope build;
    Arm arm = MakeArm(engine);
    const glm::vec3 start = arm.end->position();
    const glm::vec3 goal{0.2f, 0.1f, 0.2f};
    SolveTwoBoneIK(*arm.upper, *arm.lower, *arm.end, {goal, Euler(0.0f, 0.0f, 180.0f), 0.0f, 0.0f});
    EXPECT_LT(glm::length(arm.end->position() - start), 1e-6f);
    SolveTwoBoneIK(*arm.upper, *arm.lower, *arm.end, {goal, {}, 0.5f, 0.0f});
    EXPECT_LT(glm::length(arm.end->position() - (start + 0.5f * (goal - start))), 1e-3f);
    const glm::quat turned = Euler(0.0f, 0.0f, 180.0f);
    SolveTwoBoneIK(*arm.upper, *arm.lower, *arm.end, {goal, turned, 1.0f, 1.0f});
    EXPECT_GT(std::fabs(glm::dot(arm.end->rotation(), turned)), 0.9999f);
}

}  // namespace
