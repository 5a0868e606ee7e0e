#include "slicing/MeshCut.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>

namespace holdrun::slicing {
namespace {

// ---- log lines ----

void WriteToStderr(EMeshCutLogLevel, std::string_view tag, std::string_view message) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(tag.size()), tag.data(),
                 static_cast<int>(message.size()), message.data());
}

std::atomic<MeshCut::LogHook> gLogHook{&WriteToStderr};
std::atomic<unsigned> gReported{0};

enum EReport : unsigned {
    kBadPlane = 1u << 0,
    kBadVertices = 1u << 1,
    kBadTriangles = 1u << 2,
    kShortAttributes = 1u << 3,
};

void Log(EMeshCutLogLevel level, std::string_view message) {
    gLogHook.load(std::memory_order_acquire)(level, MeshCut::kLogTag, message);
}

void ReportOnce(unsigned kind, std::string_view message) {
    if ((gReported.fetch_or(kind, std::memory_order_relaxed) & kind) == 0)
        Log(EMeshCutLogLevel::Warning, message);
}

// ---- source triangles ----

// Sides of a valid triangle's corners; false for a triangle with an index outside the vertex array or
// a corner whose position is not finite.
bool ReadTriangle(const std::vector<int>& list, size_t first, const std::vector<uint8_t>& vertexSide,
                  int corners[3], bool sides[3]) {
    const size_t count = vertexSide.size();
    for (int k = 0; k < 3; ++k) {
        corners[k] = list[first + static_cast<size_t>(k)];
        // Negative indices wrap to huge values, so one comparison rejects both ends.
        const size_t c = static_cast<size_t>(corners[k]);
        if (c >= count || vertexSide[c] == MeshCutData::kUnusable) return false;
        sides[k] = vertexSide[c] == MeshCutData::kLeft;
    }
    return true;
}

using Vertex = CutterMeshSide::Vertex;

Vertex SourceCorner(const MeshCutData& data, int index) {
    const CutterMesh& mesh = *data.VictimMesh;
    const size_t i = static_cast<size_t>(index);
    Vertex c;
    c.position = mesh.Vertices[i];
    if (data.hasNormals) c.normal = mesh.Normals[i];
    if (data.hasUVs) c.uv = mesh.UVs[i];
    if (data.hasBoneWeights) c.boneWeight = mesh.BoneWeights[i];
    return c;
}

// ---- crossing points ----

constexpr uint64_t kNoEdge = ~0ull;

uint64_t EdgeKey(int left, int right) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(left)) << 32) | static_cast<uint32_t>(right);
}

size_t EdgeSlot(uint64_t key, size_t mask) {
    const uint64_t h = key * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h ^ (h >> 32)) & mask;
}

// Weights of a point at t along the edge from l to r, merged bone by bone: a bone either end is bound to
// keeps its share, whichever slot it sits in at each end. More than four bones keep the four heaviest,
// scaled so the total stays what the ends give.
BoneWeight BlendBoneWeights(const BoneWeight& l, const BoneWeight& r, float t) {
    int bones[8];
    float weights[8];
    int count = 0;
    auto add = [&](int bone, float weight) {
        for (int k = 0; k < count; ++k) {
            if (bones[k] == bone) {
                weights[k] += weight;
                return;
            }
        }
        bones[count] = bone;
        weights[count] = weight;
        ++count;
    };
    for (int k = 0; k < 4; ++k) add(l.BoneIndex(k), (1.0f - t) * l.Weight(k));
    for (int k = 0; k < 4; ++k) add(r.BoneIndex(k), t * r.Weight(k));

    BoneWeight out;
    if (count <= 4) {
        for (int k = 0; k < count; ++k) out.Set(k, bones[k], weights[k]);
        return out;
    }
    bool keep[8] = {};
    for (int pick = 0; pick < 4; ++pick) {
        int best = -1;
        for (int k = 0; k < count; ++k) {
            if (!keep[k] && (best < 0 || weights[k] > weights[best])) best = k;
        }
        keep[best] = true;
    }
    float total = 0.0f;
    float kept = 0.0f;
    for (int k = 0; k < count; ++k) {
        total += weights[k];
        if (keep[k]) kept += weights[k];
    }
    const float scale = kept > 0.0f && std::isfinite(total / kept) ? total / kept : 1.0f;
    int slot = 0;
    for (int k = 0; k < count; ++k) {
        if (keep[k]) out.Set(slot++, bones[k], weights[k] * scale);
    }
    return out;
}

