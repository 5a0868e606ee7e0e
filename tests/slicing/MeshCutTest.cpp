/*
 * Cuts whole meshes with a plane and checks the two pieces by their geometry: each must be a
 * closed surface, wound outward, and together they must fill the source's volume. Helpers weld
 * corners by position, sum signed volumes and trace new bone weights back to source edges. A plain
 * second implementation of the side split gives the expected vertex order. In the pieces, index 0
 * is the left side, the one the normal points to, and the cap is the last submesh. The closing
 * tests feed in unusable planes and damaged meshes, with the log captured in static storage that
 * the fixture resets.
 */
#include "slicing/MeshCut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "MeshFixtures.h"

namespace holdrun::slicing {
namespace {

// ---- checks on pieces ----

using PositionKey = std::array<uint32_t, 3>;

// Keys compare raw float bits, so only identical positions match. Integers also keep a strict
// order when a coordinate is NaN, which comparing the floats themselves would not, and the sets
// and maps below depend on that.
PositionKey KeyOf(glm::vec3 p) {
    p += glm::vec3(0.0f);  // -0 is +0
    PositionKey k;
    std::memcpy(k.data(), &p, sizeof k);
    return k;
}

// Welds corners by exact position and returns what is wrong with the surface, or "" when every edge of
// a non-degenerate triangle is used once in each direction.
std::string ClosedProblem(const CutterMesh& piece) {
    std::map<PositionKey, int> ids;
    auto id = [&](int vertex) {
        // The map's size is read before the insertion, so new positions are numbered 0, 1, 2 and
        // so on, while a known position keeps its first number.
        return ids.emplace(KeyOf(piece.Vertices[static_cast<size_t>(vertex)]), static_cast<int>(ids.size()))
            .first->second;
    };
    std::map<std::pair<int, int>, int> directed;
    for (int s = 0; s < piece.SubMeshCount(); ++s) {
        const std::vector<int>& list = piece.GetIndices(s);
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const int a = id(list[i]), b = id(list[i + 1]), c = id(list[i + 2]);
            // A triangle with two equal corners has no area, and its remaining two edges run
            // opposite ways along one line. Counting them would make a sound edge look used twice.
            // Cuts do produce such triangles, where one corner is alone on its side.
            if (a == b || b == c || a == c) continue;
            ++directed[{a, b}];
            ++directed[{b, c}];
            ++directed[{c, a}];
        }
    }
    // Neighbours sharing edge 4-7 must yield (4,7) once and (7,4) once. Two uses of (4,7) mean a
    // flipped or extra triangle, and a missing (7,4) means a hole.
    for (const auto& [edge, uses] : directed) {
        if (uses != 1) return "an edge is used " + std::to_string(uses) + " times the same way";
        const auto back = directed.find({edge.second, edge.first});
        if (back == directed.end()) return "an edge has no opposite";
    }
    return "";
}

// Adds the signed volumes of the tetrahedra between the origin and each triangle. For a closed
// surface the parts outside it cancel, wherever the origin is, and the sum is positive when
// triangles are wound outward. Doubles keep the rounding far below the tolerances used here.
double Volume(const CutterMesh& mesh) {
    double sum = 0.0;
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        const std::vector<int>& list = mesh.GetIndices(s);
        for (size_t i = 0; i + 2 < list.size(); i += 3) {
            const glm::dvec3 a(mesh.Vertices[static_cast<size_t>(list[i])]);
            const glm::dvec3 b(mesh.Vertices[static_cast<size_t>(list[i + 1])]);
            const glm::dvec3 c(mesh.Vertices[static_cast<size_t>(list[i + 2])]);
            sum += glm::dot(a, glm::cross(b, c)) / 6.0;
        }
    }
    return sum;
}

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

float WeightSum(const BoneWeight& w) {
    return w.weight0 + w.weight1 + w.weight2 + w.weight3;
}

std::set<int> BonesOf(const BoneWeight& w) {
    std::set<int> bones;
    for (int k = 0; k < 4; ++k) {
        // A slot with no weight still holds an index, often 0, which must not count as a binding
        // to bone 0.
        if (w.Weight(k) > 0.0f) bones.insert(w.BoneIndex(k));
    }
    return bones;
}

// Projects p onto the line and clamps to the segment, so points beyond an end are measured to that
// end. A segment of zero length is treated as its point a.
double DistanceToSegment(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::dvec3 ab = glm::dvec3(b) - glm::dvec3(a);
    const double len2 = glm::dot(ab, ab);
    const double t =
        len2 > 0.0 ? std::clamp(glm::dot(glm::dvec3(p) - glm::dvec3(a), ab) / len2, 0.0, 1.0) : 0.0;
    return glm::length(glm::dvec3(a) + t * ab - glm::dvec3(p));
}

