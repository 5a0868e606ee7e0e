// Counts heap allocations in this test program, to show a repeated cut makes none.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "MeshFixtures.h"
#include "slicing/MeshCut.h"

namespace {
std::atomic<long> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace holdrun::slicing {
namespace {

TEST(MeshCutAllocation, SecondCutOfTheSameSizeAllocatesNothing) {
    const CutterMesh capsule = MeshFixtures::Capsule(48, 40);
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    const CutterPlane planes[] = {CutterPlane({0, 0.1f, 0}, {0.2f, 1, 0.1f}, {}, {}),
                                  CutterPlane({0, 0.1f, 0}, {0.2f, 1, 0.1f}, {}, {})};
    ASSERT_TRUE(cut.Cut(capsule, planes[0], pieces));
    const long before = gAllocations.load();
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cut.Cut(capsule, planes[1], pieces));
    EXPECT_EQ(gAllocations.load() - before, 0);
    EXPECT_FALSE(pieces[0].Vertices.empty());
}

}  // namespace
}  // namespace holdrun::slicing
