#pragma once
// Simple procedural meshes for the game's models (obstacles, props, podium): boxes, cylinders,
// spheres, capsules and discs, each one sub-mesh with normals and uvs, and the object that shows
// one. Shapes are cheap to make; a builder that places many of one keeps one mesh and shares it.
#include <memory>
#include <string_view>

#include "platform/data/Math.h"
#include "platform/scene/Material.h"
#include "platform/scene/Mesh.h"

namespace holdrun {

class GameObject;
class Transform;

namespace Shapes {

// Half size `h` centred on `c`.
std::shared_ptr<Mesh> Box(std::string_view name, const glm::vec3& h, const glm::vec3& c = glm::vec3(0.0f),
                          const glm::vec2& uvScale = glm::vec2(1.0f));
// Along the local Y axis, centred on the origin; capped ends.
std::shared_ptr<Mesh> Cylinder(std::string_view name, float radius, float height, int segments = 24);
std::shared_ptr<Mesh> Sphere(std::string_view name, float radius, int rings = 12, int segments = 24);
// Along the local Y axis; `height` is the whole length, caps included.
std::shared_ptr<Mesh> Capsule(std::string_view name, float radius, float height, int rings = 6,
                              int segments = 20);
// A flat disc in the local XZ plane, `thickness` along Y, with `teeth` triangular teeth of depth
// `toothDepth` on its rim (0 teeth: a plain disc), for saws and spinning blades.
std::shared_ptr<Mesh> Disc(std::string_view name, float radius, float thickness, int teeth = 0,
                           float toothDepth = 0.0f, int segments = 48);

// A lit material of one colour (the game's default shader).
std::shared_ptr<Material> Lit(std::string_view name, const glm::vec4& color);
// An object under `parent` that only places its children.
GameObject* Empty(std::string_view name, Transform* parent, const glm::vec3& localPosition = glm::vec3(0.0f),
                  const glm::quat& localRotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
// An object under `parent` drawing `mesh` with `material`.
GameObject* MeshObject(std::string_view name, Transform* parent, std::shared_ptr<Mesh> mesh,
                       std::shared_ptr<Material> material);

}  // namespace Shapes

}  // namespace holdrun
