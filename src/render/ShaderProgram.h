#pragma once
// One linked GLSL program. Sources are written once for both dialects; only the version line
// differs ("#version 330 core" on the desktop, "#version 300 es" with default precisions on a
// phone).
#include <string>
#include <string_view>

#include "render/GL.h"

namespace holdrun::render {

class ShaderProgram {
  public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure logs the compiler's words and returns false.
    bool Build(std::string_view label, std::string_view vertexBody, std::string_view fragmentBody);
    // The dialect follows the context: a phone build always has ES; a desktop may be given an ES
    // context too (tests check that every program compiles as GLSL ES 3.00 that way).
    static void UseEsDialect(bool es) { esDialect = es; }
    static std::string VersionLine();

    GLuint id() const { return program; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program, name); }

  private:
#if defined(HOLDRUN_GLES)
    static inline bool esDialect = true;
#else
    static inline bool esDialect = false;
#endif
    GLuint program = 0;
};

}  // namespace holdrun::render
