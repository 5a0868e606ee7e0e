// On a real GL context: the vertex positions the GPU draws a posed runner with are, bit for bit,
// the ones the cut's snapshot bakes. Runs under a virtual display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "content/RunnerBody.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/scene/Camera.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "render/FrameRenderer.h"
#include "render/GL.h"
#include "render/ShaderLibrary.h"

using namespace holdrun;

namespace {

// Owns SDL video, a hidden window and a core 3.3 context for one test. When a step of the
// constructor fails, the members after it stay null, and the tests skip on a null context. A test
// declares it before its renderer and engine, so it is destroyed after them and the context
// outlives both.
struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        // SDL reads these attributes when it creates the window and context, so they have to be
        // set first.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("test", 0, 0, 270, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~GlContext() {
        // Teardown runs in reverse order of creation, and each step checks its handle because
        // construction may have stopped halfway.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

// The pose reaches the test by two routes: the engine ticks and the renderer fills its GPU
// buffers, then BakeMesh computes the same pose on the CPU. No tick may come between the last draw
// and the bake, or the two would belong to different moments.
TEST(RenderGl, GpuPoseIsTheBakedSnapshot) {
    GlContext gl;
    if (!gl.context) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
    render::FrameRenderer renderer;
    ASSERT_TRUE(renderer.Init());
    Engine engine;
    GameObject* body = nullptr;
    {
        Engine::BuildScope scope;
        GameObject* cam = engine.CreateGameObject("Camera");
        cam->AddComponent<Camera>();
        // An unrotated camera looks along +z, so the half turn about y makes this one look from z
        // = 4 back towards the origin.
        cam->transform()->SetPositionAndRotation({0.0f, 1.2f, 4.0f}, Euler(0.0f, 180.0f, 0.0f));
        body = engine.CreateGameObject("Runner");
        RunnerBody::Build(*body, RunnerBody::LaneColor(0), RunnerBody::LaneCutColor(0));
    }
    auto* a = body->GetComponent<Animator>();
    a->SetBool("RunB", true);
    a->SetFloat("RunSpeed", 2.5f);
    engine.onDraw = [&] { renderer.Render(270, 480); };
    // Seventeen ticks of 1/60 s are about 0.28 s of running, enough to bring the body out of its
    // rest pose.
    for (int i = 0; i < 17; ++i) engine.Tick(1.0f / 60.0f);

    std::vector<SkinnedMeshRenderer*> renderers;
    body->GetComponentsInChildren(renderers);
    // An exact count, so the loop below cannot pass by finding nothing to compare.
    ASSERT_EQ(renderers.size(), 4u);
    for (SkinnedMeshRenderer* smr : renderers) {
        SCOPED_TRACE(smr->gameObject()->GetName());
        const auto* entry = renderer.gpuCache().FindSkinned(render::GpuCache::KeyOf(*smr));
        ASSERT_NE(entry, nullptr);
        // The buffers are read as tightly packed vec3, 12 bytes a vertex: 100 vertices make 1200
        // bytes. The vectors take their size from the cache entry, so the comparison with the
        // baked size also checks the entry's count.
        std::vector<glm::vec3> drawn(entry->vertexCount), drawnNormals(entry->vertexCount);
        glBindBuffer(GL_ARRAY_BUFFER, entry->positions);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(drawn.size() * sizeof(glm::vec3)),
                           drawn.data());
        // Normals live in a buffer of their own; binding it replaces the positions on the same
        // target.
        glBindBuffer(GL_ARRAY_BUFFER, entry->normals);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0,
                           static_cast<GLsizeiptr>(drawnNormals.size() * sizeof(glm::vec3)),
                           drawnNormals.data());
        // A read beyond the end of a buffer raises a GL error and leaves the vectors at their
        // initial contents, so the error is checked before the data is compared.
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Mesh baked;
        smr->BakeMesh(baked);
        ASSERT_EQ(baked.vertices.size(), drawn.size());
        // Compared with plain equality and no tolerance: both routes must do the same arithmetic
        // in the same order, and a rounding difference in one component fails the test.
        EXPECT_EQ(baked.vertices, drawn);
        EXPECT_EQ(baked.normals, drawnNormals);
        EXPECT_NE(baked.vertices, smr->sharedMesh->vertices);  // posed, not at rest
    }
    EXPECT_GT(renderer.lastStats().drawCalls, 0);
}

