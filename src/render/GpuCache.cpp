/*
 * Keeps one GPU entry per mesh, per skinned renderer and per texture, and uploads again when the
 * source's version differs from the one noted in the entry. Lookups stamp the entry with the frame
 * number, and Sweep frees those whose stamp has grown old. Static and skinned meshes share Upload;
 * a skinned entry then has its positions and normals overwritten with the pose on each request.
 * The calls, the destructor included, need the OpenGL context to be current.
 */
#include "render/GpuCache.h"

#include "platform/data/Log.h"

namespace holdrun::render {
namespace {

// Two seconds at 60 frames a second, so something briefly out of view is not uploaded again.
constexpr int64_t kUnusedFrames = 120;

// Fills one buffer and ties it to a shader input. The tie is recorded in the vertex array bound at
// the time, so the caller binds that first. The location numbers have to match the shader's
// inputs.
void Attribute(GLuint buffer, GLuint location, GLint components, const void* data, size_t bytes,
               GLenum usage) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, usage);
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, 0, nullptr);
}

}  // namespace

GpuCache::~GpuCache() {
    for (auto& [k, e] : staticMeshes) Free(e);
    for (auto& [k, e] : skinnedMeshes) Free(e);
    for (auto& [k, t] : textures) glDeleteTextures(1, &t.id);
}

void GpuCache::Free(MeshEntry& e) {
    const GLuint buffers[] = {e.positions, e.normals, e.uvs, e.colors, e.indices};
    // OpenGL ignores zero names, so an entry that was never uploaded can be freed too.
    glDeleteBuffers(5, buffers);
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    // The reset puts the version back to its "nothing uploaded" value, so a reused entry would
    // upload afresh.
    e = MeshEntry{};
}

bool GpuCache::Upload(MeshEntry& e, const Mesh& mesh, bool streamPositions) {
    std::string why;
    if (!mesh.IsValid(&why)) {
        Log::Once(ELogLevel::Error, "mesh-invalid:" + std::to_string(mesh.id()), "Render",
                  "mesh \"" + mesh.name + "\" is not drawn: " + why);
        return false;
    }
    const size_t n = mesh.vertices.size();
    // Names are made once and kept, so a new version refills the same buffers and the vertex array
    // stays the same.
    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        GLuint b[5];
        glGenBuffers(5, b);
        e.positions = b[0];
        e.normals = b[1];
        e.uvs = b[2];
        e.colors = b[3];
        e.indices = b[4];
    }
    glBindVertexArray(e.vao);
    const GLenum posUsage =
        streamPositions ? GL_STREAM_DRAW : (mesh.dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
    Attribute(e.positions, 0, 3, mesh.vertices.data(), n * sizeof(glm::vec3), posUsage);
    const std::vector<glm::vec3>* normals = &mesh.normals;
    // A missing or wrongly sized array is replaced by one value per vertex: normals up,
    // coordinates zero, colours white. The shader reads all four inputs for each vertex, so a
    // shorter buffer would be read past its end.
    if (mesh.normals.size() != n) {
        scratchNormal.assign(n, glm::vec3(0, 1, 0));
        normals = &scratchNormal;
    }
    Attribute(e.normals, 1, 3, normals->data(), n * sizeof(glm::vec3), posUsage);
    const std::vector<glm::vec2>* uvs = &mesh.uv;
    if (mesh.uv.size() != n) {
        scratchUv.assign(n, glm::vec2(0.0f));
        uvs = &scratchUv;
    }
    Attribute(e.uvs, 2, 2, uvs->data(), n * sizeof(glm::vec2), GL_STATIC_DRAW);
    const std::vector<glm::vec4>* colors = &mesh.colors;
    if (mesh.colors.size() != n) {
        scratchColor.assign(n, glm::vec4(1.0f));
        colors = &scratchColor;
    }
    Attribute(e.colors, 3, 4, colors->data(), n * sizeof(glm::vec4), GL_STATIC_DRAW);

    // The submeshes share one index buffer, sized first and then filled piece by piece. Counts of
    // 36, 0 and 12 give the ranges (0, 36), (36, 0) and (36, 12); the empty one keeps its place so
    // submesh numbers still match.
    size_t total = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) total += mesh.GetIndices(s).size();
    // The index buffer binding is stored in the vertex array, so this must happen while that is
    // bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(uint32_t)), nullptr,
                 GL_STATIC_DRAW);
    e.subMeshes.clear();
    size_t offset = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& idx = mesh.GetIndices(s);
        if (!idx.empty())
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLintptr>(offset * sizeof(uint32_t)),
                            static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data());
        e.subMeshes.push_back({static_cast<uint32_t>(offset), static_cast<uint32_t>(idx.size())});
        offset += idx.size();
    }
    // Unbound so that a later index buffer binding cannot change this mesh's vertex array.
    glBindVertexArray(0);
    e.vertexCount = static_cast<uint32_t>(n);
    // A mesh without vertices counts as not drawable, though it is not reported as an error.
    return n > 0;
}