// Every vertex the cut made has weights adding up to 1; those on a source edge are bound only to bones
// that edge's ends are bound to.
void ExpectNewWeightsFromEdges(const CutterMesh& source, const CutterMesh& piece, const std::string& label) {
    std::set<PositionKey> original;
    for (const glm::vec3& v : source.Vertices) original.insert(KeyOf(v));
    std::set<PositionKey> checked;
    for (size_t i = 0; i < piece.Vertices.size(); ++i) {
        const glm::vec3& p = piece.Vertices[i];
        // Source positions are passed over before anything is inserted, so checked holds new
        // positions only. Pieces repeat a position for each triangle corner, and the first
        // occurrence stands for all of them.
        if (original.count(KeyOf(p)) || !checked.insert(KeyOf(p)).second) continue;
        const BoneWeight& w = piece.BoneWeights[i];
        EXPECT_NEAR(WeightSum(w), 1.0f, 1e-5f) << label;
        bool onEdge = false;
        bool fromEnds = false;
        for (int s = 0; s < source.SubMeshCount() && !fromEnds; ++s) {
            const std::vector<int>& list = source.GetIndices(s);
            for (size_t t = 0; t + 2 < list.size() && !fromEnds; t += 3) {
                for (int e = 0; e < 3; ++e) {
                    const size_t a = static_cast<size_t>(list[t + static_cast<size_t>(e)]);
                    const size_t b = static_cast<size_t>(list[t + static_cast<size_t>((e + 1) % 3)]);
                    // Crossing points are rounded to float and rarely lie exactly on the edge,
                    // hence a small distance instead of equality.
                    if (DistanceToSegment(p, source.Vertices[a], source.Vertices[b]) > 1e-6) continue;
                    onEdge = true;
                    std::set<int> ends = BonesOf(source.BoneWeights[a]);
                    const std::set<int> other = BonesOf(source.BoneWeights[b]);
                    ends.insert(other.begin(), other.end());
                    const std::set<int> mine = BonesOf(w);
                    // One edge that explains the bones is enough. An edge that passes close by but
                    // has other bones does not end the search, because the right one may come
                    // later.
                    if (std::includes(ends.begin(), ends.end(), mine.begin(), mine.end())) fromEnds = true;
                }
            }
        }
        // A vertex on no edge is a cap centre; its weights only have to add up.
        if (onEdge) {
            EXPECT_TRUE(fromEnds) << label << ": vertex " << i << " is bound to a bone neither end has";
        }
    }
}

// One mesh and plane, with the number of separate closed loops the plane should draw on the
// surface.
struct PlaneCase {
    std::string label;
    CutterMesh mesh;
    CutterPlane plane;
    size_t outlines;
};

// Passes one position and normal for both pairs of constructor arguments, as if the mesh were not
// moved in the world.
CutterPlane Plane(glm::vec3 position, glm::vec3 normal) {
    return CutterPlane(position, normal, position, normal);
}

// Runs one cut and checks everything that must hold for a closed source. A failed ASSERT leaves
// only this function, so the caller's loop goes on to the next case.
void ExpectSoundCut(const PlaneCase& c) {
    SCOPED_TRACE(c.label);
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    ASSERT_TRUE(cut.Cut(c.mesh, c.plane, pieces));
    EXPECT_EQ(cut.Data().outlineCount, c.outlines);
    const double sourceVolume = Volume(c.mesh);
    // The volume is a divisor further down, and a source wound inward would make the later sign
    // checks meaningless.
    ASSERT_GT(sourceVolume, 0.0);
    for (const CutterMesh& piece : pieces) {
        // The extra submesh is the cap. It is expected even though the source's own submeshes keep
        // their numbers.
        EXPECT_EQ(piece.SubMeshCount(), c.mesh.SubMeshCount() + 1);
        EXPECT_EQ(piece.Triangles.size(), piece.Vertices.size());
        EXPECT_EQ(piece.Normals.size(), piece.Vertices.size());
        EXPECT_EQ(piece.UVs.size(), piece.Vertices.size());
        // Weights come one per vertex or not at all; a source without them must not gain any.
        EXPECT_EQ(piece.BoneWeights.size(), c.mesh.HasBoneWeight() ? piece.Vertices.size() : 0u);
        EXPECT_EQ(ClosedProblem(piece), "");
        EXPECT_GT(Volume(piece), 0.0);
        for (size_t i = 0; i < piece.Vertices.size(); ++i) {
            ASSERT_TRUE(Finite(piece.Vertices[i]) && Finite(piece.Normals[i])) << "vertex " << i;
            ASSERT_TRUE(std::isfinite(piece.UVs[i].x) && std::isfinite(piece.UVs[i].y)) << "uv " << i;
        }
        // Rim points and fan centres alike must lie in the plane, within float rounding for meshes
        // about one unit in size.
        const std::vector<int>& cap = piece.GetIndices(piece.SubMeshCount() - 1);
        EXPECT_FALSE(cap.empty());
        for (int v : cap) {
            EXPECT_NEAR(c.plane.SignedDistance(piece.Vertices[static_cast<size_t>(v)]), 0.0f, 2e-6f);
        }
        if (c.mesh.HasBoneWeight()) ExpectNewWeightsFromEdges(c.mesh, piece, c.label);
    }
    const double sum = Volume(pieces[0]) + Volume(pieces[1]);
    // Closed pieces could still overlap or leave a gap between them; the sum of their volumes
    // would show it.
    EXPECT_NEAR(sum / sourceVolume, 1.0, 1e-4);
}

