/*
 * Builds one mesh per shape from the Shapes functions and puts each through the same checks:
 * validity, bounds, winding and normal length. The table pairs a mesh with the size it should
 * have, and the loop reports failures under the shape's name.
 */
#include <gtest/gtest.h>

#include "platform/scene/Shapes.h"

namespace holdrun {
namespace {

// Every shape is a valid mesh whose triangles all face away from its centre (a wrong winding
// would draw the model inside out), with normals of unit length.
TEST(ShapesTest, EveryShapeIsValidAndFacesOutward) {
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        // Half sizes, as in bounds.extents: a cylinder 2 long with radius 0.5 gives {0.5, 1, 0.5},
        // and a disc of radius 1 with teeth of 0.15 reaches 1.15.
        glm::vec3 extents;
    };
    const Case cases[] = {
        {"box", Shapes::Box("b", {1.0f, 0.5f, 2.0f}), {1.0f, 0.5f, 2.0f}},
        {"cylinder", Shapes::Cylinder("c", 0.5f, 2.0f), {0.5f, 1.0f, 0.5f}},
        {"sphere", Shapes::Sphere("s", 0.75f), {0.75f, 0.75f, 0.75f}},
        {"capsule", Shapes::Capsule("p", 0.4f, 2.0f), {0.4f, 1.0f, 0.4f}},
        {"disc", Shapes::Disc("d", 1.0f, 0.1f), {1.0f, 0.05f, 1.0f}},
        {"saw", Shapes::Disc("w", 1.0f, 0.1f, 12, 0.15f), {1.15f, 0.05f, 1.15f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        ASSERT_TRUE(c.mesh->IsValid(&why)) << why;
        ASSERT_GT(c.mesh->triangleCount(), 0);
        EXPECT_NEAR(c.mesh->bounds.extents.x, c.extents.x, 0.02f);
        EXPECT_NEAR(c.mesh->bounds.extents.y, c.extents.y, 0.02f);
        EXPECT_NEAR(c.mesh->bounds.extents.z, c.extents.z, 0.02f);
        const auto& idx = c.mesh->GetIndices(0);
        const auto& v = c.mesh->vertices;
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            const glm::vec3 a = v[idx[t]], b = v[idx[t + 1]], d = v[idx[t + 2]];
            // The dot product of this face normal with the way from the mesh centre to the
            // triangle's middle turns negative when the winding is reversed; the small allowance
            // takes in rounding.
            const glm::vec3 face = glm::cross(b - a, d - a);
            EXPECT_GE(glm::dot(face, (a + b + d) / 3.0f - c.mesh->bounds.center), -1e-5f)
                << "triangle " << t / 3;
        }
        for (const glm::vec3& n : c.mesh->normals) EXPECT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace holdrun
