/*
 * Draws the scene once per active camera, in order of camera depth, each into its own part of the
 * window. For a camera it derives the matrices and view planes, clears, paints the sky, collects
 * the visible renderers into a list of items, sorts that list and draws it. Items with a mesh go
 * through the surface shader; lines and particles are built into vertices on the CPU and go
 * through the stream shader. The item list is rebuilt for each camera and holds plain pointers, so
 * it is of use only within that camera's pass.
 */
#include "render/SceneRenderer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/data/Log.h"
#include "platform/scene/Light.h"
#include "platform/scene/LineRenderer.h"
#include "platform/scene/MeshRenderer.h"
#include "platform/scene/ParticleSystem.h"
#include "platform/scene/RenderSettings.h"
#include "platform/scene/SkinnedMeshRenderer.h"

namespace holdrun::render {
namespace {

// Names are turned into ids once, so drawing looks values up by number rather than by string.
const int kColor = Material::PropertyToID("_Color");
const int kMainTex = Material::PropertyToID("_MainTex");
const int kTexture = Material::PropertyToID("_Texture");
const int kMainTexST = Material::PropertyToID("_MainTex_ST");
// A projected face carries its texture and tiling in its own slot.
const int kShadowTex = Material::PropertyToID("_ShadowTex");
const int kShadowTexST = Material::PropertyToID("_ShadowTex_ST");
// Water is coloured by its shallow gradient, whose alpha the colour scheme fades.
const int kWaterShallow = Material::PropertyToID("_DepthGradientShallow");
const int kSpecColor = Material::PropertyToID("_SpecColor");
const int kShininess = Material::PropertyToID("_Shininess");
const int kEmission = Material::PropertyToID("_EmissionColor");
const int kRim = Material::PropertyToID("_Rim");
const int kPlaneNormal = Material::PropertyToID("_PlaneNormal");
const int kPlanePosition = Material::PropertyToID("_PlanePosition");
const int kCutColor = Material::PropertyToID("_CutColor");
const int kTransparency = Material::PropertyToID("_Transparency");
const int kHorizon = Material::PropertyToID("_HorizonColor");
const int kGround = Material::PropertyToID("_GroundColor");

// From this queue on, items are sorted far to near and blended; below it they are grouped by
// material.
constexpr int kTransparentQueue = 2500;

glm::vec4 Value(const Material& m, int id, const glm::vec4& fallback) {
    const glm::vec4* v = m.FindValue(id);
    return v ? *v : fallback;
}

// The first slot that holds a texture wins. Null is a valid answer: surfaces and lines then get
// white, and particles the soft dot.
const Texture2D* SurfaceTexture(const Material& m) {
    if (const Texture2D* t = m.FindTexture(kMainTex)) return t;
    if (const Texture2D* t = m.FindTexture(kTexture)) return t;
    return m.FindTexture(kShadowTex);
}

std::shared_ptr<Texture2D> MakeSoftDot() {
    constexpr int n = 32;
    auto t = std::make_shared<Texture2D>(n, n);
    t->name = "Particle dot";
    t->repeat = false;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Maps pixel centres to -1..1: column 0 gives -0.96875 and column 31 gives 0.96875, so
            // the dot is symmetric.
            const float dx = (static_cast<float>(x) + 0.5f) / n * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / n * 2.0f - 1.0f;
            // One at the centre, zero on the unit circle and beyond, so the corners of the square
            // are fully transparent.
            const float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            // The smooth step curve flattens both ends: 0.5 stays 0.5, while 0.25 falls to about
            // 0.16, which hides the rim.
            t->SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, a * a * (3.0f - 2.0f * a)));
        }
    }
    t->Apply();
    return t;
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
}