// ---- the contract on closed fixtures ----

TEST(MeshCut, PiecesAreClosedAndKeepTheVolume) {
    const CutterMesh capsule = MeshFixtures::Capsule(24, 12);
    // A plane at this height passes through vertices instead of between them. Such points count as
    // right, so turning the normal round hands the ring to the other half; both directions are
    // tested.
    const float ring = MeshFixtures::CapsuleRingHeights(12)[5];
    const CutterMesh torus = MeshFixtures::Torus(32, 16);
    const CutterMesh u = MeshFixtures::UShape(2);
    // The last number is the loop count. The plane x = 0 meets the torus tube twice and gives 2,
    // while x = 0.55 meets one side of it and gives 1.
    const std::vector<PlaneCase> cases = {
        {"capsule horizontal", capsule, Plane({0, 0.03f, 0}, {0, 1, 0}), 1},
        {"capsule oblique", capsule, Plane({0.01f, 0.1f, 0}, {0.3f, 1, 0.2f}), 1},
        {"capsule through a vertex ring", capsule, Plane({0, ring, 0}, {0, 1, 0}), 1},
        {"capsule through a vertex ring, facing down", capsule, Plane({0, ring, 0}, {0, -1, 0}), 1},
        {"capsule along its axis, normal z", capsule, Plane({0, 0, 0}, {0, 0, 1}), 1},
        {"capsule along its axis, normal -x", capsule, Plane({0, 0, 0}, {-1, 0, 0}), 1},
        {"capsule, normal a hair off z", capsule, Plane({0, 0, 0.05f}, {1e-7f, 0, 1}), 1},
        {"torus through its hole", torus, Plane({0, 0, 0}, {1, 0, 0}), 2},
        {"torus through one side", torus, Plane({0.55f, 0, 0}, {1, 0, 0}), 1},
        {"torus flat, nested outlines", torus, Plane({0, 0.05f, 0}, {0, 1, 0}), 2},
        {"torus oblique, nested outlines", torus, Plane({0, 0.02f, 0}, {0.2f, 1, 0.1f}), 2},
        {"U through both arms", u, Plane({0, 2.3f, 0}, {0, 1, 0}), 2},
        {"U through its base", u, Plane({0, 0.3f, 0}, {0, 1, 0}), 1},
        {"U oblique through vertices", u, Plane({0.75f, 0.75f, 0}, {1, 1, 0}), 1},
        {"U lengthwise, normal z through vertices", u, Plane({0, 0, 0.5f}, {0, 0, 1}), 1},
    };
    for (const PlaneCase& c : cases) ExpectSoundCut(c);
}

// The required vertex order of the pieces, with each new triangle turned by its crossing point's normal,
// written out plainly; where vertex normals agree with the faces the cut must produce the same order.
struct ReferencePieces {
    // Element 0 is left and 1 is right. Vertices are not shared: each triangle corner appends its
    // own, and indices are kept per source submesh.
    std::vector<glm::vec3> vertices[2];
    std::vector<std::vector<int>> subIndices[2];
};

