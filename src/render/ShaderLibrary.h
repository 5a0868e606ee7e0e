#pragma once
// The three programs the renderer draws with and their uniform locations: surfaces (every mesh,
// lit or not, clipped or not), the sky gradient, and streamed geometry (lines, particles and the
// interface).
#include "render/ShaderProgram.h"

namespace holdrun::render {

class ShaderLibrary {
  public:
    bool Build();

    struct Surface {
        ShaderProgram program;
        GLint model, viewProj, normalMat, uvTransform;
        GLint color, tex, lit, lightDir, lightColor, ambient, camPos, spec, emission, rim;
        GLint fog, fogColor, clip, planeNormal, planePos, cutColor, alpha;
    } surface;

    struct Sky {
        ShaderProgram program;
        GLint invViewProj, top, horizon, bottom;
    } sky;

    struct Stream {
        ShaderProgram program;
        GLint viewProj, tex, fog, fogColor, camPos;
    } stream;
};

}  // namespace holdrun::render
