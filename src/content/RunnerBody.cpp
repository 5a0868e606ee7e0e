/*
 * Builds a cucumber-shaped runner entirely in code: a bone hierarchy, four skinned meshes, a
 * generated skin texture, materials and the components that pose and cut it. The skeleton table
 * supplies the rest positions, and from these come the bind poses, the limb joints and the trunk's
 * skin weights; each shape is a list of rings that one tube routine turns into triangles. Meshes
 * and texture are made on first use and shared between bodies, while every build makes fresh
 * materials, so recolouring one runner leaves the others alone. Assembly runs in order: bones,
 * markers, renderers, the parts that refer to those, and last the idle pose.
 */
#include "content/RunnerBody.h"

#include <vector>

#include "content/RunnerAnimator.h"
#include "platform/anim/Animator.h"
#include "platform/anim/JiggleBone.h"
#include "platform/anim/SplineComputer.h"
#include "platform/core/Engine.h"
#include "platform/scene/SkinnedMeshRenderer.h"
#include "runner/HandTargetScript.h"
#include "runner/IKHandsFREE.h"
#include "runner/PersScript.h"
#include "slicing/CuttedTrailScript.h"
#include "slicing/CutterTarget.h"
#include "slicing/MaskCutterController.h"
#include "track/ObstacleDetector.h"