bool SceneRenderer::Init(GpuCache& cache, ShaderLibrary& library) {
    gpu = &cache;
    lib = &library;
    stream.Init();
    // The sky is drawn without vertex buffers, but the core profile still wants a vertex array
    // bound.
    glGenVertexArrays(1, &emptyVao);
    renderers.reserve(1024);
    cameras.reserve(8);
    items.reserve(2048);
    particleTexture = MakeSoftDot();
    fallbackMaterial = std::make_shared<Material>("Holdrun/Lit");
    fallbackMaterial->name = "Missing material";
    // Bright magenta makes a renderer without a material stand out on screen.
    fallbackMaterial->SetMainColor(glm::vec4(1.0f, 0.0f, 1.0f, 1.0f));
    return true;
}

void SceneRenderer::Render(int width, int height, int64_t frame, RenderStats& stats) {
    frameNow = frame;
    // Set again by the first camera that draws; until then the stored matrix belongs to an earlier
    // frame.
    drewCameraB = false;
    glViewport(0, 0, width, height);
    cameras.clear();
    for (Camera* c : Registry<Camera>::All())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    // Lower depth is drawn first, so a higher camera paints over it. Equal depths fall back to the
    // slot, which keeps their order the same from frame to frame.
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {  // slots break ties
        return a->depth != b->depth ? a->depth < b->depth : a->GetSlot() < b->GetSlot();
    });
    // With no camera nothing else would clear the window, and the last picture would stay.
    if (cameras.empty()) {
        const glm::vec4 c = RenderSettings::fogColor;
        glClearColor(c.x, c.y, c.z, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    for (Camera* c : cameras) RenderCamera(*c, width, height, frame, stats);
}

void SceneRenderer::RenderCamera(Camera& camera, int width, int height, int64_t frame, RenderStats& stats) {
    // The rectangle is in fractions of the window: x, y, width, height. After clamping, a start
    // can still combine with a size that reaches past the edge, which the pixel sizes below cut
    // off.
    const glm::vec4 r = glm::clamp(camera.rect, glm::vec4(0.0f), glm::vec4(1.0f));
    if (!(r.z > 0.0f && r.w > 0.0f)) return;  // a picture closed to nothing
    const int vx = static_cast<int>(r.x * static_cast<float>(width));
    const int vy = static_cast<int>(r.y * static_cast<float>(height));
    // For a window 1280 wide, x 0.75 and width 0.5 give a start of 960 and a size of min(320, 640)
    // = 320. The floor of 1 keeps the aspect division valid.
    const int vw = std::max(1, std::min(width - vx, static_cast<int>(r.z * static_cast<float>(width))));
    const int vh = std::max(1, std::min(height - vy, static_cast<int>(r.w * static_cast<float>(height))));
    const bool part = vx != 0 || vy != 0 || vw != width || vh != height;
    glViewport(vx, vy, vw, vh);
    if (part) {  // the clear is not bound by the viewport
        glEnable(GL_SCISSOR_TEST);
        glScissor(vx, vy, vw, vh);
    }
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    View view;
    const glm::mat4 proj = camera.projectionMatrix(aspect);
    view.viewProj = proj * camera.worldToCameraMatrix();
    // Overwritten by each camera, so the one drawn last, on top, is the one kept for the debug
    // lines.
    topViewProj = view.viewProj;
    drewCameraB = true;
    const Transform* ct = camera.transform();
    view.position = ct->position();
    view.right = ct->right();
    view.up = ct->up();
    const glm::mat4& m = view.viewProj;
    // A point is in view when -w <= x, y, z <= w in clip space, so each pair of planes is the w
    // row plus and minus one axis row. The matrix is stored by columns, which is why a row is
    // gathered as m[0][i] to m[3][i]. Inside is the positive side.
    for (int i = 0; i < 3; ++i) {
        const glm::vec4 row(m[0][i], m[1][i], m[2][i], m[3][i]);
        const glm::vec4 w(m[0][3], m[1][3], m[2][3], m[3][3]);
        view.planes[i * 2] = w + row;
        view.planes[i * 2 + 1] = w - row;
    }
    // Unit normals make the plane results distances in world units. The whole vector is divided,
    // since scaling the normal alone would move the plane.
    for (glm::vec4& p : view.planes) p /= std::max(glm::length(glm::vec3(p)), 1e-6f);

    // A depth clear obeys the depth mask, so with writes off the old depths would remain.
    glDepthMask(GL_TRUE);
    if (camera.clearFlags == ECameraClear::SolidColor) {
        const glm::vec4 c = camera.backgroundColor;
        glClearColor(c.x, c.y, c.z, c.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (camera.clearFlags == ECameraClear::Depth) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    const auto& sky = RenderSettings::skybox;
    // Painted before the items and without writing depth, so whatever is drawn later covers it,
    // however far away.
    if (sky && sky->shader().kind == EShaderKind::Sky) DrawSky(view, glm::inverse(view.viewProj), stats);

    Collect(view, frame, stats);
    // Blended items need far-to-near order to mix correctly, with the renderer's sorting order
    // taking precedence over distance. For the others the depth buffer settles what is in front,
    // so they are grouped by material pointer; which group comes first does not matter.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= kTransparentQueue) {
            if (a.renderer->sortingOrder != b.renderer->sortingOrder)
                return a.renderer->sortingOrder < b.renderer->sortingOrder;
            return a.distance > b.distance;
        }
        return a.material < b.material;
    });

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // clockwise front faces, as the left-handed frame gives them
    glUseProgram(lib->surface.program.id());
    // Uniform values stay with their program, so these are sent once per camera. After a stream
    // draw it is enough to bind the program again.
    SetFrameUniforms(view);
    bool surfaceBound = true;
    for (const Item& item : items) {
        if (item.mesh) {
            if (!surfaceBound) {
                glUseProgram(lib->surface.program.id());
                surfaceBound = true;
            }
            DrawSurface(item, view, stats);
        } else {
            DrawStream(item, view, frame, stats);
            surfaceBound = false;
        }
    }
    // Item drawing may leave depth writes off and blending on. The next camera's clear and the
    // later passes start from this restored state.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    if (part) glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
}

