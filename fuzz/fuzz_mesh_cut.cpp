// Random small meshes and planes through the cut: nothing may crash, read out of bounds or leave the
// pieces inconsistent, whatever the input (NaN, huge or repeated coordinates, bad indices, short arrays).
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "slicing/MeshCut.h"

namespace {

using namespace holdrun::slicing;
using holdrun::BoneWeight;

class Input {
  public:
    Input(const uint8_t* data, size_t size) : _data(data), _size(size) {}

    uint8_t Byte() { return _at < _size ? _data[_at++] : 0; }

    // Either any bit pattern (NaN, infinities, denormals) or a coarse grid value, which puts many
    // vertices exactly on the plane and on top of each other.
    float Coordinate(bool raw) {
        if (!raw) return static_cast<float>(static_cast<int8_t>(Byte())) / 8.0f;
        uint32_t bits = 0;
        for (int k = 0; k < 4; ++k) bits = (bits << 8) | Byte();
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    glm::vec3 Vector(bool raw) {
        const float x = Coordinate(raw);
        const float y = Coordinate(raw);
        return glm::vec3(x, y, Coordinate(raw));
    }

  private:
    const uint8_t* _data;
    size_t _size;
    size_t _at = 0;
};

void Ignore(EMeshCutLogLevel, std::string_view, std::string_view) {}

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckPiece(const CutterMesh& piece, const CutterMesh& source) {
    const size_t count = piece.Vertices.size();
    Check(piece.Normals.size() == count && piece.UVs.size() == count && piece.Triangles.size() == count);
    Check(piece.BoneWeights.empty() || piece.BoneWeights.size() == count);
    Check(count % 3 == 0);
    Check(piece.SubMeshCount() == source.SubMeshCount() + 1);
    size_t indices = 0;
    for (int s = 0; s < piece.SubMeshCount(); ++s) {
        for (int i : piece.GetIndices(s)) Check(i >= 0 && static_cast<size_t>(i) < count);
        indices += piece.GetIndices(s).size();
    }
    Check(indices == count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static MeshCut cut;  // one worker reused, as the game does
    static std::array<CutterMesh, 2> reused;
    MeshCut::SetLogHook(&Ignore);

    Input in(data, size);
    const uint8_t flags = in.Byte();
    const bool raw = flags & 1;
    const size_t vertexCount = in.Byte() % 40;
    const int subMeshCount = in.Byte() % 4;

    const glm::vec3 point = in.Vector(raw);
    const glm::vec3 normal = in.Vector(raw);
    const CutterPlane plane(point, normal, point, normal);

    std::vector<glm::vec3> vertices(vertexCount);
    for (glm::vec3& v : vertices) v = in.Vector(raw);
    // Short or missing attribute arrays are part of what the cut must survive.
    std::vector<glm::vec3> normals((flags & 2) ? vertexCount : vertexCount / 2, glm::vec3(0, 1, 0));
    std::vector<glm::vec2> uvs((flags & 4) ? vertexCount : 0, glm::vec2(0.25f));
    std::vector<BoneWeight> weights;
    if (flags & 8) {
        weights.resize((flags & 16) ? vertexCount : vertexCount / 2 + 1);
        for (BoneWeight& w : weights) {
            for (int k = 0; k < 4; ++k) w.Set(k, static_cast<int8_t>(in.Byte()), in.Coordinate(raw));
        }
    }
    std::vector<std::vector<int>> lists(static_cast<size_t>(subMeshCount));
    for (std::vector<int>& list : lists) {
        const size_t length = in.Byte() % 64;
        // A few indices fall outside the vertex array, below and above.
        for (size_t i = 0; i < length; ++i)
            list.push_back(static_cast<int>(in.Byte() % (vertexCount + 3)) - 1);
    }
    const CutterMesh mesh(std::move(vertices), std::move(normals), std::move(uvs), std::move(weights),
                          std::move(lists));

    cut.SetLeftNormalizedUV(flags & 32);
    cut.SetRightNormalizedUV(flags & 64);
    std::array<CutterMesh, 2> fresh;
    std::array<CutterMesh, 2>& pieces = (flags & 128) ? fresh : reused;
    if (cut.Cut(mesh, plane, pieces)) {
        CheckPiece(pieces[0], mesh);
        CheckPiece(pieces[1], mesh);
    }
    return 0;
}
