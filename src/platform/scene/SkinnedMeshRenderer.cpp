/*
 * Deforms a mesh by its bones and returns the result in bake space. Skin() builds one matrix per
 * bone, then blends up to four of them per vertex by weight. CurrentPose() caches that result with
 * its bounds for the frame, while BakeMesh() skins afresh into a separate mesh. Meshes without
 * matching weights or bones pass through undeformed.
 */
#include "platform/scene/SkinnedMeshRenderer.h"

#include "platform/core/Time.h"
#include "platform/data/Log.h"

namespace holdrun {

glm::mat4 SkinnedMeshRenderer::bakeToWorld() const {
    const Transform* t = transform();
    if (!t) return glm::mat4(1.0f);
    glm::mat4 m = t->localToWorldMatrix();
    // The first three columns are the object's axes, each stretched by its own local scale: a
    // scale of 2 in x doubles column 0, and multiplying by 1/2 undoes it. Translation and the
    // parents' scale stay in.
    const glm::vec3 s = t->localScale();
    // The object's own scale is not part of bake space; a zero scale has no inverse, keep it.
    m[0] *= s.x != 0.0f ? 1.0f / s.x : 1.0f;
    m[1] *= s.y != 0.0f ? 1.0f / s.y : 1.0f;
    m[2] *= s.z != 0.0f ? 1.0f / s.z : 1.0f;
    return m;
}

bool SkinnedMeshRenderer::Skin(std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals) const {
    const Mesh* mesh = sharedMesh.get();
    if (!mesh) {
        positions.clear();
        normals.clear();
        return false;
    }
    const size_t n = mesh->vertices.size();
    positions.resize(n);
    normals.resize(n);
    const bool hasNormals = mesh->normals.size() == n;
    // Weights count only when there is one entry per vertex, as the loop below reads them with the
    // vertex index.
    const bool skinned = mesh->boneWeights.size() == n && !bones.empty();
    if (!skinned) {
        for (size_t i = 0; i < n; ++i) {
            positions[i] = mesh->vertices[i];
            normals[i] = hasNormals ? mesh->normals[i] : glm::vec3(0, 1, 0);
        }
        return true;
    }

    // Bones carry vertices into world space and this brings them back, so moving the object and
    // its bones together leaves the skinned result unchanged.
    const glm::mat4 worldToBake = glm::inverse(bakeToWorld());
    const size_t boneCount = bones.size();
    // Scratch storage kept between calls to spare an allocation. Being shared, it rules out
    // skinning one renderer from two threads at once.
    skinMatrices.resize(boneCount);
    bool missing = false;
    for (size_t b = 0; b < boneCount; ++b) {
        const Transform* bone = bones[b].Get();
        if (!bone || b >= mesh->bindposes.size()) {
            // Vertices are already in bake space, so identity leaves them in their rest position.
            skinMatrices[b] = glm::mat4(1.0f);
            missing = true;
        } else {
            skinMatrices[b] = worldToBake * bone->localToWorldMatrix() * mesh->bindposes[b];
        }
    }
    if (missing && reportedMissingBone != mesh->id()) {
        reportedMissingBone = mesh->id();
        Log::Once(
            ELogLevel::Warning, "skin-missing-bone:" + mesh->name, "Skinning",
            "mesh \"" + mesh->name + "\" has bones without a transform or a bind pose; they stay at rest");
    }

    bool badIndex = false;
    for (size_t i = 0; i < n; ++i) {
        const BoneWeight& w = mesh->boneWeights[i];
        const int idx[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
        const float wt[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
        glm::mat4 m(0.0f);
        float sum = 0.0f;
        for (int k = 0; k < 4; ++k) {
            if (!(wt[k] > 0.0f)) continue;  // also drops NaN weights
            if (idx[k] < 0 || static_cast<size_t>(idx[k]) >= boneCount) {
                badIndex = true;
                continue;
            }
            const size_t b = static_cast<size_t>(idx[k]);
            m += skinMatrices[b] * wt[k];
            sum += wt[k];
        }
        const glm::vec3 rest = mesh->vertices[i];
        const glm::vec3 restNormal = hasNormals ? mesh->normals[i] : glm::vec3(0, 1, 0);
        // No usable weight was found, so there is nothing to divide by.
        if (!(sum > 1e-6f)) {
            positions[i] = rest;
            normals[i] = restNormal;
            continue;
        }
        // Makes up for weights that were skipped or do not add up to 1: if 0.5 and 0.3 are used
        // and 0.2 names a bone out of range, the sum is 0.8 and the blend is scaled by 1.25.
        const float inv = 1.0f / sum;
        positions[i] = glm::vec3(m * glm::vec4(rest, 1.0f)) * inv;
        // Bones rotate and scale uniformly, so the blend's own 3x3 turns normals as it turns the
        // surface; normalising takes out the weights' sum and any scale.
        normals[i] = SafeNormalize(glm::mat3(m) * restNormal, restNormal);
    }
    if (badIndex && reportedBadIndex != mesh->id()) {
        reportedBadIndex = mesh->id();
        Log::Once(
            ELogLevel::Warning, "skin-bad-index:" + mesh->name, "Skinning",
            "mesh \"" + mesh->name + "\" has bone weights naming bones it does not have; they are ignored");
    }
    return true;
}

void SkinnedMeshRenderer::BakeMesh(Mesh& out) const {
    std::vector<glm::vec3> positions, normals;
    positions.swap(out.vertices);  // reuse the snapshot's storage
    normals.swap(out.normals);
    Skin(positions, normals);
    const Mesh* mesh = sharedMesh.get();
    out.vertices.swap(positions);
    out.normals.swap(normals);
    if (mesh) {
        out.name = mesh->name;
        out.uv = mesh->uv;
        out.colors = mesh->colors;
        out.boneWeights = mesh->boneWeights;
        out.SetSubMeshCount(mesh->subMeshCount());
        for (int s = 0; s < mesh->subMeshCount(); ++s) out.EditIndices(s) = mesh->GetIndices(s);
    } else {
        out.Clear();
    }
    // Measured on the posed vertices, which can reach well outside the rest shape.
    out.RecalculateBounds();
    out.MarkChanged();
}

// The returned pose is a member that a later call overwrites, so keep a copy if it must last
// beyond the frame.
const SkinnedMeshRenderer::Pose& SkinnedMeshRenderer::CurrentPose() {
    const Mesh* mesh = sharedMesh.get();
    const uint64_t id = mesh ? mesh->id() : 0, version = mesh ? mesh->version() : 0;
    // Bone movement is not part of this key: bones moved after the first call in a frame show up
    // in the next frame. BakeMesh() has no cache and sees them at once.
    if (pose.frame == Time::frameCount() && pose.meshId == id && pose.meshVersion == version) return pose;
    Skin(pose.positions, pose.normals);
    pose.frame = Time::frameCount();
    pose.meshId = id;
    pose.meshVersion = version;
    // Leaves before the bounds are seeded from positions[0], which an empty pose does not have.
    if (pose.positions.empty()) {
        pose.bounds = {};
        return pose;
    }
    glm::vec3 lo = pose.positions[0], hi = lo;
    for (const auto& p : pose.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // Centre and half size: from -1 to 3 on an axis gives centre 1 and extent 2.
    pose.bounds.center = (lo + hi) * 0.5f;
    pose.bounds.extents = (hi - lo) * 0.5f;
    return pose;
}

}  // namespace holdrun