// Walks the triangles in source order. One wholly on a side is copied unchanged; one that
// straddles the plane gives two triangles to each side, with new corners where its edges cross.
ReferencePieces ReferenceSides(const CutterMesh& mesh, const CutterPlane& plane) {
    ReferencePieces out;
    auto add = [&](int side, int submesh, std::array<glm::vec3, 3> p, const glm::vec3& faceNormal) {
        // Swapping the first and last corner reverses the winding. A triangle without area has a
        // zero cross product and is left as it is.
        if (glm::dot(faceNormal, glm::cross(p[1] - p[0], p[2] - p[0])) < 0.0f) std::swap(p[0], p[2]);
        for (const glm::vec3& v : p) {
            out.subIndices[side][static_cast<size_t>(submesh)].push_back(
                static_cast<int>(out.vertices[side].size()));
            out.vertices[side].push_back(v);
        }
    };
    for (int s = 0; s < mesh.SubMeshCount(); ++s) {
        out.subIndices[0].emplace_back();
        out.subIndices[1].emplace_back();
        const std::vector<int>& list = mesh.GetIndices(s);
        for (size_t t = 0; t + 2 < list.size(); t += 3) {
            const int idx[3] = {list[t], list[t + 1], list[t + 2]};
            bool sides[3];
            for (int k = 0; k < 3; ++k) sides[k] = plane.GetSide(mesh.Vertices[static_cast<size_t>(idx[k])]);
            if (sides[0] == sides[1] && sides[1] == sides[2]) {
                const int side = sides[0] ? 0 : 1;
                for (int k = 0; k < 3; ++k) {
                    out.subIndices[side][static_cast<size_t>(s)].push_back(
                        static_cast<int>(out.vertices[side].size()));
                    out.vertices[side].push_back(mesh.Vertices[static_cast<size_t>(idx[k])]);
                }
                continue;
            }
            int slots[2][2];
            // A side with a single corner gets it in both slots. With corners 5, 6, 7 on left,
            // right, right, the left slots become 5, 5 and the right slots 6, 7, so pairing slot
            // by slot gives the crossed edges 5-6 and 5-7.
            int filled[2] = {0, 0};
            for (int k = 0; k < 3; ++k) {
                const int side = sides[k] ? 0 : 1;
                if (filled[side] == 0) slots[side][0] = idx[k];
                slots[side][1] = idx[k];
                ++filled[side];
            }
            glm::vec3 point[2];
            glm::vec3 normal[2];
            for (int k = 0; k < 2; ++k) {
                const size_t l = static_cast<size_t>(slots[0][k]);
                const size_t r = static_cast<size_t>(slots[1][k]);
                const float dl = plane.SignedDistance(mesh.Vertices[l]);
                const float dr = plane.SignedDistance(mesh.Vertices[r]);
                // Distances are signed, so the left one is positive and the right one negative.
                // With 0.3 and -0.1 the fraction is 0.3 / 0.4 = 0.75 of the way from left to
                // right.
                const float t = std::clamp(dl / (dl - dr), 0.0f, 1.0f);
                point[k] = mesh.Vertices[l] + t * (mesh.Vertices[r] - mesh.Vertices[l]);
                normal[k] = mesh.Normals[l] + t * (mesh.Normals[r] - mesh.Normals[l]);
            }
            // Where a side has one corner, c0 equals c1 and the second triangle has no area. It is
            // still added, so the vertex counts compared later include it.
            for (int side = 0; side < 2; ++side) {
                const glm::vec3 c0 = mesh.Vertices[static_cast<size_t>(slots[side][0])];
                const glm::vec3 c1 = mesh.Vertices[static_cast<size_t>(slots[side][1])];
                add(side, s, {c0, point[0], point[1]}, normal[0]);
                add(side, s, {c0, c1, point[1]}, normal[1]);
            }
        }
    }
    return out;
}

TEST(MeshCut, PiecesFollowTheSourceOrderAndWinding) {
    const CutterMesh capsule = MeshFixtures::Capsule(24, 12);
    for (const CutterPlane& plane : {Plane({0.01f, 0.1f, 0}, {0.3f, 1, 0.2f}),
                                     Plane({0, -0.62f, 0}, {0, -1, 0.5f}), Plane({0.02f, 0, 0}, {1, 0, 0})}) {
        MeshCut cut;
        std::array<CutterMesh, 2> pieces;
        ASSERT_TRUE(cut.Cut(capsule, plane, pieces));
        const ReferencePieces reference = ReferenceSides(capsule, plane);
        for (int side = 0; side < 2; ++side) {
            const CutterMesh& piece = pieces[static_cast<size_t>(side)];
            const std::vector<glm::vec3>& expected = reference.vertices[side];
            // Cap corners are not shared either, so the cap's index count is also its vertex
            // count. The reference has no cap, and cap vertices are expected after all the others.
            const size_t capVertices = piece.GetIndices(piece.SubMeshCount() - 1).size();
            ASSERT_EQ(piece.Vertices.size(), expected.size() + capVertices);
            for (size_t i = 0; i < expected.size(); ++i) {
                // Positions get a tolerance because two ways of interpolating may round
                // differently. The index lists below must match exactly.
                ASSERT_LT(glm::length(piece.Vertices[i] - expected[i]), 1e-5f)
                    << "side " << side << " vertex " << i;
            }
            for (int s = 0; s < capsule.SubMeshCount(); ++s) {
                EXPECT_EQ(piece.GetIndices(s), reference.subIndices[side][static_cast<size_t>(s)]);
            }
        }
    }
}

