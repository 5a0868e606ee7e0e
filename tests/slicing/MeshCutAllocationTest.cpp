// Counts heap allocations in this test program, to show a repeated cut makes none.
#include <gtest/gtest.h>

#include "../CountingNew.h"

#include "MeshFixtures.h"
#include "slicing/MeshCut.h"

namespace holdrun::slicing {
namespace {

TEST(MeshCutAllocation, SecondCutOfTheSameSizeAllocatesNothing) {
    const CutterMesh capsule = MeshFixtures::Capsule(48, 40);
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    const CutterPlane planes[] = {CutterPlane({0, 0.1f, 0}, {0.2f, 1, 0.1f}, {}, {}),
                                  CutterPlane({0, 0.1f, 0}, {0.2f, 1, 0.1f}, {}, {})};
    ASSERT_TRUE(cut.Cut(capsule, planes[0], pieces));
    const long before = testing::heapAllocations.load();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cut.Cut(capsule, planes[1], pieces));
    EXPECT_EQ(testing::heapAllocations.load() - before, 0);
    EXPECT_FALSE(pieces[0].Vertices.empty());
}

}  // namespace
}  // namespace holdrun::slicing
