#pragma once
// The fixed set of shading programs a material can name. The renderer owns the programs; here a
// shader is only a name, a kind to switch on and the blending it implies.
#include <string_view>

namespace holdrun {

enum class EShaderKind {
    Lit,          // diffuse + specular under the directional light, fogged
    Body,         // Lit, clipped by the plane "_PlaneNormal"/"_PlanePosition"; inside shows "_CutColor"
    Unlit,        // colour x texture x vertex colour, fogged
    Transparent,  // Unlit, alpha blended; "_Transparency" scales the alpha when set
    Additive,     // Unlit, added to what is behind
    Sky,          // vertical gradient from "_HorizonColor" to "_Color" behind everything
    UI,           // interface widgets, in screen space
};

class Shader {
  public:
    // Known names: "Holdrun/Lit", "Holdrun/Body", "Holdrun/BodyMasked", "Holdrun/Unlit",
    // "Holdrun/Transparent", "Holdrun/Additive", "Holdrun/Sky", "Holdrun/UI". Unknown: nullptr.
    static const Shader* Find(std::string_view name);
    static const Shader& Default();  // "Holdrun/Lit"

    std::string_view name;
    EShaderKind kind;
    bool transparent;
    int renderQueue;  // 1000 background, 2000 opaque, 3000 transparent
};

}  // namespace holdrun
