#pragma once
// Joins cut points that lie within the meet distance of each other, so an outline closes across a
// texture seam whose duplicated vertices are close but not bit-identical. Expected linear time: points
// go into a hash grid and each looks only at the few cells within reach.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace holdrun::slicing {

class CutPointWelder {
  public:
    // Two points meet when their squared distance is below this.
    static constexpr float kMeetDistanceSquared = 1e-10f;

    void Weld(std::span<const glm::vec3> points);
    // After Weld: the representative of each point, the lowest index among the points it meets
    // (directly or through others). Non-finite points stay on their own.
    std::span<const int> Nodes() const { return _parent; }

  private:
    struct Cell {
        double x = 0.0;
        double y = 0.0;
        double z = 0.0;
        int head = -1;
    };

    size_t FindCell(double x, double y, double z) const;
    int Find(int point);
    void Join(int a, int b);

    std::vector<Cell> _cells;
    std::vector<int> _nextInCell;
    std::vector<int> _parent;
    uint64_t _mask = 0;
};

}  // namespace holdrun::slicing