// A crossing triangle seen from its lone corner a (alone on its side) and the other two in the order the
// triangle lists them, x0 before x1. sameOrder: x0, x1 also follow the winding from a (a is not the
// middle corner).
struct CutCorners {
    int a = 0;
    int x0 = 0;
    int x1 = 0;
    bool loneLeft = false;
    bool sameOrder = false;
};

CutCorners SplitCorners(const bool sides[3], const int index[3]) {
    CutCorners c;
    c.loneLeft = sides[0] + sides[1] + sides[2] == 1;
    int lone = 0;
    while (sides[lone] != c.loneLeft) ++lone;
    c.sameOrder = lone != 1;
    c.a = index[lone];
    const int b = index[(lone + 1) % 3];
    const int d = index[(lone + 2) % 3];
    c.x0 = c.sameOrder ? b : d;
    c.x1 = c.sameOrder ? d : b;
    return c;
}

// ---- cap ----

// The centre of a cap fan is bound to the bones the outline is bound to most.
BoneWeight CentreBoneWeight(MeshCutData& data) {
    // One entry per bone in the order bones are first met, found through a small hash table; each
    // entry adds its bone's weights in the order they come.
    std::vector<MeshCutData::BoneSum>& sums = data.boneSums;
    std::vector<int>& table = data.boneTable;
    sums.clear();
    const size_t mask = std::bit_ceil(std::max<size_t>(8, 8 * data.CapBoneWeightpolygon.size())) - 1;
    table.assign(mask + 1, -1);
    int order = 0;
    for (const BoneWeight& w : data.CapBoneWeightpolygon) {
        for (int k = 0; k < 4; ++k, ++order) {
            const int bone = w.BoneIndex(k);
            size_t slot =
                static_cast<size_t>(
                    (static_cast<uint64_t>(static_cast<uint32_t>(bone)) * 0x9E3779B97F4A7C15ull) >> 32) &
                mask;
            while (table[slot] >= 0 && sums[static_cast<size_t>(table[slot])].bone != bone)
                slot = (slot + 1) & mask;
            if (table[slot] < 0) {
                table[slot] = static_cast<int>(sums.size());
                sums.push_back({bone, order, w.Weight(k)});
            } else {
                sums[static_cast<size_t>(table[slot])].weight += w.Weight(k);
            }
        }
    }
    const size_t bones = sums.size();

    BoneWeight out;
    const size_t n = std::min<size_t>(4, bones);
    size_t chosen[4] = {};
    float total = 0.0f;
    for (size_t pick = 0; pick < n; ++pick) {
        size_t best = bones;
        for (size_t i = 0; i < bones; ++i) {
            if (sums[i].order < 0) continue;
            if (best == bones || sums[i].weight > sums[best].weight ||
                (sums[i].weight == sums[best].weight && sums[i].order < sums[best].order)) {
                best = i;
            }
        }
        chosen[pick] = best;
        total += sums[best].weight;
        sums[best].order = -1 - sums[best].order;  // taken
    }
    // An outline whose weights add up to nothing gives nothing to share out, rather than 0 / 0.
    const bool share = total > 0.0f && std::isfinite(total);
    for (size_t k = 0; k < n; ++k) {
        const MeshCutData::BoneSum& s = sums[chosen[k]];
        out.Set(static_cast<int>(k), s.bone, share ? s.weight / total : 0.0f);
    }
    return out;
}

// Two unit axes in the plane. They point where across = n x up and up = (n.y, -n.x, n.z) point once up
// is brought into the plane; those two collapse when n lies along z, so there another pair is used.
void CapAxes(const glm::vec3& n, glm::vec3& across, glm::vec3& up) {
    const float sideways = n.x * n.x + n.y * n.y;
    const glm::vec3 a(n.y * n.z + n.x * n.z, n.y * n.z - n.x * n.z, -sideways);
    const glm::vec3 u(n.y - n.z * n.z * n.x, -n.x - n.z * n.z * n.y, n.z * sideways);
    const float la = glm::length(a);
    const float lu = glm::length(u);
    if (la > CutterPlane::kNormalizeGuard && lu > CutterPlane::kNormalizeGuard) {
        across = a / la;
        up = u / lu;
        return;
    }
    up = CutterPlane::SafeNormalize(glm::vec3(0.0f, 1.0f, 0.0f) - n.y * n);
    across = glm::cross(n, up);
}