TEST(MeshCut, APieceCutAgainInPlaceStaysClosed) {
    const CutterMesh capsule = MeshFixtures::Capsule(24, 12);
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    ASSERT_TRUE(cut.Cut(capsule, Plane({0, 0.03f, 0}, {0, 1, 0}), pieces));
    // Measured now because the next cut reads pieces[0] and writes its results to the same array.
    const double kept = Volume(pieces[0]);
    // Every corner of a piece is its own vertex, so each edge is split twice and welded back into one.
    ASSERT_TRUE(cut.Cut(pieces[0], Plane({0.02f, 0.3f, 0}, {1, 0.2f, 0.1f}), pieces));
    EXPECT_EQ(cut.Data().outlineCount, 1u);
    for (const CutterMesh& piece : pieces) {
        // Each cut adds a cap of its own, and the first cap is cut like any other submesh, so
        // there are two more than in the capsule.
        EXPECT_EQ(piece.SubMeshCount(), capsule.SubMeshCount() + 2);
        EXPECT_EQ(ClosedProblem(piece), "");
        EXPECT_GT(Volume(piece), 0.0);
    }
    EXPECT_NEAR((Volume(pieces[0]) + Volume(pieces[1])) / kept, 1.0, 1e-4);
}

// ---- texture seams ----

TEST(MeshCut, OutlineClosesAcrossASeamThatIsNotBitIdentical) {
    const int columns = 24;
    const CutterMesh exact = MeshFixtures::Capsule(columns, 12);
    CutterMesh moved = exact;
    // Move the seam's duplicates a little, as a skinning pass that rounds differently would.
    for (size_t i = static_cast<size_t>(columns); i < moved.Vertices.size(); i += columns + 1) {
        // With 24 columns this touches vertices 24, 49, 74 and so on, the last of each run of 25.
        // The shift is enough to break an exact match yet far smaller than the 5e-6 gap the welder
        // is known to join.
        moved.Vertices[i].x += 2e-7f;
    }
    for (const CutterPlane& plane :
         {Plane({0, 0.03f, 0}, {0, 1, 0}), Plane({0, -0.2f, 0}, {0.2f, 1, -0.1f})}) {
        MeshCut cut;
        std::array<CutterMesh, 2> reference;
        std::array<CutterMesh, 2> pieces;
        ASSERT_TRUE(cut.Cut(exact, plane, reference));
        ASSERT_TRUE(cut.Cut(moved, plane, pieces));
        // If the shifted ends were not joined, the loop would stay open at the seam.
        EXPECT_EQ(cut.Data().outlineCount, 1u);
        for (size_t side = 0; side < 2; ++side) {
            const CutterMesh& piece = pieces[side];
            // One closed loop: as many fan triangles as on the exact seam.
            EXPECT_EQ(piece.GetIndices(piece.SubMeshCount() - 1).size(),
                      reference[side].GetIndices(piece.SubMeshCount() - 1).size());
        }
        EXPECT_NEAR((Volume(pieces[0]) + Volume(pieces[1])) / Volume(moved), 1.0, 1e-4);
    }
}

// ---- bone weights ----

CutterMesh Tetrahedron(const BoneWeight& apex, const BoneWeight& base) {
    // The apex is at y = 1 and the base at y = -1, so the plane y = 0 crosses the three apex edges
    // exactly halfway and leaves the base triangle whole.
    std::vector<glm::vec3> vertices = {{0, 1, 0}, {-1, -1, -1}, {1, -1, -1}, {0, -1, 1}};
    std::vector<glm::vec3> normals = vertices;
    std::vector<glm::vec2> uvs(4, glm::vec2(0.0f));
    std::vector<BoneWeight> weights = {apex, base, base, base};
    return CutterMesh(std::move(vertices), std::move(normals), std::move(uvs), std::move(weights),
                      {{0, 2, 1, 0, 3, 2, 0, 1, 3, 1, 2, 3}});
}

// Fills the slots in the order given, without sorting or scaling, because the tests care about
// which slot a bone is in.
BoneWeight Weights(std::array<int, 4> bones, std::array<float, 4> weights) {
    BoneWeight w;
    for (int k = 0; k < 4; ++k) w.Set(k, bones[static_cast<size_t>(k)], weights[static_cast<size_t>(k)]);
    return w;
}

