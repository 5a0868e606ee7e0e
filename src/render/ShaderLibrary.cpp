/*
 * Holds the GLSL bodies of the three programs, builds them and looks up the uniform locations that
 * drawing code sets. The bodies carry no #version line, because ShaderProgram::Build puts one in
 * front for the dialect in use. ShaderLibrary::Build needs a current GL context and stores
 * locations only after all three programs have linked, so the location fields mean nothing until
 * it returns true. Surface and stream read position, UV and colour from the same attribute slots
 * and share one fog formula.
 */
#include "render/ShaderLibrary.h"

namespace holdrun::render {
namespace {

// Every literal is written as a float and every sampler is a sampler2D, so the same text is
// valid GLSL 3.30 and GLSL ES 3.00.
constexpr const char* kSurfaceVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform vec4 uUVTransform;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vColor;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    vUV = aUV * uUVTransform.xy + uUVTransform.zw;
    vColor = aColor;
    gl_Position = uViewProj * w;
}
)";

// With uClip on, fragments on the side the plane normal points to are dropped, and back faces seen
// through the opening take uCutColor, so the cut body looks filled. Normals are flipped on back
// faces so that they light from the visible side. Diffuse is 1.0 facing the light, 0.075 side-on
// and 0 facing away. Fog starts at uFog.x, grows by uFog.y per unit and is capped by uFog.z: with
// (10, 0.1, 0.8), a distance of 15 gives 0.5 * 0.8 = 0.4. Emission is added before the fog, so
// glowing surfaces fade too.
constexpr const char* kSurfaceFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTex;
uniform float uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCamPos;
uniform vec4 uSpec;
uniform vec3 uEmission;
uniform float uRim;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform float uClip;
uniform vec3 uPlaneNormal;
uniform vec3 uPlanePos;
uniform vec4 uCutColor;
uniform float uAlpha;
layout(location = 0) out vec4 fragColor;
void main() {
    if (uClip > 0.5 && dot(vWorld - uPlanePos, uPlaneNormal) > 0.0) discard;
    vec4 base = uColor * texture(uTex, vUV) * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
        if (uClip > 0.5) base = vec4(uCutColor.rgb, 1.0);
    }
    vec3 col = base.rgb;
    vec3 toCam = uCamPos - vWorld;
    float dist = length(toCam);
    if (uLit > 0.5) {
        vec3 v = toCam / max(dist, 0.0001);
        vec3 l = -uLightDir;
        float ndl = max(dot(n, l), 0.0);
        // A soft wrap keeps the shadow side readable on a small screen.
        float diffuse = ndl * 0.85 + 0.15 * (dot(n, l) * 0.5 + 0.5);
        vec3 h = normalize(l + v);
        float spec = pow(max(dot(n, h), 0.0), max(uSpec.w, 1.0)) * ndl;
        float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * uRim;
        col = base.rgb * (uAmbient + uLightColor * diffuse) + uSpec.rgb * uLightColor * spec + vec3(rim);
    }
    col += uEmission;
    float f = clamp((dist - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(col, uFogColor, f), base.a * uAlpha);
}
)";

// Three vertices with no attributes make one triangle that covers the screen: IDs 0, 1 and 2 give
// (-1, -1), (3, -1) and (-1, 3). A z equal to w puts it at the far plane.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Unprojects the pixel at the near and far planes and takes the direction between them, so camera
// position does not matter. Above the horizon the power 0.55 makes the top colour come in quickly:
// up = 0.25 is already about 47% uTop. Below it, uBottom is reached in full at up = -0.25.
constexpr const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = clamp(dir.y, -1.0, 1.0);
    vec3 col = up >= 0.0 ? mix(uHorizon.rgb, uTop.rgb, pow(up, 0.55)) : mix(uHorizon.rgb, uBottom.rgb, min(-up * 4.0, 1.0));
    fragColor = vec4(col, 1.0);
}
)";

// There is no model matrix, so positions must already be in the space uViewProj expects.
constexpr const char* kStreamVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Unlit: texture times vertex colour, then fog on the colour alone, so alpha keeps its value. A
// uFog.z of 0 turns the fog off.
constexpr const char* kStreamFragment = R"(
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTex;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform vec3 uCamPos;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 c = texture(uTex, vUV) * vColor;
    float f = clamp((length(uCamPos - vWorld) - uFog.x) * uFog.y, 0.0, 1.0) * uFog.z;
    fragColor = vec4(mix(c.rgb, uFogColor, f), c.a);
}
)";

}  // namespace

// Each build call stands to the left of && ok, so a failure does not skip the later programs and
// their errors are logged in the same run.
bool ShaderLibrary::Build() {
    bool ok = surface.program.Build("surface", kSurfaceVertex, kSurfaceFragment);
    ok = sky.program.Build("sky", kSkyVertex, kSkyFragment) && ok;
    ok = stream.program.Build("stream", kStreamVertex, kStreamFragment) && ok;
    if (!ok) return false;

    // These names must match the GLSL text exactly. The results are not checked, so a name changed
    // on one side only does not make Build return false.
    const ShaderProgram& s = surface.program;
    surface.model = s.Uniform("uModel");
    surface.viewProj = s.Uniform("uViewProj");
    surface.normalMat = s.Uniform("uNormalMat");
    surface.uvTransform = s.Uniform("uUVTransform");
    surface.color = s.Uniform("uColor");
    surface.tex = s.Uniform("uTex");
    surface.lit = s.Uniform("uLit");
    surface.lightDir = s.Uniform("uLightDir");
    surface.lightColor = s.Uniform("uLightColor");
    surface.ambient = s.Uniform("uAmbient");
    surface.camPos = s.Uniform("uCamPos");
    surface.spec = s.Uniform("uSpec");
    surface.emission = s.Uniform("uEmission");
    surface.rim = s.Uniform("uRim");
    surface.fog = s.Uniform("uFog");
    surface.fogColor = s.Uniform("uFogColor");
    surface.clip = s.Uniform("uClip");
    surface.planeNormal = s.Uniform("uPlaneNormal");
    surface.planePos = s.Uniform("uPlanePos");
    surface.cutColor = s.Uniform("uCutColor");
    surface.alpha = s.Uniform("uAlpha");

    sky.invViewProj = sky.program.Uniform("uInvViewProj");
    sky.top = sky.program.Uniform("uTop");
    sky.horizon = sky.program.Uniform("uHorizon");
    sky.bottom = sky.program.Uniform("uBottom");

    // Locations belong to one program, so names shared with the surface program are looked up
    // again here.
    stream.viewProj = stream.program.Uniform("uViewProj");
    stream.tex = stream.program.Uniform("uTex");
    stream.fog = stream.program.Uniform("uFog");
    stream.fogColor = stream.program.Uniform("uFogColor");
    stream.camPos = stream.program.Uniform("uCamPos");
    return true;
}

}  // namespace holdrun::render
