/*
 * Exercises the parts a cut is built from on literal inputs small enough to work out by hand. The
 * plane sorts points into left and right, a mesh side collects triangles and moves them into a
 * mesh, and the welder joins points that nearly meet. Each test builds its own objects, so the
 * tests can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "slicing/CutPointWelder.h"
#include "slicing/CutterMesh.h"
#include "slicing/CutterMeshSide.h"
#include "slicing/CutterObject.h"
#include "slicing/CutterPlane.h"

namespace holdrun::slicing {
namespace {

TEST(CutterPlane, SideOfAPoint) {
    // The normal's length of 2 must be scaled away. The first two cases lie 0.5 above and below
    // the plane.
    const CutterPlane plane({1, 2, 3}, {0, 2, 0}, {}, {});
    EXPECT_EQ(plane.Normal(), glm::vec3(0, 1, 0));
    struct Case {
        glm::vec3 point;
        bool left;
    };
    const Case cases[] = {
        {{1, 2.5f, 3}, true},
        {{1, 1.5f, 3}, false},
        {{9, 2, -4}, false},  // on the plane: right
        {{1, 2, 3}, true},    // the plane's own point: left
    };
    for (const Case& c : cases) EXPECT_EQ(plane.GetSide(c.point), c.left) << c.point.x << " " << c.point.y;
}

// The guard lies between 9e-6, which gives a zero normal, and 2e-5, which is still usable. A NaN
// component must also leave the plane unusable.
TEST(CutterPlane, NormalShorterThanTheGuardBecomesZero) {
    EXPECT_EQ(CutterPlane({0, 0, 0}, {0, 9e-6f, 0}, {}, {}).Normal(), glm::vec3(0.0f));
    EXPECT_FALSE(CutterPlane({0, 0, 0}, {0, 9e-6f, 0}, {}, {}).IsUsable());
    EXPECT_FALSE(CutterPlane({0, 0, 0}, {std::nanf(""), 1, 0}, {}, {}).IsUsable());
    EXPECT_TRUE(CutterPlane({0, 0, 0}, {0, 2e-5f, 0}, {}, {}).IsUsable());
    // The world normal is the caller's and is kept as given.
    EXPECT_EQ(CutterPlane({}, {0, 1, 0}, {}, {0, 3, 0}).WorldNormal(), glm::vec3(0, 3, 0));
}

TEST(CutterPlane, RaycastDistance) {
    const CutterPlane plane({0, 2, 0}, {0, 1, 0}, {}, {});
    float distance = -1.0f;
    // The ray climbs 1/sqrt(2) per unit of length, so the height of 2 is reached after 2 *
    // sqrt(2).
    EXPECT_TRUE(plane.Raycast({0, 0, 0}, glm::normalize(glm::vec3(1, 1, 0)), distance));
    EXPECT_NEAR(distance, 2.0f * std::sqrt(2.0f), 1e-5f);
    EXPECT_TRUE(plane.Raycast({0, 5, 0}, {0, 1, 0}, distance));
    EXPECT_NEAR(distance, 3.0f, 1e-6f);  // behind the origin: still unsigned
    // A parallel ray misses. The variable still held 3 from the call before, so the 0 proves a
    // miss overwrites it.
    EXPECT_FALSE(plane.Raycast({0, 0, 0}, {1, 0, 0}, distance));
    EXPECT_EQ(distance, 0.0f);
}

TEST(CutterMeshSide, NewTriangleFacesItsFaceNormal) {
    CutterMesh source;
    CutterMeshSide side;
    side.SetTargetMesh(&source);
    side.AddSubMesh();
    const std::array<glm::vec3, 3> points = {glm::vec3(0, 0, 0), glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)};
    const std::array<glm::vec3, 3> zero{};
    const std::array<glm::vec2, 3> uvs{};
    const std::array<BoneWeight, 3> weights{};
    struct Case {
        glm::vec3 faceNormal;
        bool reversed;
    };
    // The points' own cross product is (0, 0, 1), so the four dot products are 1, -1, 0 and NaN.
    // Only the negative one may swap the first and last corner.
    const Case cases[] = {
        {{0, 0, 1}, false}, {{0, 0, -1}, true}, {{1, 0, 0}, false}, {{std::nanf(""), 0, 0}, false}};
    for (const Case& c : cases) {
        side.ClearAll();
        side.AddSubMesh();
        side.AddTriangle(points, zero, uvs, weights, c.faceNormal, 0);
        ASSERT_EQ(side.VertexCount(), 3u);
        EXPECT_EQ(side.Vertices[0], points[c.reversed ? 2 : 0]);
        EXPECT_EQ(side.Vertices[2], points[c.reversed ? 0 : 2]);
        EXPECT_EQ(side.IndexCount(0), 3u);
        EXPECT_EQ(side.SubIndices[0][2], 2);
        EXPECT_EQ(side.Triangles[2], 2);
        EXPECT_TRUE(side.BoneWeights.empty());  // the source has none
    }
    // A triangle of the source with an index it does not have is not copied.
    side.AddTriangle(0, 1, 2, 0);
    EXPECT_EQ(side.VertexCount(), 3u);
    CutterMesh piece;
    side.MoveInto(piece);
    EXPECT_EQ(piece.Vertices.size(), 3u);
    EXPECT_EQ(piece.GetIndices(0), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(piece.Triangles, (std::vector<int>{0, 1, 2}));
}

TEST(CutterMesh, SnapshotReusesBuffersAndGuardsIndices) {
    std::vector<glm::vec3> vertices(4, glm::vec3(1.0f));
    std::vector<BoneWeight> weights(4);
    const std::vector<std::vector<int>> lists = {{0, 1, 2}, {1, 2, 3}};
    CutterMesh mesh;
    mesh.Snapshot(vertices, vertices, std::vector<glm::vec2>(4), weights, lists);
    EXPECT_EQ(mesh.SubMeshCount(), 2);
    EXPECT_TRUE(mesh.HasBoneWeight());
    EXPECT_EQ(mesh.GetIndices(1), lists[1]);
    EXPECT_TRUE(mesh.GetIndices(2).empty());
    EXPECT_TRUE(mesh.GetIndices(-1).empty());
    // The same address after a second snapshot of equal size shows the storage was kept; the
    // weights must still go when none are passed.
    const glm::vec3* buffer = mesh.Vertices.data();
    mesh.Snapshot(vertices, vertices, std::vector<glm::vec2>(4), {}, lists);
    EXPECT_EQ(mesh.Vertices.data(), buffer);
    EXPECT_FALSE(mesh.HasBoneWeight());
}

TEST(CutterObject, BindposeSurvivesAZeroScale) {
    const glm::mat4 bone = glm::mat4(1.0f);
    const glm::mat4 mesh = glm::mat4(2.0f);
    // Each column of the 2.0 diagonal is divided by its scale: 2 / 2 = 1 and 2 / 4 = 0.5.
    const glm::mat4 scaled = CutterObject::BindposeFor(bone, mesh, {2, 0, 4});
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) ASSERT_TRUE(std::isfinite(scaled[c][r]));
    }
    EXPECT_FLOAT_EQ(scaled[0][0], 1.0f);
    EXPECT_FLOAT_EQ(scaled[1][1], 2.0f);  // the zero axis is left unscaled
    EXPECT_FLOAT_EQ(scaled[2][2], 0.5f);
}

TEST(CutPointWelder, JoinsPointsThatMeetAndNothingElse) {
    // Squaring this overflows a float, yet the two equal points must still join.
    const float big = 3e38f;
    const std::vector<glm::vec3> points = {
        {0, 0, 0},
        {5e-6f, 0, 0},
        {0.5f, 0.5f, 0.5f},
        {0.5f, 0.5f, 0.5f + 2e-5f},
        {1e-3f, 0, 0},
        {0.999995e-3f, 0, 0},  // across a grid cell border
        {std::nanf(""), 0, 0},
        {big, big, big},
        {big, big, big},
        {-0.0f, 0, 0},
    };
    CutPointWelder welder;
    welder.Weld(points);
    // Each entry is the index of the first point in its group. Points 5e-6 apart join, those 2e-5
    // apart do not, and the NaN point keeps its own index, 6.
    const std::vector<int> expected = {0, 0, 2, 3, 4, 4, 6, 7, 7, 0};
    EXPECT_EQ(std::vector<int>(welder.Nodes().begin(), welder.Nodes().end()), expected);
}

}  // namespace
}  // namespace holdrun::slicing
