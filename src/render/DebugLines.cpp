/*
 * Asks the source for this frame's lines, turns each into two vertices and draws them with the
 * stream shader. Init must come first, and without it or a source nothing is drawn.
 */
#include "render/DebugLines.h"

namespace holdrun::render {

void DebugLines::Init(GpuCache& cache, ShaderLibrary& library) {
    gpu = &cache;
    lib = &library;
    stream.Init();
    lines.reserve(4096);
}

int DebugLines::Draw(const glm::mat4& viewProj, int64_t frame) {
    if (!source || !lib) return 0;
    lines.clear();
    source(lines);
    if (lines.empty()) return 0;
    auto& verts = stream.vertices();
    for (const DebugLine& l : lines) {
        const glm::vec4 c(l.color, 1.0f);
        // The texture coordinates do not matter, as the white texture leaves the vertex colour
        // unchanged.
        verts.push_back({l.from, {0.0f, 0.0f}, c});
        verts.push_back({l.to, {0.0f, 0.0f}, c});
    }
    const auto& u = lib->stream;
    glUseProgram(u.program.id());
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform4f(u.fog, 0.0f, 0.0f, 0.0f, 0.0f);  // outlines far away must stay readable
    glUniform1i(u.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu->Texture(nullptr, frame));
    // Without the depth test, lines behind walls stay visible; it is switched back on after the
    // draw.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    stream.Draw(GL_LINES);
    glEnable(GL_DEPTH_TEST);
    return static_cast<int>(lines.size());
}

}  // namespace holdrun::render