glm::vec2 CapUV(const glm::vec3& p, const glm::vec3& centre, const glm::vec3& across, const glm::vec3& up,
                bool square) {
    const glm::vec3 d = p - centre;
    const float a = glm::dot(d, across);
    const float b = glm::dot(d, up);
    // A rim point on the centre has no direction; it maps to the centre instead of to 0 / 0.
    const float scale = square ? std::max(std::fabs(a), std::fabs(b)) : 2.0f * glm::length(d);
    if (!(scale > 0.0f) || !std::isfinite(scale)) return glm::vec2(0.5f);
    return square ? glm::vec2(0.5f + 0.5f * a / scale, 0.5f + 0.5f * b / scale)
                  : glm::vec2(0.5f + a / scale, 0.5f + b / scale);
}

}  // namespace

// ---- settings ----

void MeshCut::SetLogHook(LogHook hook) {
    gLogHook.store(hook ? hook : &WriteToStderr, std::memory_order_release);
}

void MeshCut::ResetReports() {
    gReported.store(0, std::memory_order_relaxed);
}

// ---- the cut ----

bool MeshCut::Cut(const CutterObject& victim, const CutterPlane& blade, std::array<CutterMesh, 2>& pieces) {
    return Cut(victim.CutterMesh, blade, pieces);
}

