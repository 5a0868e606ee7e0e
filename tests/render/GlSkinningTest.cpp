// On a real GL context: the vertex positions the GPU draws a posed runner with are, bit for bit,
// the ones the cut's snapshot bakes. Runs under a virtual display.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "content/RunnerBody.h"
#include "platform/anim/Animator.h"
#include "platform/scene/Camera.h"
#include "platform/core/Engine.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "render/FrameRenderer.h"
#include "render/GL.h"
#include "render/ShaderLibrary.h"

using namespace holdrun;

namespace {

struct GlContext {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    GlContext() {
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        window = SDL_CreateWindow("test", 0, 0, 270, 480, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (window) context = SDL_GL_CreateContext(window);
    }
    ~GlContext() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
    }
};

}  // namespace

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
        cam->transform()->SetPositionAndRotation({0.0f, 1.2f, 4.0f}, Euler(0.0f, 180.0f, 0.0f));
        body = engine.CreateGameObject("Runner");
        RunnerBody::Build(*body, RunnerBody::LaneColor(0), RunnerBody::LaneCutColor(0));
    }
    auto* a = body->GetComponent<Animator>();
    a->SetBool("RunB", true);
    a->SetFloat("RunSpeed", 2.5f);
    engine.onDraw = [&] { renderer.Render(270, 480); };
    for (int i = 0; i < 17; ++i) engine.Tick(1.0f / 60.0f);

    std::vector<SkinnedMeshRenderer*> renderers;
    body->GetComponentsInChildren(renderers);
    ASSERT_EQ(renderers.size(), 4u);
    for (SkinnedMeshRenderer* smr : renderers) {
        SCOPED_TRACE(smr->gameObject()->GetName());
        const auto* entry = renderer.gpuCache().FindSkinned(render::GpuCache::KeyOf(*smr));
        ASSERT_NE(entry, nullptr);
        std::vector<glm::vec3> drawn(entry->vertexCount), drawnNormals(entry->vertexCount);
        glBindBuffer(GL_ARRAY_BUFFER, entry->positions);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(drawn.size() * sizeof(glm::vec3)),
                           drawn.data());
        glBindBuffer(GL_ARRAY_BUFFER, entry->normals);
        glGetBufferSubData(GL_ARRAY_BUFFER, 0,
                           static_cast<GLsizeiptr>(drawnNormals.size() * sizeof(glm::vec3)),
                           drawnNormals.data());
        ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        Mesh baked;
        smr->BakeMesh(baked);
        ASSERT_EQ(baked.vertices.size(), drawn.size());
        EXPECT_EQ(baked.vertices, drawn);
        EXPECT_EQ(baked.normals, drawnNormals);
        EXPECT_NE(baked.vertices, smr->sharedMesh->vertices);  // posed, not at rest
    }
    EXPECT_GT(renderer.lastStats().drawCalls, 0);
}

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
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES 3"), std::string::npos) << version;
    render::ShaderProgram::UseEsDialect(true);
    render::ShaderLibrary library;
    EXPECT_TRUE(library.Build());
    render::ShaderProgram::UseEsDialect(false);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
}
