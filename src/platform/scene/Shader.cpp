/*
 * Looks shaders up by exact name in a constant table that lives as long as the program, so the
 * pointers and references handed out stay valid.
 */
#include "platform/scene/Shader.h"

namespace holdrun {
namespace {

// Entry 0 is what Default() returns, so Lit has to stay first. The two Body entries differ only in
// name.
constexpr Shader kShaders[] = {
    {"Holdrun/Lit", EShaderKind::Lit, false, 2000},
    {"Holdrun/Body", EShaderKind::Body, false, 2000},
    {"Holdrun/BodyMasked", EShaderKind::Body, false, 2000},
    {"Holdrun/Unlit", EShaderKind::Unlit, false, 2000},
    {"Holdrun/Transparent", EShaderKind::Transparent, true, 3000},
    {"Holdrun/Additive", EShaderKind::Additive, true, 3100},
    {"Holdrun/Sky", EShaderKind::Sky, false, 1000},
    {"Holdrun/UI", EShaderKind::UI, true, 4000},
};

}  // namespace

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : kShaders)
        if (s.name == name) return &s;
    return nullptr;
}

const Shader& Shader::Default() {
    return kShaders[0];
}

}  // namespace holdrun