TEST(MeshCut, CrossingWeightsFollowBonesNotSlots) {
    struct Case {
        const char* label;
        BoneWeight apex;
        BoneWeight base;
        BoneWeight crossing;  // halfway along every apex-to-base edge
        BoneWeight centre;
    };
    // In the first case bone 2 has 0.5 at the apex and 0.25 at the base, so halfway it has 0.375,
    // though it sits in different slots. In the second the halved weights of bones 1, 2, 7 and 8
    // are 0.2, 0.15, 0.15 and 0.2. They add up to 0.7, and dividing by that restores a sum of 1.
    // The centre lists the same bones heaviest first.
    const Case cases[] = {
        {"shared bone in different slots", Weights({7, 2, 0, 0}, {0.5f, 0.5f, 0, 0}),
         Weights({2, 9, 0, 0}, {0.25f, 0.75f, 0, 0}), Weights({7, 2, 0, 9}, {0.25f, 0.375f, 0, 0.375f}),
         Weights({2, 9, 7, 0}, {0.375f, 0.375f, 0.25f, 0})},
        {"eight bones keep the heaviest four", Weights({1, 2, 3, 4}, {0.4f, 0.3f, 0.2f, 0.1f}),
         Weights({5, 6, 7, 8}, {0.1f, 0.2f, 0.3f, 0.4f}),
         Weights({1, 2, 7, 8}, {0.2f / 0.7f, 0.15f / 0.7f, 0.15f / 0.7f, 0.2f / 0.7f}),
         Weights({1, 8, 2, 7}, {0.2f / 0.7f, 0.2f / 0.7f, 0.15f / 0.7f, 0.15f / 0.7f})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CutterMesh mesh = Tetrahedron(c.apex, c.base);
        MeshCut cut;
        std::array<CutterMesh, 2> pieces;
        ASSERT_TRUE(cut.Cut(mesh, Plane({0, 0, 0}, {0, 1, 0}), pieces));
        // Three side faces are crossed, and each adds two points, so an edge shared by two faces
        // is counted twice.
        ASSERT_EQ(cut.Data().NewBoneWeights.size(), 6u);
        for (const BoneWeight& w : cut.Data().NewBoneWeights) {
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(w.BoneIndex(k), c.crossing.BoneIndex(k)) << "slot " << k;
                EXPECT_NEAR(w.Weight(k), c.crossing.Weight(k), 1e-6f) << "slot " << k;
            }
        }
        // Every cap triangle has the fan's centre as one corner, the one mapped to the middle.
        const CutterMesh& left = pieces[0];
        const std::vector<int>& cap = left.GetIndices(left.SubMeshCount() - 1);
        // Three rim points make a fan of three triangles.
        ASSERT_EQ(cap.size(), 9u);
        for (size_t i = 0; i < cap.size(); i += 3) {
            // Starts from the first corner; if no corner is mapped to the middle, the check after
            // the loop fails.
            size_t centre = static_cast<size_t>(cap[i]);
            for (size_t k = i; k < i + 3; ++k) {
                if (left.UVs[static_cast<size_t>(cap[k])] == glm::vec2(0.5f))
                    centre = static_cast<size_t>(cap[k]);
            }
            EXPECT_EQ(left.UVs[centre], glm::vec2(0.5f));
            for (int k = 0; k < 4; ++k) {
                EXPECT_EQ(left.BoneWeights[centre].BoneIndex(k), c.centre.BoneIndex(k)) << "slot " << k;
                EXPECT_NEAR(left.BoneWeights[centre].Weight(k), c.centre.Weight(k), 1e-6f) << "slot " << k;
            }
        }
    }
}

// Scaling weights to a sum of 1 would divide zero by zero here. A NaN sum would not equal 0, so
// the comparison catches it.
TEST(MeshCut, ZeroWeightsGiveAZeroCentreNotNaN) {
    const BoneWeight none = Weights({3, 0, 0, 0}, {0, 0, 0, 0});
    const CutterMesh mesh = Tetrahedron(none, none);
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    ASSERT_TRUE(cut.Cut(mesh, Plane({0, 0, 0}, {0, 1, 0}), pieces));
    for (const CutterMesh& piece : pieces) {
        for (const BoneWeight& w : piece.BoneWeights) EXPECT_EQ(WeightSum(w), 0.0f);
    }
}

// ---- cap texture coordinates ----

TEST(MeshCut, CapTextureStaysOnTheSquareOrCircleForEveryNormal) {
    const CutterMesh capsule = MeshFixtures::Capsule(24, 12);
    // The mapping's up axis is (y, -x, z) of the normal. For a normal along z that is parallel to
    // the normal itself, and their cross product vanishes. The two z normals and the one 1e-7 off
    // z test this, and the others are ordinary directions.
    const glm::vec3 normals[] = {{0, 1, 0},     {0, 0, 1},          {0, 0, -1},
                                 {1e-7f, 0, 1}, {0.3f, 0.5f, 0.8f}, {1, 0, 0}};
    for (bool square : {true, false}) {
        for (const glm::vec3& n : normals) {
            SCOPED_TRACE((square ? "square, normal " : "radial, normal ") + std::to_string(n.x) + " " +
                         std::to_string(n.y) + " " + std::to_string(n.z));
            MeshCut cut;
            // Both sides are set alike because the loop below holds both pieces to the same rim
            // shape.
            cut.SetLeftNormalizedUV(square);
            cut.SetRightNormalizedUV(square);
            std::array<CutterMesh, 2> pieces;
            ASSERT_TRUE(cut.Cut(capsule, Plane({0.01f, 0.05f, 0.02f}, n), pieces));
            for (const CutterMesh& piece : pieces) {
                const std::vector<int>& cap = piece.GetIndices(piece.SubMeshCount() - 1);
                ASSERT_FALSE(cap.empty());
                for (size_t i = 0; i < cap.size(); ++i) {
                    const glm::vec2 uv = piece.UVs[static_cast<size_t>(cap[i])] - glm::vec2(0.5f);
                    ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
                    if (uv == glm::vec2(0.0f)) continue;  // a fan centre
                    // On the square the larger coordinate reaches 0.5, as in (0.5, -0.2); on the
                    // circle the distance from the middle does.
                    const float rim = square ? std::max(std::fabs(uv.x), std::fabs(uv.y)) : glm::length(uv);
                    EXPECT_NEAR(rim, 0.5f, 1e-5f);
                }
            }
        }
    }
}