// Sets up its own window instead of using GlContext, which asks for a desktop core profile.
TEST(RenderGl, ProgramsCompileAsGlslEs300) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window = SDL_CreateWindow("es", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        GTEST_SKIP() << "no OpenGL ES 3.0 context: " << SDL_GetError();
    }
    // glGetString needs a current context, which SDL_GL_CreateContext has just provided. The
    // version string shows whether the driver really gave ES.
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
    // The dialect is a static switch shared by the whole process. It is set before Build and put
    // back afterwards, so that tests running later build for desktop GL. Build is checked with
    // EXPECT, not ASSERT, so a failure still reaches the reset and the teardown.
    render::ShaderProgram::UseEsDialect(true);
    render::ShaderLibrary library;
    EXPECT_TRUE(library.Build());
    render::ShaderProgram::UseEsDialect(false);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// Debug lines: drawn with the scene camera over the scene, only while a source is set, and not
// counted in the frame's figures. Drawn into an offscreen target so the pixels read back are
// defined whatever the virtual display does with a hidden window.
TEST(RenderGl, DebugLinesDrawWithTheSceneCamera) {
    GlContext gl;
    if (!gl.context) GTEST_SKIP() << "no OpenGL 3.3 context: " << SDL_GetError();
    constexpr int kW = 64, kH = 64;
    GLuint fbo = 0, color = 0, depth = 0;
    glGenFramebuffers(1, &fbo);
    // Bound once and kept: the ticks draw into this target and glReadPixels reads from it, so the
    // test relies on nothing rebinding the framebuffer before the end.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));

    render::FrameRenderer renderer;
    ASSERT_TRUE(renderer.Init());
    Engine engine;
    {
        Engine::BuildScope scope;
        GameObject* cam = engine.CreateGameObject("Camera");
        auto* c = cam->AddComponent<Camera>();
        // Black, so a red pixel can only come from a debug line.
        c->backgroundColor = {0.0f, 0.0f, 0.0f, 1.0f};
        cam->transform()->SetPosition({0.0f, 0.0f, -5.0f});  // looking along +z at the origin
    }
    engine.onDraw = [&] { renderer.Render(kW, kH); };
    // The red share of the middle column: one row of red for a horizontal line through the middle.
    auto redRows = [&] {
        // 64 x 64 pixels of 4 bytes are 16384 bytes.
        std::vector<uint8_t> px(static_cast<size_t>(kW * kH * 4));
        glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
        int rows = 0;
        for (int y = 0; y < kH; ++y) {
            // The pixel at x = 32 of row y: row 0 starts at byte 128, row 32 at (32 * 64 + 32) * 4
            // = 8320.
            const uint8_t* p = &px[static_cast<size_t>((y * kW + kW / 2) * 4)];
            if (p[0] > 200 && p[1] < 50 && p[2] < 50) ++rows;
        }
        return rows;
    };

    // A frame with no source set gives the baseline draw call count that the cases below must
    // reproduce.
    engine.Tick(1.0f / 60.0f);
    const int plainDrawCalls = renderer.lastStats().drawCalls;
    EXPECT_EQ(redRows(), 0);
    EXPECT_EQ(renderer.lastDebugLineCount(), 0);

    // The line at z = -10 lies five units behind the camera at z = -5: it colours no row, yet it
    // still counts as one line, since the count is of lines supplied and not of lines visible.
    const struct {
        const char* name;
        std::vector<render::DebugLine> lines;
        int expectedRows;
    } cases[] = {
        {"across the view", {{{-10.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}}}, 1},
        {"behind the camera", {{{-10.0f, 0.0f, -10.0f}, {10.0f, 0.0f, -10.0f}, {1.0f, 0.0f, 0.0f}}}, 0},
        {"none this frame", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The source holds a reference to the current case, and each round replaces it before the
        // next tick. It is taken away after the loop, while the cases still exist.
        renderer.SetDebugLineSource([&](std::vector<render::DebugLine>& out) {
            EXPECT_TRUE(out.empty()) << "the list is cleared for each frame";
            out.insert(out.end(), c.lines.begin(), c.lines.end());
        });
        engine.Tick(1.0f / 60.0f);
        EXPECT_EQ(redRows(), c.expectedRows);
        EXPECT_EQ(renderer.lastDebugLineCount(), static_cast<int>(c.lines.size()));
        EXPECT_EQ(renderer.lastStats().drawCalls, plainDrawCalls);
    }
    renderer.SetDebugLineSource(nullptr);
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(redRows(), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    // The default framebuffer is bound again before the target is deleted, all while the context
    // is still alive.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &fbo);
}