bool MeshCut::Cut(const CutterMesh& victimMesh, const CutterPlane& blade, std::array<CutterMesh, 2>& pieces) {
    // Cutting a piece again into the very array that holds it: the pieces are rebuilt in place, so the
    // victim is read from a copy.
    if (&victimMesh == &pieces[0] || &victimMesh == &pieces[1]) {
        _aliasedVictim = victimMesh;
        return Cut(_aliasedVictim, blade, pieces);
    }
    MeshCutData& data = _data;
    data.Reset(victimMesh, blade);
    if (!blade.IsUsable()) {
        ReportOnce(kBadPlane, "the blade's plane has a zero or non-finite normal or point; nothing is cut");
        return false;
    }
    const size_t vertexCount = victimMesh.Vertices.size();
    const bool bonesShort = victimMesh.HasBoneWeight() && !data.hasBoneWeights;
    if (vertexCount > 0 && (!data.hasNormals || !data.hasUVs || bonesShort)) {
        ReportOnce(
            kShortAttributes,
            "the mesh has fewer normals, texture coordinates or bone weights than vertices; the missing "
            "ones read as zero");
    }
    if (!ClassifyVertices(data)) {
        ReportOnce(kBadVertices,
                   "the mesh has non-finite vertex positions; triangles using them are dropped");
    }

    // Count first, so every list is sized once and the miss is known before any copying.
    const int subMeshCount = victimMesh.SubMeshCount();
    size_t leftCount = 0;
    size_t rightCount = 0;
    size_t cutCount = 0;
    size_t invalidCount = 0;
    int corners[3] = {};
    bool sides[3] = {};
    size_t triangleTotal = 0;
    for (int s = 0; s < subMeshCount; ++s) triangleTotal += victimMesh.GetIndices(s).size() / 3;
    data.triangleClass.resize(triangleTotal);
    uint8_t* classOut = data.triangleClass.data();
    for (int s = 0; s < subMeshCount; ++s) {
        const std::vector<int>& list = victimMesh.GetIndices(s);
        size_t left = 0;
        size_t right = 0;
        size_t cut = 0;
        const int* indices = list.data();
        const uint8_t* vertexSide = data.vertexSide.data();
        const size_t vertexCount = data.vertexSide.size();
        for (size_t first = 0; first + 3 <= list.size(); first += 3) {
            // Negative indices wrap to huge values, so one comparison rejects both ends.
            const size_t a = static_cast<size_t>(indices[first]);
            const size_t b = static_cast<size_t>(indices[first + 1]);
            const size_t c = static_cast<size_t>(indices[first + 2]);
            // Sides are 0 (right), 1 (left) or 4 (unusable): the sum tells all apart.
            const unsigned sum = (a < vertexCount && b < vertexCount && c < vertexCount)
                                     ? vertexSide[a] + vertexSide[b] + vertexSide[c]
                                     : 4u;
            if (sum >= 4) {
                ++invalidCount;
                *classOut++ = MeshCutData::kDropped;
            } else if (sum == 3) {
                ++left;
                *classOut++ = MeshCutData::kWholeLeft;
            } else if (sum == 0) {
                ++right;
                *classOut++ = MeshCutData::kWholeRight;
            } else {
                ++cut;
                *classOut++ = MeshCutData::kCrossing;
                data.cutTriangles.push_back({s, first});
            }
        }
        data.subMeshIndexCounts.push_back({3 * (left + 2 * cut), 3 * (right + 2 * cut)});
        leftCount += left;
        rightCount += right;
        cutCount += cut;
    }
    if (invalidCount > 0) {
        ReportOnce(kBadTriangles,
                   "the mesh has triangles with indices outside its vertex array; they are dropped");
    }
    if (cutCount == 0 && (leftCount == 0 || rightCount == 0)) {
        Log(EMeshCutLogLevel::Info, kMissedMessage);
        return false;
    }

    // Build in the caller's pieces: their buffers were filled by the last cut and are still cached.
    data.LeftSide.TakeFrom(pieces[0]);
    data.RightSide.TakeFrom(pieces[1]);
    for (const std::array<size_t, 2>& counts : data.subMeshIndexCounts) {
        data.LeftSide.AddSubMesh(counts[0]);
        data.RightSide.AddSubMesh(counts[1]);
    }
    // A cap has at most one fan triangle per crossing point, and there are at most two per cut triangle.
    const size_t capBound = 3 * 2 * cutCount;
    data.LeftSide.MakeRoom(3 * (leftCount + 2 * cutCount) + capBound);
    data.RightSide.MakeRoom(3 * (rightCount + 2 * cutCount) + capBound);
    const size_t tableSize = std::bit_ceil(std::max<size_t>(16, 4 * cutCount));
    data.edgeKeys.assign(tableSize, kNoEdge);
    data.edgePoints.resize(tableSize);
    data.pointPositions.reserve(2 * cutCount);
    data.points.reserve(2 * cutCount);
    if (data.hasBoneWeights) {
        data.NewBoneWeights.reserve(2 * cutCount);
    }
    data.NewVertices.reserve(2 * cutCount);
    data.segmentStart.reserve(cutCount);
    data.segmentEnd.reserve(cutCount);
    data.segmentLeftForward.reserve(cutCount);
    FindCrossings(data);

    // The pieces in source order; the counting pass already checked every index it lets through.
    // Whole triangles come in runs (neighbours lie on the same side), copied a run at a time.
    const uint8_t* triangleClass = data.triangleClass.data();
    for (int s = 0; s < subMeshCount; ++s) {
        const std::vector<int>& list = victimMesh.GetIndices(s);
        const size_t triangles = list.size() / 3;
        for (size_t t = 0; t < triangles;) {
            const uint8_t kind = triangleClass[t];
            size_t end = t + 1;
            while (end < triangles && triangleClass[end] == kind && kind != MeshCutData::kCrossing) ++end;
            if (kind == MeshCutData::kWholeLeft) {
                data.LeftSide.CopyTriangles(list.data() + 3 * t, end - t, s);
            } else if (kind == MeshCutData::kWholeRight) {
                data.RightSide.CopyTriangles(list.data() + 3 * t, end - t, s);
            } else if (kind == MeshCutData::kCrossing) {
                ReadTriangle(list, 3 * t, data.vertexSide, corners, sides);
                CutFace(s, sides, corners[0], corners[1], corners[2], data);
            }
            t = end;
        }
        triangleClass += triangles;
    }

    data.LeftSide.AddSubMesh(capBound);
    data.RightSide.AddSubMesh(capBound);
    Capping(data);

    data.LeftSide.MoveInto(pieces[0]);
    data.RightSide.MoveInto(pieces[1]);
    return true;
}