// Tests a box against the six planes and hands back its distance from the eye, which is set even
// when the answer is false.
bool SceneRenderer::Visible(const View& view, const Bounds& local, const glm::mat4& model, float& distance) {
    const glm::vec3 c = glm::vec3(model * glm::vec4(local.center, 1.0f));
    // Taking absolute values of the axes gives the half size of the upright box around the turned
    // one. Extents of 1 turned 45 degrees about the vertical become about 1.41 across.
    const glm::mat3 a(glm::abs(glm::vec3(model[0])), glm::abs(glm::vec3(model[1])),
                      glm::abs(glm::vec3(model[2])));
    const glm::vec3 e = a * local.extents;
    distance = glm::length(c - view.position);
    for (const glm::vec4& p : view.planes) {
        const glm::vec3 n(p);
        // The first two terms are the centre's distance from the plane, the last is how far the
        // box reaches towards it. Only a box wholly behind one plane is refused, so one near a
        // corner of the view may pass unseen, but a visible one is not lost.
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0.0f) return false;
    }
    return true;
}

void SceneRenderer::AddMeshItems(Renderer& r, const GpuCache::MeshEntry* mesh, const glm::mat4& model,
                                 int subMeshes, float distance) {
    const auto& mats = r.sharedMaterials;
    // Bounded by the uploaded ranges as well as by the mesh's own count, so the index below stays
    // inside the list.
    for (int s = 0; s < subMeshes && s < static_cast<int>(mesh->subMeshes.size()); ++s) {
        if (mesh->subMeshes[static_cast<size_t>(s)].count == 0) continue;
        // With fewer materials than submeshes the last one repeats: three submeshes and two
        // materials use 0, 1, 1.
        const Material* mat =
            mats.empty() ? nullptr : mats[std::min(static_cast<size_t>(s), mats.size() - 1)].get();
        if (!mat) mat = fallbackMaterial.get();
        items.push_back({&r, mesh, mat, s, mat->GetRenderQueue(), distance, model});
    }
}

