#pragma once
// What one frame cost the GPU side: the figures the F3 overlay and the reports show.
namespace holdrun::render {

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  // renderers skipped as outside the view
    int skinnedVertices = 0;
    void Reset() { *this = RenderStats{}; }
};

}  // namespace holdrun::render