const GpuCache::MeshEntry* GpuCache::Static(const Mesh& mesh, int64_t frame) {
    MeshEntry& e = staticMeshes[mesh.id()];
    e.lastUsed = frame;
    // The version is noted before the upload, so a mesh that fails is not tried again each frame,
    // only once it changes.
    if (e.sourceVersion != mesh.version()) {
        e.sourceVersion = mesh.version();
        e.sourceId = mesh.id();
        e.valid = Upload(e, mesh, false);
    }
    // The map keeps its entries in place when it grows, so the pointer holds until a sweep removes
    // the entry.
    return e.valid ? &e : nullptr;
}

const GpuCache::MeshEntry* GpuCache::Skinned(uint64_t key, const Mesh& shared,
                                             const std::vector<glm::vec3>& positions,
                                             const std::vector<glm::vec3>& normals, int64_t frame) {
    MeshEntry& e = skinnedMeshes[key];
    e.lastUsed = frame;
    // The id is compared as well, because a renderer can be given another mesh that happens to
    // have the same version.
    if (e.sourceId != shared.id() || e.sourceVersion != shared.version()) {
        e.sourceId = shared.id();
        e.sourceVersion = shared.version();
        e.valid = Upload(e, shared, true);
    }
    // The indices refer to the shared mesh's vertices, so a pose of another length cannot be drawn
    // with them.
    if (!e.valid || positions.size() != e.vertexCount || normals.size() != e.vertexCount) return nullptr;
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(positions.size() * sizeof(glm::vec3));
    // No vertex array is needed here: it refers to the buffers by name, and refilling a buffer
    // keeps its name.
    glBindBuffer(GL_ARRAY_BUFFER, e.positions);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);  // orphan: no wait on the last draw
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, positions.data());
    glBindBuffer(GL_ARRAY_BUFFER, e.normals);
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, normals.data());
    return &e;
}

const GpuCache::MeshEntry* GpuCache::FindSkinned(uint64_t key) const {
    auto it = skinnedMeshes.find(key);
    return it != skinnedMeshes.end() && it->second.valid ? &it->second : nullptr;
}

GLuint GpuCache::Texture(const Texture2D* t, int64_t frame) {
    // A null texture becomes plain white, which leaves a colour multiplied by it as it was.
    if (!t) t = Texture2D::White().get();
    TextureEntry& e = textures[t->id()];
    e.lastUsed = frame;
    // An unchanged version returns without binding anything, so the caller binds the texture
    // itself. Wrap and filter settings are also set only past this line, so changing one takes
    // effect with a new version.
    if (e.version == t->version()) return e.id;
    e.version = t->version();
    if (!e.id) glGenTextures(1, &e.id);
    glBindTexture(GL_TEXTURE_2D, e.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 t->pixels().data());
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    const GLint mag = t->linearFilter ? GL_LINEAR : GL_NEAREST;
    GLint minf = mag;
    // A mipmap filter is chosen only when the levels have been made; without them such a filter
    // would leave the texture incomplete.
    if (t->mipmaps) {
        glGenerateMipmap(GL_TEXTURE_2D);
        minf = t->linearFilter ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST;
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minf);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    return e.id;
}

void GpuCache::Sweep(int64_t frame) {
    auto sweep = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            // The comparison is strict: an entry last used in frame 100 goes from frame 221 on.
            if (frame - it->second.lastUsed > kUnusedFrames) {
                Free(it->second);
                // Erasing returns the next entry, so the loop must not advance a second time.
                it = map.erase(it);
            } else {
                ++it;
            }
        }
    };
    sweep(staticMeshes);
    sweep(skinnedMeshes);
    for (auto it = textures.begin(); it != textures.end();) {
        if (frame - it->second.lastUsed > kUnusedFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace holdrun::render