// Lists what this camera has to draw. Meshes are tested against the view before they are uploaded
// or posed, while lines and particles are added without such a test. Culled and skinned counts add
// up over the cameras, so a renderer seen by two cameras counts twice.
void SceneRenderer::Collect(const View& view, int64_t frame, RenderStats& stats) {
    items.clear();
    // The loop walks a copy, so a renderer registered or removed meanwhile cannot upset the
    // iteration. The vector's storage is reused between passes.
    renderers.assign(Registry<Renderer>::All().begin(), Registry<Renderer>::All().end());
    for (Renderer* r : renderers) {
        if (!r->IsActiveAndEnabled()) continue;
        float distance = 0.0f;
        switch (r->kind()) {
            case ERendererKind::Mesh: {
                const Mesh* mesh = static_cast<MeshRenderer*>(r)->mesh();
                if (!mesh || mesh->vertices.empty()) break;
                const glm::mat4& model = r->transform()->localToWorldMatrix();
                // Bounds never computed read as a point: draw rather than cull wrongly.
                if (glm::length(mesh->bounds.extents) > 0.0f &&
                    !Visible(view, mesh->bounds, model, distance)) {
                    ++stats.culled;
                    break;
                }
                if (const auto* e = gpu->Static(*mesh, frame))
                    AddMeshItems(*r, e, model, mesh->subMeshCount(), distance);
                break;
            }
            case ERendererKind::SkinnedMesh: {
                auto* smr = static_cast<SkinnedMeshRenderer*>(r);
                const Mesh* shared = smr->sharedMesh.get();
                if (!shared || shared->vertices.empty()) break;
                const glm::mat4 model = smr->bakeToWorld();
                // Cull on the rest bounds, generously, before paying for the pose.
                Bounds loose = shared->bounds;
                // A pose can reach beyond the rest shape, so half sizes of 0.4, 0.9, 0.3 are
                // tested as 1.3, 2.3, 1.1.
                loose.extents = loose.extents * 2.0f + glm::vec3(0.5f);
                if (!Visible(view, loose, model, distance)) {
                    ++stats.culled;
                    break;
                }
                // Asked for only after the view test, so characters out of view do not cost a pose
                // here.
                const SkinnedMeshRenderer::Pose& pose = smr->CurrentPose();
                if (const auto* e =
                        gpu->Skinned(GpuCache::KeyOf(*smr), *shared, pose.positions, pose.normals, frame)) {
                    stats.skinnedVertices += static_cast<int>(pose.positions.size());
                    AddMeshItems(*r, e, model, shared->subMeshCount(), distance);
                }
                break;
            }
            case ERendererKind::Line: {
                auto* lr = static_cast<LineRenderer*>(r);
                // One point makes no ribbon, and DrawStream divides by the number of points less
                // one.
                if (lr->positionCount() < 2) break;
                const glm::vec3 p = lr->useWorldSpace ? lr->GetPosition(0)
                                                      : lr->transform()->TransformPoint(lr->GetPosition(0));
                const Material* mat =
                    r->sharedMaterial() ? r->sharedMaterial().get() : fallbackMaterial.get();
                // The null mesh marks the item for DrawStream. Raising the queue to at least 2500
                // puts the line among the blended items even when its material has a lower queue.
                // Its first point stands for the whole line when sorting by distance.
                items.push_back({r, nullptr, mat, 0, std::max(mat->GetRenderQueue(), kTransparentQueue),
                                 glm::length(p - view.position), glm::mat4(1.0f)});
                break;
            }
            case ERendererKind::Particles: {
                auto* ps = static_cast<ParticleSystem*>(r);
                if (ps->particleCount() == 0) break;
                const Material* mat =
                    r->sharedMaterial() ? r->sharedMaterial().get() : fallbackMaterial.get();
                // The system is sorted as a whole by its transform's position; its particles are
                // not sorted among themselves.
                items.push_back({r, nullptr, mat, 0, std::max(mat->GetRenderQueue(), kTransparentQueue),
                                 glm::length(ps->transform()->position() - view.position), glm::mat4(1.0f)});
                break;
            }
        }
    }
}