TEST(MeshCut, SquareCapMappingMatchesTheUnscaledAxes) {
    const CutterMesh capsule = MeshFixtures::Capsule(24, 12);
    const CutterPlane plane = Plane({0.01f, 0.05f, 0.02f}, {0.3f, 0.5f, 0.8f});
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    // No mapping is chosen here, so this also pins the square as the default for the left cap.
    ASSERT_TRUE(cut.Cut(capsule, plane, pieces));
    const glm::vec3 n = plane.Normal();
    // This axis is not at right angles to the normal unless z is 0. That does no harm to the
    // measure, since d lies in the plane and only the axis's part within the plane counts.
    const glm::vec3 up(n.y, -n.x, n.z);
    const glm::vec3 across = glm::cross(n, up);
    const CutterMesh& left = pieces[0];
    const std::vector<int>& cap = left.GetIndices(left.SubMeshCount() - 1);
    for (size_t i = 0; i < cap.size(); i += 3) {
        // Left cap triangles are (rim, rim, centre) or turned (centre, rim, rim).
        const bool turned = left.UVs[static_cast<size_t>(cap[i])] == glm::vec2(0.5f);
        const glm::vec3 centre = left.Vertices[static_cast<size_t>(cap[turned ? i : i + 2])];
        // Turning a triangle swaps its outer corners, so the middle one is on the rim either way.
        const size_t rim = static_cast<size_t>(cap[i + 1]);
        const glm::vec3 d = left.Vertices[rim] - centre;
        const float a = glm::dot(d, across);
        const float b = glm::dot(d, up);
        // Dividing by the larger size pushes the point out to the square's border: a = 0.2 and b =
        // -0.1 give (1, 0.25).
        const float m = std::max(std::fabs(a), std::fabs(b));
        EXPECT_NEAR(left.UVs[rim].x, 0.5f + 0.5f * a / m, 1e-4f);
        EXPECT_NEAR(left.UVs[rim].y, 0.5f + 0.5f * b / m, 1e-4f);
    }
}

// ---- failures ----

struct LogCapture {
    // Static because the hook is a function without an object to keep state in. The text is
    // copied, so a line stays valid after the logging call returns.
    static inline std::vector<std::string> lines;
    static void Hook(EMeshCutLogLevel level, std::string_view tag, std::string_view message) {
        lines.push_back(std::string(level == EMeshCutLogLevel::Warning ? "W " : "I ") + "[" +
                        std::string(tag) + "] " + std::string(message));
    }
};

// Starts each failure test with an empty log and no remembered reports, and takes the hook away
// afterwards so that other tests do not write here.
class MeshCutFailures : public ::testing::Test {
  protected:
    void SetUp() override {
        LogCapture::lines.clear();
        MeshCut::ResetReports();
        MeshCut::SetLogHook(&LogCapture::Hook);
    }
    void TearDown() override { MeshCut::SetLogHook(nullptr); }
};

TEST_F(MeshCutFailures, NothingToCutReportsFailure) {
    const CutterMesh capsule = MeshFixtures::Capsule(12, 6);
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case {
        const char* label;
        CutterMesh mesh;
        CutterPlane plane;
        // The exact line expected, or nullptr where any warning with the right tag will do. The
        // pointers lead into the string missed, which must outlive the cases.
        const char* line;
    };
    const std::string missed = std::string("I [MeshCut] ") + std::string(MeshCut::kMissedMessage);
    const std::vector<Case> cases = {
        {"plane above", capsule, Plane({0, 2, 0}, {0, 1, 0}), missed.c_str()},
        {"plane below", capsule, Plane({0, -2, 0}, {0, 1, 0}), missed.c_str()},
        {"plane touching the pole", capsule, Plane({0.3f, 0.75f, 0}, {0, 1, 0}), missed.c_str()},
        {"empty mesh", CutterMesh(), Plane({0, 0, 0}, {0, 1, 0}), missed.c_str()},
        {"vertices but no triangles",
         CutterMesh({{0, 0, 0}, {1, 1, 1}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 0}, {1, 1}}, {}, {{}}),
         Plane({0, 0.5f, 0}, {0, 1, 0}), missed.c_str()},
        {"zero normal", capsule, Plane({0, 0, 0}, {0, 0, 0}), nullptr},
        {"normal below the guard", capsule, Plane({0, 0, 0}, {0, 1e-6f, 0}), nullptr},
        {"NaN normal", capsule, Plane({0, 0, 0}, {nan, 1, 0}), nullptr},
        {"infinite normal", capsule, Plane({0, 0, 0}, {inf, 1, 0}), nullptr},
        {"NaN point", capsule, Plane({0, nan, 0}, {0, 1, 0}), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LogCapture::lines.clear();
        // Several cases have an unusable plane, and that is reported only once until reset.
        // Without this the later ones would log nothing and fail the count of one line.
        MeshCut::ResetReports();
        MeshCut cut;
        std::array<CutterMesh, 2> pieces;
        EXPECT_FALSE(cut.Cut(c.mesh, c.plane, pieces));
        EXPECT_TRUE(pieces[0].Vertices.empty() && pieces[1].Vertices.empty());
        ASSERT_EQ(LogCapture::lines.size(), 1u);
        if (c.line) {
            EXPECT_EQ(LogCapture::lines[0], c.line);
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            EXPECT_EQ(LogCapture::lines[0].rfind("W [MeshCut] ", 0), 0u) << LogCapture::lines[0];
        }
    }
}