bool MeshCut::ClassifyVertices(MeshCutData& data) {
    const std::vector<glm::vec3>& vertices = data.VictimMesh->Vertices;
    const size_t count = vertices.size();
    data.vertexDistance.resize(count);
    data.vertexSide.resize(count);
    const glm::vec3 position = data.Blade.Position();
    const glm::vec3 normal = data.Blade.Normal();
    bool allFinite = true;
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3 d = vertices[i] - position;
        const float s = glm::dot(d, normal);
        // Any non-finite coordinate makes s non-finite (inf * 0 is NaN), so one test covers them all.
        if (!std::isfinite(s)) {
            data.vertexDistance[i] = 0.0f;
            data.vertexSide[i] = MeshCutData::kUnusable;
            allFinite = false;
            continue;
        }
        data.vertexDistance[i] = s;
        const bool left = s > 0.0f || (d.x == 0.0f && d.y == 0.0f && d.z == 0.0f);
        data.vertexSide[i] = left ? MeshCutData::kLeft : MeshCutData::kRight;
    }
    return allFinite;
}

// Every crossing point, once per split edge, and one outline segment per crossing triangle. Points
// that meet are then moved onto one position, so the pieces' rims and caps share their vertices exactly
// even where a seam's duplicates or a vertex on the plane give points a rounding error apart.
void MeshCut::FindCrossings(MeshCutData& data) {
    int corners[3] = {};
    bool sides[3] = {};
    for (const MeshCutData::CutTriangle& t : data.cutTriangles) {
        ReadTriangle(data.VictimMesh->GetIndices(t.submesh), t.first, data.vertexSide, corners, sides);
        const CutCorners c = SplitCorners(sides, corners);
        // Points are keyed by (left corner, right corner), the same from either triangle of the edge.
        const int q1 = c.loneLeft ? PointOnEdge(c.a, c.x0, data) : PointOnEdge(c.x0, c.a, data);
        const int q2 = c.loneLeft ? PointOnEdge(c.a, c.x1, data) : PointOnEdge(c.x1, c.a, data);
        data.segmentStart.push_back(q1);
        data.segmentEnd.push_back(q2);
        // The left piece's rim runs q1 to q2 when a is left and x0 follows a, or neither; its cap the
        // other way.
        data.segmentLeftForward.push_back(c.loneLeft != c.sameOrder ? 1 : 0);
    }

    data.welder.Weld(data.pointPositions);
    const std::span<const int> nodes = data.welder.Nodes();
    for (size_t i = 0; i < nodes.size(); ++i) {
        data.pointPositions[i] = data.pointPositions[static_cast<size_t>(nodes[i])];
        data.points[i].position = data.pointPositions[i];
    }
    for (size_t k = 0; k < data.segmentStart.size(); ++k) {
        const Vertex& p1 = data.points[static_cast<size_t>(data.segmentStart[k])];
        const Vertex& p2 = data.points[static_cast<size_t>(data.segmentEnd[k])];
        data.NewVertices.push_back(p1.position);
        data.NewVertices.push_back(p2.position);
        if (data.hasBoneWeights) {
            data.NewBoneWeights.push_back(p1.boneWeight);
            data.NewBoneWeights.push_back(p2.boneWeight);
        }
    }
}

// Splits one crossing triangle into its left and right parts, with the crossing points found for it.
// The corner order of every new triangle follows from the source triangle's own winding, not from a sign
// test, so a piece stays consistently oriented even where vertex normals disagree with the faces or a
// sliver is too thin to have a sign.
void MeshCut::CutFace(int submesh, const bool sides[3], int index1, int index2, int index3,
                      MeshCutData& data) {
    const int index[3] = {index1, index2, index3};
    const CutCorners c = SplitCorners(sides, index);
    const size_t segment = data.nextSegment++;
    const Vertex ca = SourceCorner(data, c.a);
    const Vertex c0 = SourceCorner(data, c.x0);
    const Vertex c1 = SourceCorner(data, c.x1);
    const Vertex& p1 = data.points[static_cast<size_t>(data.segmentStart[segment])];
    const Vertex& p2 = data.points[static_cast<size_t>(data.segmentEnd[segment])];

    // The lone side gets (a, p1, p2) and the zero-area (a, a, p2); the pair side (x0, p1, p2) and
    // (x0, x1, p2), which together cover the quad.
    CutterMeshSide& loneSide = c.loneLeft ? data.LeftSide : data.RightSide;
    CutterMeshSide& pairSide = c.loneLeft ? data.RightSide : data.LeftSide;
    auto addLone = [&] {
        loneSide.AddTriangle(ca, p1, p2, !c.sameOrder, submesh);
        loneSide.AddTriangle(ca, ca, p2, false, submesh);
    };
    auto addPair = [&] {
        pairSide.AddTriangle(c0, p1, p2, c.sameOrder, submesh);
        pairSide.AddTriangle(c0, c1, p2, !c.sameOrder, submesh);
    };
    if (c.loneLeft) {
        addLone();
        addPair();
    } else {
        addPair();
        addLone();
    }
}

