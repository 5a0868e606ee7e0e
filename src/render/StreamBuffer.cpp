/*
 * Collects vertices on the CPU, sends them to one GL buffer in a single draw and then empties the
 * list. Init() needs a current GL context and must come before the first Draw(), because it
 * records the attribute layout in the vertex array that Draw() binds. Clearing the vector keeps
 * its memory, so refilling it seldom allocates.
 */
#include "render/StreamBuffer.h"

#include <cstddef>

namespace holdrun::render {

StreamBuffer::~StreamBuffer() {
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
}

void StreamBuffer::Init() {
    verts.reserve(16384);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const GLsizei stride = sizeof(StreamVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, position)));
    // Location 1 stays disabled, so a shader drawn from here takes its inputs at 0, 2 and 3.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
    glBindVertexArray(0);
}

void StreamBuffer::Quad(const StreamVertex& a, const StreamVertex& b, const StreamVertex& c,
                        const StreamVertex& d) {
    verts.push_back(a);
    verts.push_back(b);
    verts.push_back(c);
    verts.push_back(a);
    verts.push_back(c);
    verts.push_back(d);
}

int StreamBuffer::Draw(GLenum mode) {
    // Without a vertex array the queued vertices are dropped rather than piling up for a later
    // call.
    if (verts.empty() || !vao) {
        verts.clear();
        return 0;
    }
    const size_t bytes = verts.size() * sizeof(StreamVertex);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    // Capacity at least doubles when it grows: from 3600 bytes, a need of 4320 gives 7200, while a
    // need of 10800 gives 10800.
    if (bytes > capacityBytes) capacityBytes = std::max(bytes, capacityBytes * 2);
    // Passing null at full capacity asks for fresh storage, so the upload need not wait for
    // earlier draws still reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), verts.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(verts.size()));
    glBindVertexArray(0);
    const int primitives = static_cast<int>(verts.size() / (mode == GL_LINES ? 2 : 3));
    verts.clear();
    return primitives;
}

}  // namespace holdrun::render
