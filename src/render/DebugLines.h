#pragma once
// Coloured world-space lines drawn over the scene with the scene camera, through everything: the
// developer's view of what the scene does not show (collider outlines, contacts). Costs nothing
// while no source is set.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/data/Math.h"
#include "render/GpuCache.h"
#include "render/ShaderLibrary.h"
#include "render/StreamBuffer.h"

namespace holdrun::render {

struct DebugLine {
    glm::vec3 from;
    glm::vec3 to;
    glm::vec3 color;
};

class DebugLines {
  public:
    // Fills this frame's lines into a list kept between frames (cleared before each call).
    using Source = std::function<void(std::vector<DebugLine>& out)>;
    Source source;

    void Init(GpuCache& cache, ShaderLibrary& library);
    // Returns the number of lines drawn.
    int Draw(const glm::mat4& viewProj, int64_t frame);

  private:
    GpuCache* gpu = nullptr;
    ShaderLibrary* lib = nullptr;
    StreamBuffer stream;
    std::vector<DebugLine> lines;
};

}  // namespace holdrun::render