int MeshCut::PointOnEdge(int left, int right, MeshCutData& data) {
    const uint64_t key = EdgeKey(left, right);
    const size_t mask = data.edgeKeys.size() - 1;
    size_t slot = EdgeSlot(key, mask);
    while (data.edgeKeys[slot] != kNoEdge) {
        if (data.edgeKeys[slot] == key) return data.edgePoints[slot];
        slot = (slot + 1) & mask;
    }
    const int point = static_cast<int>(data.pointPositions.size());
    data.edgeKeys[slot] = key;
    data.edgePoints[slot] = point;

    // t = dl / (dl - dr) is the plane's distance from the left corner over the edge's length along the
    // normal; it needs no edge direction, so a very short edge still gets a point on it.
    const float dl = data.vertexDistance[static_cast<size_t>(left)];
    const float dr = data.vertexDistance[static_cast<size_t>(right)];
    const float denominator = dl - dr;
    float t = denominator > 0.0f ? dl / denominator : 0.0f;
    if (!(t > 0.0f)) {
        t = 0.0f;
    } else if (t > 1.0f) {
        t = 1.0f;
    }

    const Vertex l = SourceCorner(data, left);
    const Vertex r = SourceCorner(data, right);
    Vertex p;
    if (t == 0.0f || t == 1.0f) {
        // The ends are taken as they are, so a plane through a vertex puts the point exactly on it.
        p = t == 0.0f ? l : r;
    } else {
        p.position = l.position + t * (r.position - l.position);
        p.normal = l.normal + t * (r.normal - l.normal);
        p.uv = l.uv + t * (r.uv - l.uv);
        if (data.hasBoneWeights) p.boneWeight = BlendBoneWeights(l.boneWeight, r.boneWeight, t);
    }
    data.points.push_back(p);
    data.pointPositions.push_back(p.position);
    return point;
}