void SceneRenderer::SetFrameUniforms(const View& view) {
    const auto& u = lib->surface;
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    // Used when the scene has no main light: a white light falling at a slant.
    glm::vec3 dir = SafeNormalize(glm::vec3(0.3f, -1.0f, 0.45f));
    glm::vec3 color(1.0f);
    if (const Light* l = Light::main()) {
        dir = l->direction();
        // A NaN or infinite intensity would spoil every lit pixel, so it counts as 1.
        color = glm::vec3(l->color) * (std::isfinite(l->intensity) ? l->intensity : 1.0f);
    }
    glUniform3fv(u.lightDir, 1, glm::value_ptr(dir));
    glUniform3fv(u.lightColor, 1, glm::value_ptr(color));
    glUniform3fv(u.ambient, 1, glm::value_ptr(glm::vec3(RenderSettings::ambientLight)));
    glUniform3fv(u.camPos, 1, glm::value_ptr(view.position));
    // The shader gets one over the span, so it needs no division: fog from 20 to 70 sends 0.02. A
    // span of nearly zero or below sends 10000, which makes the fog begin almost at once. The
    // third value switches it on.
    const float span = RenderSettings::fogEndDistance - RenderSettings::fogStartDistance;
    const glm::vec4 fog(RenderSettings::fogStartDistance, span > 1e-4f ? 1.0f / span : 1e4f,
                        RenderSettings::fog ? 1.0f : 0.0f, 0.0f);
    glUniform4fv(u.fog, 1, glm::value_ptr(fog));
    glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::vec3(RenderSettings::fogColor)));
    glUniform1i(u.tex, 0);
}

void SceneRenderer::SetBlend(const Material* m) {
    const EShaderKind k = m->shader().kind;
    // Either the shader or the queue can make a material transparent, so moving an opaque shader's
    // material to queue 2500 or above is enough to blend it.
    const bool transparent = m->shader().transparent || m->GetRenderQueue() >= kTransparentQueue;
    if (k == EShaderKind::Additive) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    } else if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        glDisable(GL_BLEND);
    }
    // A transparent surface is still hidden by what lies in front of it, but leaves no depth that
    // would hide things drawn after it.
    glDepthMask(transparent ? GL_FALSE : GL_TRUE);
}

