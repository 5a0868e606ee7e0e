/*
 * Turns a vertex and a fragment body into a linked GL program that the object owns. Build puts the
 * same version header before both bodies, compiles them, and replaces the held program only after
 * the new one links, so a failed build leaves the earlier one usable. The destructor deletes the
 * program, so the GL context must outlive the object.
 */
#include "render/ShaderProgram.h"

#include <vector>

#include "platform/data/Log.h"

namespace holdrun::render {
namespace {

// Returns a shader the caller must delete, or 0 after logging the compiler's message.
GLuint Compile(GLenum type, const std::string& source, std::string_view label) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so an empty log still reads as a valid string.
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetShaderInfoLog(s, len, nullptr, log.data());
        Log::Error("Render", std::string(label) + (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (program) glDeleteProgram(program);
}

// GLSL ES gives fragment shaders no default float precision, hence the extra lines. esDialect must
// be set before Build.
std::string ShaderProgram::VersionLine() {
    return esDialect ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2D;\n"
                     : "#version 330 core\n";
}

bool ShaderProgram::Build(std::string_view label, std::string_view vertexBody,
                          std::string_view fragmentBody) {
    const std::string head = VersionLine();
    const GLuint vs = Compile(GL_VERTEX_SHADER, head + std::string(vertexBody), label);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, head + std::string(fragmentBody), label);
    // Checked after both compiles, so errors in either stage are logged.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // The shaders are still attached, so GL only marks them and frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(std::max(len, 1)), '\0');
        glGetProgramInfoLog(p, len, nullptr, log.data());
        Log::Error("Render", std::string(label) + " program does not link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    if (program) glDeleteProgram(program);
    program = p;
    return true;
}

}  // namespace holdrun::render