TEST_F(MeshCutFailures, BadPlaneIsReportedOnce) {
    const CutterMesh capsule = MeshFixtures::Capsule(12, 6);
    MeshCut cut;
    std::array<CutterMesh, 2> pieces;
    EXPECT_FALSE(cut.Cut(capsule, Plane({0, 0, 0}, {0, 0, 0}), pieces));
    // The second call must still return failure; only its message is held back.
    EXPECT_FALSE(cut.Cut(capsule, Plane({0, 0, 0}, {0, 0, 0}), pieces));
    EXPECT_EQ(LogCapture::lines.size(), 1u);
}

TEST_F(MeshCutFailures, BrokenMeshesAreCutWithoutReadingPastTheirArrays) {
    const CutterMesh good = MeshFixtures::Capsule(12, 6);
    struct Case {
        const char* label;
        CutterMesh mesh;
    };
    std::vector<Case> cases;
    {
        CutterMesh m = good;
        std::vector<std::vector<int>> lists = {m.GetIndices(0), m.GetIndices(1)};
        // Adds two triangles with one bad index each: 100000 is past the vertices and -1 is before
        // them.
        lists[0].insert(lists[0].end(), {0, 1, 100000, -1, 2, 3});
        lists[1].push_back(4);  // a trailing partial triangle
        m.SetIndices(lists);
        cases.push_back({"indices out of range, negative, partial", m});
    }
    {
        CutterMesh m = good;
        // Triangles using these vertices must not carry the bad values into a piece; the
        // finiteness checks at the end would find them.
        m.Vertices[30] = glm::vec3(std::nanf(""), 0, 0);
        m.Vertices[40] = glm::vec3(0, INFINITY, 0);
        cases.push_back({"non-finite vertices", m});
    }
    {
        // One normal, no texture coordinates and two weights for a whole capsule, so most vertices
        // have no entry in these arrays.
        CutterMesh m(good.Vertices, {good.Normals[0]}, {}, {good.BoneWeights[0], good.BoneWeights[1]},
                     {good.GetIndices(0), good.GetIndices(1)});
        cases.push_back({"short normals, texture coordinates and bone weights", m});
    }
    {
        CutterMesh m = good;
        // The second submesh becomes the triangles (7, 7, 20), (20, 20, 20) and (3, 40, 3), none
        // of which has any area.
        std::vector<std::vector<int>> lists = {m.GetIndices(0), {7, 7, 20, 20, 20, 20, 3, 40, 3}};
        m.SetIndices(lists);
        cases.push_back({"repeated corners", m});
    }
    {
        CutterMesh m = good;
        // Products of two such coordinates are near 1e60, beyond the range of a float, so lengths
        // and cross products can overflow.
        for (glm::vec3& v : m.Vertices) v *= 1e30f;
        cases.push_back({"huge coordinates", m});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        MeshCut cut;
        std::array<CutterMesh, 2> pieces;
        // The first vertex's height tells the enlarged mesh from the rest. The plane's point is
        // scaled with it and passes through the same place on the capsule.
        const float scale = c.mesh.Vertices[0].y > 1e20f ? 1e30f : 1.0f;
        // Damage to some triangles must not fail the whole cut. Closedness is not checked here,
        // only the submesh count and that positions and texture coordinates are finite.
        ASSERT_TRUE(cut.Cut(c.mesh, Plane({0, 0.1f * scale, 0}, {0, 1, 0.1f}), pieces));
        for (const CutterMesh& piece : pieces) {
            EXPECT_EQ(piece.SubMeshCount(), c.mesh.SubMeshCount() + 1);
            for (const glm::vec3& v : piece.Vertices) ASSERT_TRUE(Finite(v));
            for (const glm::vec2& uv : piece.UVs) ASSERT_TRUE(std::isfinite(uv.x) && std::isfinite(uv.y));
        }
    }
}

}  // namespace
}  // namespace holdrun::slicing