void SceneRenderer::DrawSky(const View&, const glm::mat4& invViewProj, RenderStats& stats) {
    const Material& m = *RenderSettings::skybox;
    const auto& u = lib->sky;
    // The sky sets all the state it needs, since it runs before the item loop has set any. Depth
    // testing and writing come back on at the end; culling stays off because DrawSurface chooses
    // it per item.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glUseProgram(u.program.id());
    glUniformMatrix4fv(u.invViewProj, 1, GL_FALSE, glm::value_ptr(invViewProj));
    // Falling back to the fog colour lets distant fogged surfaces merge into the horizon. The
    // ground colour falls back to the horizon in turn.
    const glm::vec4 horizon = Value(m, kHorizon, RenderSettings::fogColor);
    glUniform4fv(u.top, 1, glm::value_ptr(Value(m, kColor, glm::vec4(0.35f, 0.6f, 0.95f, 1.0f))));
    glUniform4fv(u.horizon, 1, glm::value_ptr(horizon));
    glUniform4fv(u.bottom, 1, glm::value_ptr(Value(m, kGround, horizon)));
    glBindVertexArray(emptyVao);
    // Three vertices without buffers; the shader has to make their positions itself.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    ++stats.triangles;
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void SceneRenderer::DrawSurface(const Item& item, const View&, RenderStats& stats) {
    const auto& u = lib->surface;
    const Material& m = *item.material;
    const EShaderKind kind = m.shader().kind;
    SetBlend(&m);
    // A body can be cut by a plane, and its inner faces would vanish if back faces were dropped.
    const bool twoSided = m.doubleSided || kind == EShaderKind::Body;
    if (twoSided) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
    }
    glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
    // The inverse transpose keeps normals at right angles to a surface under uneven scale: a
    // stretch of 2 along x scales the normal's x by 0.5.
    const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item.model)));
    glUniformMatrix3fv(u.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
    // Tiling in the first two values, offset in the last two. The main slot wins over the
    // projected one, and a material with neither gets the texture as it is.
    const glm::vec4 st = Value(m, kMainTexST, Value(m, kShadowTexST, glm::vec4(1.0f, 1.0f, 0.0f, 0.0f)));
    glUniform4fv(u.uvTransform, 1, glm::value_ptr(st));
    glUniform4fv(u.color, 1, glm::value_ptr(Value(m, kColor, Value(m, kWaterShallow, glm::vec4(1.0f)))));
    const bool lit = kind == EShaderKind::Lit || kind == EShaderKind::Body;
    glUniform1f(u.lit, lit ? 1.0f : 0.0f);
    const glm::vec4 spec = Value(m, kSpecColor, glm::vec4(0.2f, 0.2f, 0.2f, 1.0f));
    const float shininess = Value(m, kShininess, glm::vec4(24.0f)).x;
    // The shininess travels in the fourth component of the specular colour.
    glUniform4f(u.spec, spec.x, spec.y, spec.z, shininess);
    glUniform3fv(u.emission, 1, glm::value_ptr(glm::vec3(Value(m, kEmission, glm::vec4(0.0f)))));
    glUniform1f(u.rim, Value(m, kRim, glm::vec4(0.0f)).x);
    const bool clip = kind == EShaderKind::Body;
    // Sent for every item, because the value of the previous draw stays in the program. With 0 the
    // plane values may be left over from another body, so they are sent only when needed.
    glUniform1f(u.clip, clip ? 1.0f : 0.0f);
    if (clip) {
        // The reset values (up, 100 up) leave the body whole.
        glUniform3fv(u.planeNormal, 1,
                     glm::value_ptr(glm::vec3(Value(m, kPlaneNormal, glm::vec4(0, 1, 0, 0)))));
        glUniform3fv(u.planePos, 1,
                     glm::value_ptr(glm::vec3(Value(m, kPlanePosition, glm::vec4(0, 100, 0, 0)))));
        glUniform4fv(u.cutColor, 1,
                     glm::value_ptr(Value(m, kCutColor, glm::vec4(0.55f, 0.85f, 0.45f, 1.0f))));
    }
    const glm::vec4* transparency = m.FindValue(kTransparency);
    glUniform1f(u.alpha, transparency ? Clamp01(transparency->x) : 1.0f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu->Texture(SurfaceTexture(m), frameNow));
    const auto& range = item.mesh->subMeshes[static_cast<size_t>(item.subMesh)];
    glBindVertexArray(item.mesh->vao);
    // With an index buffer bound the last argument is an offset in bytes: a range starting at
    // index 36 begins at byte 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(range.first) * sizeof(uint32_t)));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(range.count / 3);
}

