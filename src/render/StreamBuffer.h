#pragma once
// Geometry made fresh every frame (line ribbons, particle billboards, interface quads, debug
// lines): the CPU side fills a reused vertex list, Draw() streams it to one buffer and draws it.
#include <vector>

#include "platform/data/Math.h"
#include "render/GL.h"

namespace holdrun::render {

struct StreamVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color;
};

class StreamBuffer {
  public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Init();
    std::vector<StreamVertex>& vertices() { return verts; }
    // Two triangles a-b-c, a-c-d.
    void Quad(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c, const StreamVertex& d);
    // Streams and draws what was added since the last Draw as triangles (or GL_LINES); returns
    // the number of primitives.
    int Draw(GLenum mode = GL_TRIANGLES);
    bool empty() const { return verts.empty(); }

  private:
    std::vector<StreamVertex> verts;
    GLuint vao = 0;
    GLuint vbo = 0;
    size_t capacityBytes = 0;
};

}  // namespace holdrun::render