// Joins the segments into outlines and caps each. Points that met are one node; each node lists its
// segments, and an outline walks from node to node, so the whole joining is linear in the segments.
void MeshCut::Capping(MeshCutData& data) {
    const size_t segmentCount = data.segmentStart.size();
    if (segmentCount == 0) return;
    const size_t pointCount = data.pointPositions.size();
    const std::span<const int> nodes = data.welder.Nodes();
    auto nodeOf = [&](int point) { return nodes[static_cast<size_t>(point)]; };

    data.nodeFirst.assign(pointCount + 1, 0);
    for (size_t s = 0; s < segmentCount; ++s) {
        const int a = nodeOf(data.segmentStart[s]);
        const int b = nodeOf(data.segmentEnd[s]);
        if (a == b) continue;
        ++data.nodeFirst[static_cast<size_t>(a) + 1];
        ++data.nodeFirst[static_cast<size_t>(b) + 1];
    }
    for (size_t i = 0; i < pointCount; ++i) data.nodeFirst[i + 1] += data.nodeFirst[i];
    data.nodeSegments.resize(static_cast<size_t>(data.nodeFirst[pointCount]));
    data.nodeCursor.assign(data.nodeFirst.begin(), data.nodeFirst.end() - 1);
    for (size_t s = 0; s < segmentCount; ++s) {
        const int a = nodeOf(data.segmentStart[s]);
        const int b = nodeOf(data.segmentEnd[s]);
        if (a == b) continue;
        data.nodeSegments[static_cast<size_t>(data.nodeCursor[static_cast<size_t>(a)]++)] =
            static_cast<int>(s);
        data.nodeSegments[static_cast<size_t>(data.nodeCursor[static_cast<size_t>(b)]++)] =
            static_cast<int>(s);
    }
    data.nodeCursor.assign(data.nodeFirst.begin(), data.nodeFirst.end() - 1);
    data.segmentUsed.assign(segmentCount, 0);
    CapAxes(data.Blade.Normal(), data.capAcross, data.capUp);

    for (size_t s = 0; s < segmentCount; ++s) {
        if (data.segmentUsed[s]) continue;
        data.segmentUsed[s] = 1;
        const int startNode = nodeOf(data.segmentStart[s]);
        int node = nodeOf(data.segmentEnd[s]);
        // A segment whose ends meet is a sliver at a vertex on the plane: it adds nothing to an outline.
        if (startNode == node) continue;

        data.capPoints.clear();
        data.capForward.clear();
        data.capPoints.push_back(data.segmentStart[s]);
        data.capPoints.push_back(data.segmentEnd[s]);
        data.capForward.push_back(data.segmentLeftForward[s]);
        uint8_t closingForward = data.segmentLeftForward[s];
        for (;;) {
            int next = -1;
            const size_t at = static_cast<size_t>(node);
            while (data.nodeCursor[at] < data.nodeFirst[at + 1]) {
                const int candidate = data.nodeSegments[static_cast<size_t>(data.nodeCursor[at]++)];
                if (!data.segmentUsed[static_cast<size_t>(candidate)]) {
                    next = candidate;
                    break;
                }
            }
            // No way on: the mesh has a hole here, and the outline is capped as an open chain.
            if (next < 0) break;
            const size_t n = static_cast<size_t>(next);
            data.segmentUsed[n] = 1;
            const bool fromStart = nodeOf(data.segmentStart[n]) == node;
            const int far = fromStart ? data.segmentEnd[n] : data.segmentStart[n];
            const uint8_t forward = fromStart ? data.segmentLeftForward[n] : !data.segmentLeftForward[n];
            if (nodeOf(far) == startNode) {
                closingForward = forward;
                break;
            }
            data.capPoints.push_back(far);
            data.capForward.push_back(forward);
            node = nodeOf(far);
        }
        data.capForward.push_back(closingForward);
        FillCap(data);
    }
}

// Fans one outline around its centre, once on each piece, each facing out of its piece.
void MeshCut::FillCap(MeshCutData& data) {
    const size_t count = data.capPoints.size();
    ++data.outlineCount;
    data.CapVertpolygon.clear();
    data.CapBoneWeightpolygon.clear();
    glm::dvec3 sum(0.0);
    for (int point : data.capPoints) {
        const Vertex& p = data.points[static_cast<size_t>(point)];
        data.CapVertpolygon.push_back(p.position);
        sum += glm::dvec3(p.position);
        if (data.hasBoneWeights) data.CapBoneWeightpolygon.push_back(p.boneWeight);
    }

    const glm::vec3 n = data.Blade.Normal();
    Vertex leftCentre;
    leftCentre.position = glm::vec3(sum / static_cast<double>(count));
    leftCentre.normal = -n;
    leftCentre.uv = glm::vec2(0.5f);
    if (data.hasBoneWeights) leftCentre.boneWeight = CentreBoneWeight(data);
    Vertex rightCentre = leftCentre;
    rightCentre.normal = n;

    data.capLeftRim.clear();
    data.capRightRim.clear();
    for (size_t i = 0; i < count; ++i) {
        Vertex rim;
        rim.position = data.CapVertpolygon[i];
        if (data.hasBoneWeights) rim.boneWeight = data.CapBoneWeightpolygon[i];
        rim.normal = -n;
        rim.uv = CapUV(rim.position, leftCentre.position, data.capAcross, data.capUp, _leftNormalizedUV);
        data.capLeftRim.push_back(rim);
        rim.normal = n;
        rim.uv = CapUV(rim.position, leftCentre.position, data.capAcross, data.capUp, _rightNormalizedUV);
        data.capRightRim.push_back(rim);
    }

    const int leftSubmesh = data.LeftSide.SubMeshCount() - 1;
    const int rightSubmesh = data.RightSide.SubMeshCount() - 1;
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        const bool forward = data.capForward[i] != 0;
        data.LeftSide.AddTriangle(data.capLeftRim[i], data.capLeftRim[j], leftCentre, !forward, leftSubmesh);
        data.RightSide.AddTriangle(data.capRightRim[i], data.capRightRim[j], rightCentre, forward,
                                   rightSubmesh);
    }
}

}  // namespace holdrun::slicing
