#pragma once
// The per-vertex skinning record: four bones and their weights, as the skinned body stores it.
// Plain data, so the mesh cut can use it away from the engine.

namespace holdrun {

struct BoneWeight {
    int boneIndex0 = 0;
    int boneIndex1 = 0;
    int boneIndex2 = 0;
    int boneIndex3 = 0;
    float weight0 = 0.0f;
    float weight1 = 0.0f;
    float weight2 = 0.0f;
    float weight3 = 0.0f;

    int BoneIndex(int slot) const {
        switch (slot) {
            case 0:
                return boneIndex0;
            case 1:
                return boneIndex1;
            case 2:
                return boneIndex2;
            default:
                return boneIndex3;
        }
    }
    float Weight(int slot) const {
        switch (slot) {
            case 0:
                return weight0;
            case 1:
                return weight1;
            case 2:
                return weight2;
            default:
                return weight3;
        }
    }
    void Set(int slot, int boneIndex, float weight) {
        switch (slot) {
            case 0:
                boneIndex0 = boneIndex, weight0 = weight;
                break;
            case 1:
                boneIndex1 = boneIndex, weight1 = weight;
                break;
            case 2:
                boneIndex2 = boneIndex, weight2 = weight;
                break;
            default:
                boneIndex3 = boneIndex, weight3 = weight;
                break;
        }
    }

    friend bool operator==(const BoneWeight&, const BoneWeight&) = default;
};

}  // namespace holdrun
