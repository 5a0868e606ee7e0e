#pragma once
// Small closed meshes made in code for the cut's tests and benchmark.
#include <vector>

#include "slicing/CutterMesh.h"

namespace holdrun::slicing {

class MeshFixtures {
  public:
    // A capsule along y, outward-wound, with a texture seam (duplicated, bit-identical vertices), one
    // vertex per column at each pole, two sub-meshes (even and odd columns) and weights on `bones` bones
    // spaced along the axis, each vertex bound to the two nearest. 2 * columns * rings triangles.
    static CutterMesh Capsule(int columns, int rings, float radius = 0.25f, float halfLength = 0.5f,
                              int bones = 4);
    // Heights of the capsule's vertex rings, top pole first.
    static std::vector<float> CapsuleRingHeights(int rings, float radius = 0.25f, float halfLength = 0.5f);
    // A capsule of about `triangles` triangles.
    static CutterMesh CapsuleWithTriangles(int triangles);

    // A torus around y (major radius 0.5, minor 0.2) with seams in both directions, one sub-mesh, no
    // bone weights.
    static CutterMesh Torus(int around, int tube);

    // A U of unit voxels in the xy-plane (arms up, opening between x = 1 and x = 2, from y = 1), one
    // voxel deep in z, each voxel face split into `split` x `split` quads. Power-of-two splits keep every
    // coordinate exact. Bound to one bone per voxel column.
    static CutterMesh UShape(int split);
};

}  // namespace holdrun::slicing