namespace holdrun {
namespace {

using B = ERunnerBone;

// One row of the rest skeleton. `local` is the offset from the parent bone, and a parent of
// B::Count means the bone hangs directly from the body object.
struct BoneRest {
    B bone;
    B parent;
    glm::vec3 local;
};
// Listed parents first, and every chain's next bone before its side branches: the runner finds
// its spine by walking first children.
constexpr BoneRest kSkeleton[] = {
    {B::Root, B::Count, {0.0f, 0.0f, 0.0f}},           {B::Hips, B::Root, {0.0f, 0.70f, 0.0f}},
    {B::Spine1, B::Hips, {0.0f, 0.20f, 0.0f}},         {B::Spine2, B::Spine1, {0.0f, 0.20f, 0.0f}},
    {B::Spine3, B::Spine2, {0.0f, 0.18f, 0.0f}},       {B::Head, B::Spine3, {0.0f, 0.16f, 0.0f}},
    {B::HeadTop, B::Head, {0.0f, 0.34f, 0.0f}},        {B::UpperArmL, B::Head, {-0.25f, -0.07f, 0.0f}},
    {B::ForearmL, B::UpperArmL, {0.0f, -0.26f, 0.0f}}, {B::HandL, B::ForearmL, {0.0f, -0.24f, 0.0f}},
    {B::FingersL, B::HandL, {0.0f, -0.08f, 0.0f}},     {B::UpperArmR, B::Head, {0.25f, -0.07f, 0.0f}},
    {B::ForearmR, B::UpperArmR, {0.0f, -0.26f, 0.0f}}, {B::HandR, B::ForearmR, {0.0f, -0.24f, 0.0f}},
    {B::FingersR, B::HandR, {0.0f, -0.08f, 0.0f}},     {B::ThighL, B::Hips, {-0.12f, -0.06f, 0.0f}},
    {B::ShinL, B::ThighL, {0.0f, -0.29f, 0.0f}},       {B::FootL, B::ShinL, {0.0f, -0.27f, 0.0f}},
    {B::ThighR, B::Hips, {0.12f, -0.06f, 0.0f}},       {B::ShinR, B::ThighR, {0.0f, -0.29f, 0.0f}},
    {B::FootR, B::ShinR, {0.0f, -0.27f, 0.0f}},
};

// An extra named object under a bone, with `local` given in that bone's space.
struct Marker {
    const char* name;
    B parent;
    glm::vec3 local;
};
// Offsets add to the bone's rest position: Head_Accessory sits 0.42 above Head at 1.44, which
// gives 1.86, exactly kTrunkTop. They are plain numbers, so moving a bone or resizing the trunk
// means adjusting them by hand.
constexpr Marker kMarkers[] = {
    {"HitPSPlace", B::Spine2, {0.0f, 0.0f, 0.26f}},
    {"Waist_Accessory", B::Spine2, {0.0f, -0.32f, 0.0f}},
    {"Spine_Accessory", B::Spine2, {0.0f, 0.0f, -0.26f}},
    {"Chest_Accessory", B::Spine3, {0.0f, 0.0f, 0.26f}},
    {"Head_Accessory", B::Head, {0.0f, 0.42f, 0.0f}},
    {"PlaceForVacuumSucker", B::HeadTop, {0.0f, 0.04f, 0.0f}},
    {"Left_Hand_Accessory", B::HandL, {0.0f, -0.05f, 0.0f}},
    {"Right_Hand_Accessory", B::HandR, {0.0f, -0.05f, 0.0f}},
};

constexpr int kBones = RunnerRig::kBoneCount;

// The rest position of every bone in body space.
const std::array<glm::vec3, kBones>& RestWorld() {
    // Each row adds its offset to a parent that is already filled in, so a child listed before its
    // parent would start from zero. The heights come out as Hips 0.70, Spine1 0.90, Spine2 1.10,
    // Spine3 1.28 and Head 1.44.
    static const std::array<glm::vec3, kBones> world = [] {
        std::array<glm::vec3, kBones> w{};
        for (const BoneRest& b : kSkeleton)
            w[static_cast<size_t>(b.bone)] =
                (b.parent == B::Count ? glm::vec3(0.0f) : w[static_cast<size_t>(b.parent)]) + b.local;
        return w;
    }();
    return world;
}
glm::vec3 At(B b) {
    return RestWorld()[static_cast<size_t>(b)];
}

// Bind pose i takes body space to bone i's space at rest (the bones rest unrotated).
std::vector<glm::mat4> Bindposes() {
    std::vector<glm::mat4> b(kBones);
    // Matrix i has to belong to the bone with enum value i, because the weights store enum values
    // and AddRenderer passes the rig's bones in the same order.
    for (int i = 0; i < kBones; ++i)
        b[static_cast<size_t>(i)] = glm::translate(glm::mat4(1.0f), -RestWorld()[static_cast<size_t>(i)]);
    return b;
}

// Full weight on one bone, for parts that move rigidly with it.
BoneWeight Single(B b) {
    BoneWeight w;
    w.boneIndex0 = static_cast<int>(b);
    w.weight0 = 1.0f;
    return w;
}
// `t` is the share of bone b, from 0 to 1, and a gets the rest, so the two weights sum to one.
BoneWeight Pair(B a, B b, float t) {
    BoneWeight w;
    w.boneIndex0 = static_cast<int>(a);
    w.weight0 = 1.0f - t;
    w.boneIndex1 = static_cast<int>(b);
    w.weight1 = t;
    return w;
}

// One cross-section of a tube: an ellipse around `center`, square to `axis`, whose vertices share
// a bone weight and a texture v. The radii must be both zero (a pole) or both above zero, since
// the normals divide by each of them.
struct Ring {
    glm::vec3 center;
    glm::vec3 axis;
    float rx;  // along the ring's side direction
    float rz;  // along its depth direction
    float v;
    BoneWeight weight;
};

// Finds two directions square to a unit axis. The reference switches from z to x when the axis
// runs nearly along z, where the cross product would vanish. For an upright axis, side is x and
// depth is z, so rx is a ring's width and rz its front-to-back size.
void Frame(const glm::vec3& axis, glm::vec3& side, glm::vec3& depth) {
    const glm::vec3 ref = std::fabs(axis.z) < 0.9f ? glm::vec3(0, 0, 1) : glm::vec3(1, 0, 0);
    side = SafeNormalize(glm::cross(axis, ref), glm::vec3(1, 0, 0));
    depth = glm::cross(side, axis);
}

// A closed tube through the rings; a ring of radius zero is a pole, drawn as one vertex.
void AddTube(Mesh& m, const std::vector<Ring>& rings, int segments, const glm::vec4& color) {
    // Triangles are appended to submesh 0 and the row starts are absolute vertex indices, so
    // several tubes can be added to one mesh in turn.
    std::vector<uint32_t>& idx = m.EditIndices(0);
    const size_t n = rings.size();
    std::vector<uint32_t> rowStart(n);
    std::vector<bool> pole(n);
    for (size_t i = 0; i < n; ++i) {
        const Ring& r = rings[i];
        glm::vec3 side, depth;
        Frame(r.axis, side, depth);
        const size_t prev = i > 0 ? i - 1 : i, next = i + 1 < n ? i + 1 : i;
        const float ds = glm::length(rings[next].center - rings[prev].center);
        // Growth of the mean radius per unit of length, measured across both neighbours, or one at
        // either end. A limb thinning from 0.06 to 0.05 over 0.1 has slope -0.1, which tips its
        // normals slightly forward along the axis. Coinciding centres count as no slope instead of
        // dividing by zero.
        const float slope =
            ds > 1e-6f ? ((rings[next].rx + rings[next].rz) - (rings[prev].rx + rings[prev].rz)) * 0.5f / ds
                       : 0.0f;
        rowStart[i] = static_cast<uint32_t>(m.vertices.size());
        pole[i] = r.rx < 1e-5f && r.rz < 1e-5f;
        // The first ring's pole faces back along the axis and any other faces forward, so poles
        // belong at the ends of a tube.
        if (pole[i]) {
            m.vertices.push_back(r.center);
            m.normals.push_back(SafeNormalize(i == 0 ? -r.axis : r.axis));
            m.uv.push_back({0.5f, r.v});
            m.colors.push_back(color);
            m.boneWeights.push_back(r.weight);
            continue;
        }
        // The loop includes s == segments: that vertex repeats the first position but carries u =
        // 1 instead of 0. Without it the last strip would squeeze the whole texture backwards.
        for (int s = 0; s <= segments; ++s) {
            const float a = 6.2831853f * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            m.vertices.push_back(r.center + side * (c * r.rx) + depth * (sn * r.rz));
            // On a flattened ring the normal is not the direction from the centre; dividing each
            // component by its radius gives the true one.
            const glm::vec3 radial = SafeNormalize(side * (c / r.rx) + depth * (sn / r.rz));
            m.normals.push_back(SafeNormalize(radial - r.axis * slope, radial));
            m.uv.push_back({static_cast<float>(s) / static_cast<float>(segments), r.v});
            m.colors.push_back(color);
            m.boneWeights.push_back(r.weight);
        }
    }
    // Winding is settled for each triangle by comparing its face normal with the direction away
    // from `axisPoint`, so corners may come in either order and a tube may run up or down. The
    // point has to lie inside the tube for this to work.
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c, const glm::vec3& axisPoint) {
        const glm::vec3& pa = m.vertices[a];
        const glm::vec3& pb = m.vertices[b];
        const glm::vec3& pc = m.vertices[c];
        const glm::vec3 outward = (pa + pb + pc) / 3.0f - axisPoint;
        // Clockwise seen from outside is a front face in our left-handed frame.
        if (glm::dot(glm::cross(pb - pa, pc - pa), outward) < 0.0f) std::swap(b, c);
        idx.insert(idx.end(), {a, b, c});
    };
    const uint32_t seg = static_cast<uint32_t>(segments);
    for (size_t i = 0; i + 1 < n; ++i) {
        const glm::vec3 mid = (rings[i].center + rings[i + 1].center) * 0.5f;
        const uint32_t r0 = rowStart[i], r1 = rowStart[i + 1];
        // Two poles in a row have no surface between them.
        if (pole[i] && pole[i + 1]) continue;
        for (uint32_t s = 0; s < seg; ++s) {
            // Next to a pole each strip is a single triangle fanning from the one vertex;
            // elsewhere it is a quad cut in two.
            if (pole[i]) {
                tri(r0, r1 + s, r1 + s + 1, rings[i + 1].center);
            } else if (pole[i + 1]) {
                tri(r0 + s, r0 + s + 1, r1, rings[i].center);
            } else {
                tri(r0 + s, r0 + s + 1, r1 + s + 1, mid);
                tri(r0 + s, r1 + s + 1, r1 + s, mid);
            }
        }
    }
}

// An ellipsoid about `center` with semi-axes `radii` (x, y along the axis, z), one bone weight.
void AddBlob(Mesh& m, const glm::vec3& center, const glm::vec3& radii, const BoneWeight& w,
             const glm::vec4& color, int rings = 9, int segments = 12) {
    std::vector<Ring> rs;
    for (int i = 0; i <= rings; ++i) {
        const float phi = 3.1415927f * static_cast<float>(i) / static_cast<float>(rings);
        // The ends are set to exactly zero, not left to the rounding of sin(pi), so AddTube closes
        // them as poles. The defaults give two poles and eight full rings of 13 vertices, 106 in
        // all.
        const float s = i == 0 || i == rings ? 0.0f : std::sin(phi);
        rs.push_back({center + glm::vec3(0.0f, -std::cos(phi) * radii.y, 0.0f),
                      {0, 1, 0},
                      s * radii.x,
                      s * radii.z,
                      static_cast<float>(i) / static_cast<float>(rings),
                      w});
    }
    AddTube(m, rs, segments, color);
}

// A limb along a chain of joints, bone k between joint k and k + 1, blended at the joints.
void AddLimb(Mesh& m, const std::vector<glm::vec3>& joints, const std::vector<B>& bones, float r0, float r1,
             const glm::vec4& color) {
    // Needs one more joint than bones, and neighbouring joints must not coincide, since their
    // difference gives the axis.
    std::vector<Ring> rs;
    const int perSegment = 6;
    const size_t segs = bones.size();
    const glm::vec3 firstAxis = SafeNormalize(joints[1] - joints[0]);
    const glm::vec3 lastAxis = SafeNormalize(joints[segs] - joints[segs - 1]);
    rs.push_back({joints[0] - firstAxis * r0, firstAxis, 0.0f, 0.0f, 0.0f, Single(bones[0])});
    // With the pole one radius beyond the joint, this ring lies on the same sphere: 0.6 squared
    // plus 0.8 squared is 1. The limb therefore ends in a rounded cap, and the far end mirrors it.
    rs.push_back(
        {joints[0] - firstAxis * (r0 * 0.6f), firstAxis, r0 * 0.8f, r0 * 0.8f, 0.02f, Single(bones[0])});
    for (size_t k = 0; k < segs; ++k) {
        const glm::vec3 axis = SafeNormalize(joints[k + 1] - joints[k]);
        for (int i = 0; i < perSegment; ++i) {
            if (k > 0 && i == 0) continue;  // the joint ring belongs to the previous segment's end
            const float t = static_cast<float>(i) / static_cast<float>(perSegment - 1);
            const float along = (static_cast<float>(k) + t) / static_cast<float>(segs);
            const float r = Lerp(r0, r1, along);
            BoneWeight w = Single(bones[k]);
            // The share of the next bone climbs to one half at the joint and continues from there
            // on the other side. With rings at steps of 0.2, the next bone has about 0.17 at t =
            // 0.8, 0.5 at the joint and 0.83 at t = 0.2 beyond it, so a bending elbow or knee has
            // no crease from a sudden change of bone.
            if (t > 0.7f && k + 1 < segs) w = Pair(bones[k], bones[k + 1], (t - 0.7f) / 0.3f * 0.5f);
            if (t < 0.3f && k > 0) w = Pair(bones[k - 1], bones[k], 0.5f + t / 0.3f * 0.5f);
            rs.push_back({joints[k] + (joints[k + 1] - joints[k]) * t, axis, r, r, along, w});
        }
    }
    rs.push_back({joints[segs] + lastAxis * (r1 * 0.6f), lastAxis, r1 * 0.8f, r1 * 0.8f, 0.98f,
                  Single(bones[segs - 1])});
    rs.push_back({joints[segs] + lastAxis * r1, lastAxis, 0.0f, 0.0f, 1.0f, Single(bones[segs - 1])});
    AddTube(m, rs, 10, color);
}

// The weight of a point of the trunk at height y: blended between the two nearest spine bones.
BoneWeight TrunkWeight(float y) {
    // The heights must rise along this chain. Below Hips and above Head a single bone has full
    // weight, so the crown is rigid. Between them the share is smoothed: y = 0.95 is a quarter of
    // the way from Spine1 to Spine2 and gives Spine2 about 0.16.
    static constexpr B chain[] = {B::Hips, B::Spine1, B::Spine2, B::Spine3, B::Head};
    if (y <= At(chain[0]).y) return Single(chain[0]);
    for (size_t i = 0; i + 1 < std::size(chain); ++i) {
        const float a = At(chain[i]).y, b = At(chain[i + 1]).y;
        if (y <= b) {
            const float t = (y - a) / (b - a);
            return Pair(chain[i], chain[i + 1], t * t * (3.0f - 2.0f * t));
        }
    }
    return Single(B::Head);
}

constexpr float kTrunkBottom = 0.42f;
constexpr float kTrunkTop = 1.86f;
constexpr float kTrunkRadius = 0.27f;
constexpr float kTrunkDepth = 0.93f;  // the trunk is a little flatter front to back

// Half-width of the trunk at height y: a superellipse with exponent 2.6, narrowed by up to 10%
// towards the top. At the middle, y = 1.14, it is 0.27 * 0.95, about 0.257. BuildFill writes the
// same curve by angle, so exponent and taper must change in both places or the face will no longer
// sit on the surface.
float TrunkRadiusAt(float y) {
    const float half = (kTrunkTop - kTrunkBottom) * 0.5f;
    const float u = Clamp((y - (kTrunkBottom + half)) / half, -1.0f, 1.0f);
    const float t = (y - kTrunkBottom) / (kTrunkTop - kTrunkBottom);
    // The max keeps rounding at the ends from handing pow a negative base, which would give NaN.
    return kTrunkRadius * std::pow(std::max(0.0f, 1.0f - std::pow(std::fabs(u), 2.6f)), 1.0f / 2.6f) *
           (1.0f - 0.1f * t);
}

// A cucumber curves a little forward along its length.
float TrunkBow(float y) {
    const float t = Clamp01((y - kTrunkBottom) / (kTrunkTop - kTrunkBottom));
    return 0.035f * std::sin(3.1415927f * t);
}

std::shared_ptr<Mesh> BuildFill() {
    auto m = std::make_shared<Mesh>();
    m->name = "Runner Body";
    std::vector<Ring> rs;
    const int rings = 46;
    const float half = (kTrunkTop - kTrunkBottom) * 0.5f;
    const float p = 2.6f;
    for (int i = 0; i <= rings; ++i) {
        // Superellipse in angle, so the rounded ends get as many rings as the sides.
        const float phi = -1.5707963f + 3.1415927f * static_cast<float>(i) / static_cast<float>(rings);
        const float s = std::sin(phi), c = std::cos(phi);
        // The power is taken of the absolute value and the sign put back, because pow cannot raise
        // a negative base to a fraction. Here |s|^(2/p) plays the part of u in TrunkRadiusAt,
        // which leaves |c|^(2/p) for the radius.
        const float yOff = half * (s < 0.0f ? -1.0f : 1.0f) * std::pow(std::fabs(s), 2.0f / p);
        const float y = kTrunkBottom + half + yOff;
        const float t = (y - kTrunkBottom) / (kTrunkTop - kTrunkBottom);
        const float r =
            i == 0 || i == rings ? 0.0f : kTrunkRadius * std::pow(std::fabs(c), 2.0f / p) * (1.0f - 0.1f * t);
        // The bow moves only the ring centres; the axes stay upright, so the rings remain level.
        rs.push_back({{0.0f, y, TrunkBow(y)}, {0, 1, 0}, r, r * kTrunkDepth, t, TrunkWeight(y)});
    }
    AddTube(*m, rs, 30, glm::vec4(1.0f));
    m->bindposes = Bindposes();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> BuildHands() {
    auto m = std::make_shared<Mesh>();
    m->name = "Runner Hands";
    const glm::vec4 skin(1.0f);
    for (int side = 0; side < 2; ++side) {
        const B up = side == 0 ? B::UpperArmL : B::UpperArmR;
        const B fore = side == 0 ? B::ForearmL : B::ForearmR;
        const B hand = side == 0 ? B::HandL : B::HandR;
        const float sx = side == 0 ? -1.0f : 1.0f;
        // Moves the limb's start 0.05 towards the body, from x = 0.25 to 0.20. The trunk is about
        // 0.247 wide there, so the open shoulder is hidden inside it.
        const glm::vec3 shoulder = At(up) + glm::vec3(-sx * 0.05f, 0.0f, 0.0f);
        AddLimb(*m, {shoulder, At(fore), At(hand)}, {up, fore}, 0.052f, 0.045f, skin);
        // The hand follows its own bone, whereas the arm's last ring follows the forearm; the blob
        // overlaps the wrist and covers the join when the hand turns.
        AddBlob(*m, At(hand) + glm::vec3(0.0f, -0.045f, 0.0f), {0.065f, 0.075f, 0.06f}, Single(hand), skin);
    }
    m->bindposes = Bindposes();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> BuildLegs() {
    auto m = std::make_shared<Mesh>();
    m->name = "Runner Legs";
    const glm::vec4 skin(1.0f), shoe(0.75f, 0.75f, 0.75f, 1.0f);
    for (int side = 0; side < 2; ++side) {
        const B thigh = side == 0 ? B::ThighL : B::ThighR;
        const B shin = side == 0 ? B::ShinL : B::ShinR;
        const B foot = side == 0 ? B::FootL : B::FootR;
        // The leg starts 0.06 above the thigh joint, at the height of the hips and well inside the
        // trunk, whose bottom is at 0.42.
        AddLimb(*m, {At(thigh) + glm::vec3(0.0f, 0.06f, 0.0f), At(shin), At(foot)}, {thigh, shin}, 0.06f,
                0.05f, skin);
        // Longest along z and pushed forward to make a toe. The foot rests at y = 0.08, so the
        // sole comes to 0.08 - 0.01 - 0.055 = 0.015.
        AddBlob(*m, At(foot) + glm::vec3(0.0f, -0.01f, 0.05f), {0.075f, 0.055f, 0.125f}, Single(foot), shoe);
    }
    m->bindposes = Bindposes();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> BuildFace() {
    auto m = std::make_shared<Mesh>();
    m->name = "Runner Face";
    const glm::vec4 white(1.0f), dark(0.06f, 0.06f, 0.08f, 1.0f);
    const float eyeY = 1.58f;
    // Front surface on the centre line: radius times flattening, plus the forward bow. At y = 1.58
    // this is about 0.219 * 0.93 + 0.020 = 0.224.
    const float front = TrunkRadiusAt(eyeY) * kTrunkDepth + TrunkBow(eyeY);
    for (float sx : {-1.0f, 1.0f}) {
        // Eyes and mouth lie above the Head bone's 1.44, where the trunk too follows Head alone,
        // so giving them that single weight keeps them from sliding over the skin.
        const glm::vec3 eye(sx * 0.085f, eyeY, front - 0.025f);
        AddBlob(*m, eye, {0.07f, 0.085f, 0.05f}, Single(B::Head), white, 8, 12);
        // The pupil is set slightly inwards and reaches 0.042 + 0.02 = 0.062 forward, past the
        // eyeball's 0.05, so it shows in front of the white.
        AddBlob(*m, eye + glm::vec3(sx * -0.01f, -0.01f, 0.042f), {0.036f, 0.045f, 0.02f}, Single(B::Head),
                dark, 6, 10);
    }
    // A small smile: a thin tube on an arc below the eyes.
    std::vector<Ring> rs;
    const int steps = 10;
    const float mouthY = 1.45f;
    const float mouthFront = TrunkRadiusAt(mouthY) * kTrunkDepth + TrunkBow(mouthY);
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // The arc spans -0.9 to 0.9 radians. Its middle is lowest, at 1.45, and the corners rise
        // to about 1.473, which makes the curve a smile.
        const float a = -0.9f + 1.8f * t;
        const glm::vec3 c(std::sin(a) * 0.075f, mouthY - std::cos(a) * 0.06f + 0.06f, mouthFront - 0.004f);
        // The derivative of the arc by angle, so each ring stands square to the curve.
        const glm::vec3 d = SafeNormalize(glm::vec3(std::cos(a) * 0.075f, std::sin(a) * 0.06f, 0.0f));
        const float r = i == 0 || i == steps ? 0.0f : 0.016f;
        rs.push_back({c, d, r, r, t, Single(B::Head)});
    }
    AddTube(*m, rs, 6, dark);
    m->bindposes = Bindposes();
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Texture2D> BuildSkinTexture() {
    // Around (u) by along (v): lengthwise stripes and small warts, grey so "_Color" tints it.
    constexpr int w = 128, h = 128;
    auto t = std::make_shared<Texture2D>(w, h);
    t->name = "Cucumber skin";
    // A fixed seed makes the texture the same on every run. The multiplication relies on unsigned
    // wrap-around, and the top 24 bits divided by 2^24 give a value from 0 up to but not including
    // 1.
    uint32_t seed = 12345u;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    std::vector<float> lum(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = static_cast<float>(x) / w, v = static_cast<float>(y) / h;
            // Seven whole stripes fit around the body, so the pattern meets itself where u goes
            // from 1 back to 0; a fractional count would show a seam. The sine of v only makes the
            // stripes waver.
            const float stripe = 0.5f + 0.5f * std::cos(u * 6.2831853f * 7.0f + std::sin(v * 9.0f) * 0.4f);
            // Stays between 0.81 and 1, darker towards the bottom, so the tint is only gently
            // shaded.
            lum[static_cast<size_t>(y) * w + static_cast<size_t>(x)] =
                0.86f + 0.14f * stripe - 0.05f * (1.0f - v);
        }
    for (int k = 0; k < 160; ++k) {
        // Warts keep at least 8 pixels from the top and bottom rows, and their radius stays below
        // 2.6, inside the 3-pixel box scanned around each centre.
        const float cx = rnd() * w, cy = 8.0f + rnd() * (h - 16.0f), r = 1.2f + rnd() * 1.4f;
        for (int y = static_cast<int>(cy - 3); y <= static_cast<int>(cy + 3); ++y)
            for (int x = static_cast<int>(cx - 3); x <= static_cast<int>(cx + 3); ++x) {
                const float d = std::hypot(static_cast<float>(x) - cx, static_cast<float>(y) - cy);
                if (d > r || y < 0 || y >= h) continue;
                // Columns wrap around, so a wart at the edge continues on the other side: x = -2
                // lands in column 126. Brightening fades from the centre to the rim and stops at
                // 1.
                const size_t i = static_cast<size_t>(y) * w + static_cast<size_t>((x + w) % w);
                lum[i] = std::min(1.0f, lum[i] + 0.16f * (1.0f - d / r));
            }
    }
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float l = lum[static_cast<size_t>(y) * w + static_cast<size_t>(x)];
            t->SetPixel(x, y, glm::vec4(l, l, l, 1.0f));
        }
    t->Apply();
    return t;
}

// One texture serves all fill materials, so a change to its pixels would show on every runner.
const std::shared_ptr<Texture2D>& SkinTexture() {
    static const std::shared_ptr<Texture2D> t = BuildSkinTexture();
    return t;
}

// Makes a child of the body that draws `mesh` with the rig's bones. The rig must already have its
// bones, and their order must match the bind poses.
void AddRenderer(GameObject& body, const char* name, const std::shared_ptr<Mesh>& mesh,
                 std::vector<std::shared_ptr<Material>> materials, const RunnerRig& rig) {
    GameObject* go = Engine::Get().CreateGameObject(name, body.transform());
    auto* smr = go->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = mesh;
    smr->bones.assign(rig.bones.begin(), rig.bones.end());
    smr->rootBone = rig.bones[static_cast<size_t>(B::Hips)];
    smr->sharedMaterials = std::move(materials);
}

}  // namespace

// This mesh and the three below are built on the first call and then shared, so anything that
// reshapes one body must work on a copy.
const std::shared_ptr<Mesh>& RunnerBody::FillMesh() {
    static const std::shared_ptr<Mesh> m = BuildFill();
    return m;
}
const std::shared_ptr<Mesh>& RunnerBody::HandsMesh() {
    static const std::shared_ptr<Mesh> m = BuildHands();
    return m;
}
const std::shared_ptr<Mesh>& RunnerBody::LegsMesh() {
    static const std::shared_ptr<Mesh> m = BuildLegs();
    return m;
}
const std::shared_ptr<Mesh>& RunnerBody::FaceMesh() {
    static const std::shared_ptr<Mesh> m = BuildFace();
    return m;
}

// Slots outside 0 to 2 are clamped: -1 gives the first colour and 5 the last.
glm::vec4 RunnerBody::LaneColor(int laneSlot) {
    static constexpr glm::vec4 kColors[3] = {
        {0.95f, 0.60f, 0.16f, 1.0f}, {0.36f, 0.74f, 0.24f, 1.0f}, {0.30f, 0.56f, 0.94f, 1.0f}};
    return kColors[Clamp(laneSlot, 0, 2)];
}

// The paler partner of LaneColor for the same slot, clamped the same way, so the two tables must
// keep the same order.
glm::vec4 RunnerBody::LaneCutColor(int laneSlot) {
    static constexpr glm::vec4 kColors[3] = {
        {1.0f, 0.86f, 0.55f, 1.0f}, {0.80f, 0.93f, 0.58f, 1.0f}, {0.68f, 0.83f, 1.0f, 1.0f}};
    return kColors[Clamp(laneSlot, 0, 2)];
}

// Returns a new material on each call, which is what lets SetColors change one runner alone; only
// the texture is shared.
std::shared_ptr<Material> RunnerBody::MakeFillMaterial(const glm::vec4& bodyColor,
                                                       const glm::vec4& cutColor) {
    auto m = std::make_shared<Material>("Holdrun/Body");
    m->name = "Runner Fill";
    m->SetMainColor(bodyColor);
    m->SetMainTexture(SkinTexture());
    m->SetColor("_CutColor", cutColor);
    m->SetColor("_SpecColor", glm::vec4(0.32f, 0.34f, 0.28f, 1.0f));
    m->SetFloat("_Shininess", 28.0f);
    m->SetFloat("_Rim", 0.18f);
    // Unmasked: the clip plane far above the body.
    m->SetVector("_PlaneNormal", glm::vec4(0.0f, 1.0f, 0.0f, 0.0f));
    m->SetVector("_PlanePosition", glm::vec4(0.0f, 1000.0f, 0.0f, 0.0f));
    return m;
}

// Both colours start equal, and SetColors writes them as a pair too.
std::shared_ptr<Material> RunnerBody::MakeCutMaterial(const glm::vec4& cutColor) {
    auto m = std::make_shared<Material>("Holdrun/Lit");
    m->name = "Runner Cut";
    m->SetMainColor(cutColor);
    m->SetColor("_MidColor", cutColor);
    m->SetColor("_SpecColor", glm::vec4(0.5f, 0.5f, 0.45f, 1.0f));
    m->SetFloat("_Shininess", 40.0f);
    return m;
}

// Call it once per body: an Animator already there is reused, but the rig, bones, renderers and
// remaining parts are added anew on each call.
RunnerRig* RunnerBody::Build(GameObject& body, const glm::vec4& bodyColor, const glm::vec4& cutColor) {
    Engine& e = Engine::Get();
    auto* animator = body.GetComponent<Animator>();
    if (!animator) animator = body.AddComponent<Animator>();
    animator->controller = RunnerAnimator::Shared();

    auto* rig = body.AddComponent<RunnerRig>();
    for (const BoneRest& b : kSkeleton) {
        // Reads the parent from the rig, which works only because that bone's entry was stored in
        // an earlier pass of this loop.
        Transform* parent = b.parent == B::Count ? body.transform() : rig->Bone(b.parent);
        GameObject* go = e.CreateGameObject(RunnerRig::BoneName(b.bone), parent);
        go->transform()->SetLocalPosition(b.local);
        const size_t i = static_cast<size_t>(b.bone);
        // The rest pose is recorded with the same offsets the transforms get and no rotation, in
        // line with the bind poses.
        rig->bones[i] = go->transform();
        rig->restPosition[i] = b.local;
        rig->restRotation[i] = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    for (const Marker& mk : kMarkers)
        e.CreateGameObject(mk.name, rig->Bone(mk.parent))->transform()->SetLocalPosition(mk.local);
    // The trunk sways a little over the hips; the arms swing loose behind the clips.
    for (B b : {B::Spine1, B::Spine2, B::Spine3, B::Head}) {
        auto* j = rig->Bone(b)->gameObject()->AddComponent<JiggleBone>();
        j->stiffness = 220.0f;
        j->damping = 16.0f;
    }
    for (B b : {B::UpperArmL, B::ForearmL, B::HandL, B::UpperArmR, B::ForearmR, B::HandR}) {
        auto* j = rig->Bone(b)->gameObject()->AddComponent<JiggleBone>();
        // Arms keep the component's own stiffness and damping and set only gravity.
        j->gravity = 2.0f;
    }

    // Trunk, hands and legs share these two instances, so a change through one renderer shows on
    // all three. The order, fill then cut, is what SetColors goes by.
    auto fill = MakeFillMaterial(bodyColor, cutColor);
    auto cut = MakeCutMaterial(cutColor);
    AddRenderer(body, kFillName, FillMesh(), {fill, cut}, *rig);
    AddRenderer(body, kHandsName, HandsMesh(), {fill, cut}, *rig);
    AddRenderer(body, kLegsName, LegsMesh(), {fill, cut}, *rig);
    auto face = std::make_shared<Material>("Holdrun/Lit");
    face->name = "Runner Face";
    face->SetColor("_SpecColor", glm::vec4(0.8f, 0.8f, 0.8f, 1.0f));
    face->SetFloat("_Shininess", 60.0f);
    AddRenderer(body, kFaceName, FaceMesh(), {face}, *rig);
    // Blades look for a "Cucumber" among what enters them, and cut the target above it.
    ObstacleDetector::AddTo(body)->gameObject()->SetTag("Cucumber");
    // Find needs the trunk's renderer object to exist, so this has to come after AddRenderer.
    if (bladesCutBodies) body.AddComponent<CutterTarget>()->mesh = body.transform()->Find(kFillName);
    auto* mask = body.AddComponent<MaskCutterController>();
    GameObject* holder = e.CreateGameObject("Cut Mask", body.transform());
    // Parked at the same height of 1000 as the material's default plane, far above the body, so
    // the mask starts out hiding nothing.
    holder->transform()->SetLocalPosition({0.0f, 1000.0f, 0.0f});
    mask->positionParent = holder->transform();
    mask->plane = e.CreateGameObject("Mask Plane", holder->transform())->transform();
    mask->maskColor = cutColor;
    auto* trail =
        e.CreateGameObject("Cutted Trail Follower", body.transform())->AddComponent<CuttedTrailScript>();
    trail->mainColor = glm::vec4(glm::vec3(cutColor), 0.85f);
    // Standing idle from the start: a copy is drawn once before its animator first runs.
    rig->lastPose = RunnerAnimator::Sample(Animator::StringToHash("Idle"), 0.0f, 0.0f, *animator);
    // Comes last because it needs the animator and all the bones in place; lastPose is stored as
    // well, so the rig's record agrees with what is shown.
    rig->Apply(rig->lastPose);
    return rig;
}

// Recolours a built body in place through its direct children. Slot 0 is taken as the fill and any
// later slot as the cut material, matching the list given in Build; empty slots are skipped.
void RunnerBody::SetColors(GameObject& body, const glm::vec4& bodyColor, const glm::vec4& cutColor) {
    for (Transform* child : body.transform()->GetChildren()) {
        auto* smr = child->gameObject()->GetComponent<SkinnedMeshRenderer>();
        // The face keeps its own colours, and children without a renderer, such as the root bone,
        // are passed over.
        if (!smr || child->gameObject()->GetName() == kFaceName) continue;
        for (size_t i = 0; i < smr->sharedMaterials.size(); ++i) {
            Material* m = smr->sharedMaterials[i].get();
            if (!m) continue;
            if (i == 0) {
                m->SetMainColor(bodyColor);
                m->SetColor("_CutColor", cutColor);
            } else {
                m->SetMainColor(cutColor);
                m->SetColor("_MidColor", cutColor);
            }
        }
    }
}

// Gives a runner the hand solver and its two targets, all switched off at first. Index 0 is left
// and 1 is right in both arrays, and each pair of entries refers to the same object.
void RunnerBody::AddHandHolds(PersScript& runner) {
    Engine& e = Engine::Get();
    GameObject* body = runner.gameObject();
    auto* ik = body->AddComponent<IKHandsFREE>();
    ik->SetEnabled(false);
    runner.ikHands = ik;
    Transform* carrier = body->transform()->parent();
    // The targets go next to the carrier, not under it, so they do not move along with the runner.
    // If the body has no carrier, the parent passed on is null.
    Transform* beside = carrier ? carrier->parent() : nullptr;
    static constexpr const char* kSides[2] = {" Left Hand Target", " Right Hand Target"};
    for (size_t i = 0; i < 2; ++i) {
        GameObject* go = e.CreateGameObject(body->GetName() + kSides[i], beside);
        auto* target = go->AddComponent<HandTargetScript>();
        target->splineFollower = go->AddComponent<SplineFollower>();
        // Switched off only after its components are added; the references stored below stay valid
        // while it is inactive.
        go->SetActive(false);
        runner.IKHandScripts[i] = target;
        ik->RopeAttach[i] = go->transform();
    }
}

}  // namespace holdrun
