/*
 * Groups nearby points with a union-find over a hash grid. Weld first links every finite point
 * into the list of its cell, then compares each one with the points in the cells its meet distance
 * touches and joins the close pairs. A last pass points every entry straight at its group's root,
 * which is what Nodes hands out.
 */
#include "slicing/CutPointWelder.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace holdrun::slicing {
namespace {

// Much coarser than the meet distance, so a point usually reaches one cell per axis, at most two.
constexpr double kCellSize = 1e-3;
// The square root of 1e-10 is 1e-5, a hundredth of a cell.
const double kMeetDistance = std::sqrt(static_cast<double>(CutPointWelder::kMeetDistanceSquared));

uint64_t Bits(double v) {
    v += 0.0;  // -0 and +0 are the same cell
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Cell coordinates are whole numbers, whose doubles have all-zero low bits: every bit has to be mixed
// into the low ones the table uses.
uint64_t Mix(uint64_t h) {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBull;
    return h ^ (h >> 31);
}

uint64_t HashCell(double x, double y, double z) {
    return Mix(Mix(Mix(Bits(x)) ^ Bits(y)) ^ Bits(z));
}

bool IsFinite(const glm::vec3& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

}  // namespace

// Linear probing: returns the slot holding this cell, or the first empty one. The coordinates are
// compared because different cells can hash to the same slot. The loop ends because the table has
// at least twice as many slots as points, so some are always empty.
size_t CutPointWelder::FindCell(double x, double y, double z) const {
    size_t slot = static_cast<size_t>(HashCell(x, y, z) & _mask);
    while (_cells[slot].head >= 0 && !(_cells[slot].x == x && _cells[slot].y == y && _cells[slot].z == z)) {
        slot = (slot + 1) & _mask;
    }
    return slot;
}

int CutPointWelder::Find(int point) {
    while (_parent[static_cast<size_t>(point)] != point) {
        // Each visited point is re-hung on its grandparent, which shortens the chain for later
        // lookups: with 3 -> 2 -> 1 -> 0, Find(3) leaves 3 -> 1 and 1 -> 0.
        const int up = _parent[static_cast<size_t>(_parent[static_cast<size_t>(point)])];
        _parent[static_cast<size_t>(point)] = up;
        point = up;
    }
    return point;
}

void CutPointWelder::Join(int a, int b) {
    a = Find(a);
    b = Find(b);
    if (a == b) return;
    // The lower root always wins, which makes a group's root its lowest index, as Nodes promises.
    if (a < b) {
        _parent[static_cast<size_t>(b)] = a;
    } else {
        _parent[static_cast<size_t>(a)] = b;
    }
}

void CutPointWelder::Weld(std::span<const glm::vec3> points) {
    const size_t count = points.size();
    _parent.resize(count);
    _nextInCell.assign(count, -1);
    for (size_t i = 0; i < count; ++i) _parent[i] = static_cast<int>(i);
    if (count < 2) return;

    // A power of two, so that masking can replace the modulo: 5 points give 16 slots and a mask of
    // 15.
    const size_t tableSize = std::bit_ceil(count * 2);
    _mask = tableSize - 1;
    _cells.assign(tableSize, Cell{});
    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& p = points[i];
        // A NaN cell would never compare equal in FindCell; a skipped point simply remains its own
        // parent.
        if (!IsFinite(p)) continue;
        const double cx = std::floor(p.x / kCellSize);
        const double cy = std::floor(p.y / kCellSize);
        const double cz = std::floor(p.z / kCellSize);
        Cell& cell = _cells[FindCell(cx, cy, cz)];
        if (cell.head < 0) cell = Cell{cx + 0.0, cy + 0.0, cz + 0.0, -1};
        _nextInCell[i] = cell.head;
        cell.head = static_cast<int>(i);
    }

    for (size_t i = 0; i < count; ++i) {
        const glm::vec3& p = points[i];
        if (!IsFinite(p)) continue;
        double lo[3];
        double hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            // A point at x = 0.001995 reaches from 0.001985 to 0.002005, hence cells 1 and 2; one
            // in the middle of a cell gets the same number twice.
            lo[axis] = std::floor((p[axis] - kMeetDistance) / kCellSize);
            hi[axis] = std::floor((p[axis] + kMeetDistance) / kCellSize);
        }
        // Count the cells per axis rather than step a double: at huge coordinates c + 1 == c.
        const int nx = hi[0] > lo[0] ? 2 : 1;
        const int ny = hi[1] > lo[1] ? 2 : 1;
        const int nz = hi[2] > lo[2] ? 2 : 1;
        for (int ix = 0; ix < nx; ++ix) {
            for (int iy = 0; iy < ny; ++iy) {
                for (int iz = 0; iz < nz; ++iz) {
                    const Cell& cell =
                        _cells[FindCell(ix ? hi[0] : lo[0], iy ? hi[1] : lo[1], iz ? hi[2] : lo[2])];
                    for (int j = cell.head; j >= 0; j = _nextInCell[static_cast<size_t>(j)]) {
                        // Takes each pair once, from its higher index, and skips the point itself.
                        // All points are already in the grid, so no partner is missed.
                        if (static_cast<size_t>(j) >= i) continue;
                        const glm::vec3 d = points[static_cast<size_t>(j)] - p;
                        // Joining chains: points at 0, 0.8e-5 and 1.6e-5 on a line become one
                        // node, though the outer two are too far apart to meet directly.
                        if (glm::dot(d, d) < kMeetDistanceSquared) Join(static_cast<int>(i), j);
                    }
                }
            }
        }
    }
    for (size_t i = 0; i < count; ++i) _parent[i] = Find(static_cast<int>(i));
}

}  // namespace holdrun::slicing