// Builds camera-facing quads in the shared stream buffer and draws them at once. A line becomes a
// ribbon of joined quads, a particle system one square per particle; both are coloured by the
// material's tint.
void SceneRenderer::DrawStream(const Item& item, const View& view, int64_t frame, RenderStats& stats) {
    const Material& m = *item.material;
    const glm::vec4 tint = Value(m, kColor, glm::vec4(1.0f));
    const Texture2D* tex = SurfaceTexture(m);
    auto& verts = stream.vertices();
    if (item.renderer->kind() == ERendererKind::Line) {
        const auto* lr = static_cast<const LineRenderer*>(item.renderer);
        const auto& pts = lr->positions();
        const size_t n = pts.size();
        const Transform* t = lr->transform();
        auto point = [&](size_t i) { return lr->useWorldSpace ? pts[i] : t->TransformPoint(pts[i]); };
        glm::vec3 prevL(0.0f), prevR(0.0f);
        glm::vec4 prevC(1.0f);
        float prevU = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const glm::vec3 p = point(i);
            // The direction runs from the previous point to the next, which smooths the bends. At
            // either end the point itself stands in for the missing neighbour.
            const glm::vec3 dir = point(std::min(i + 1, n - 1)) - point(i > 0 ? i - 1 : 0);
            // At right angles to both the line and the eye's direction, so the ribbon's flat side
            // faces the camera. When the line points straight at the eye or its points coincide,
            // the cross product vanishes and the camera's right is used.
            const glm::vec3 side = SafeNormalize(glm::cross(dir, view.position - p), view.right);
            const float k = static_cast<float>(i) / static_cast<float>(n - 1);
            // Half the width goes to each side: from 0.4 to 0.2, the middle of the line is 0.3
            // wide and gets 0.15.
            const float half = 0.5f * Lerp(lr->startWidth, lr->endWidth, k);
            const glm::vec4 c = lr->ColorAt(k) * tint;
            const glm::vec3 l = p - side * half, r = p + side * half;
            if (i > 0) {
                // Each quad starts on the edge where the last one ended, so the ribbon has no
                // gaps. The texture runs along the line in u and across it in v.
                stream.Quad({prevL, {prevU, 0.0f}, prevC}, {l, {k, 0.0f}, c}, {r, {k, 1.0f}, c},
                            {prevR, {prevU, 1.0f}, prevC});
            }
            prevL = l;
            prevR = r;
            prevC = c;
            prevU = k;
        }
    } else {
        const auto* ps = static_cast<const ParticleSystem*>(item.renderer);
        if (!tex) tex = particleTexture.get();
        for (const Particle& p : ps->particles()) {
            const glm::vec4 c = ps->ColorAt(p) * tint;
            // Half steps along the camera's own axes keep the square centred on the particle and
            // flat to the screen.
            const glm::vec3 r = view.right * (p.size * 0.5f), u = view.up * (p.size * 0.5f);
            stream.Quad({p.position - r - u, {0, 0}, c}, {p.position - r + u, {0, 1}, c},
                        {p.position + r + u, {1, 1}, c}, {p.position + r - u, {1, 0}, c});
        }
    }
    if (verts.empty()) return;
    const auto& u = lib->stream;
    glUseProgram(u.program.id());
    // The stream program has its own uniforms and is also used by the debug lines, which send a
    // different fog, so the full set is sent with each draw.
    glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(view.viewProj));
    const float span = RenderSettings::fogEndDistance - RenderSettings::fogStartDistance;
    glUniform4f(u.fog, RenderSettings::fogStartDistance, span > 1e-4f ? 1.0f / span : 1e4f,
                RenderSettings::fog ? 1.0f : 0.0f, 0.0f);
    glUniform3fv(u.fogColor, 1, glm::value_ptr(glm::vec3(RenderSettings::fogColor)));
    glUniform3fv(u.camPos, 1, glm::value_ptr(view.position));
    glUniform1i(u.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu->Texture(tex, frame));
    SetBlend(&m);
    // Streamed geometry is blended even when its material is opaque, which overrides the choice
    // SetBlend just made.
    if (m.shader().kind != EShaderKind::Additive) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    // Overlapping particles of one system would otherwise cut square holes into each other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    stats.triangles += stream.Draw();
    ++stats.drawCalls;
}

}  // namespace holdrun::render
