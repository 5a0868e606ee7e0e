/*
 * Stores a material's properties in a small list searched by hashed name, next to a pointer to its
 * shader. Setters go through Touch, which finds or adds the entry and stamps its type; getters
 * check that type and return a fallback on a mismatch.
 */
#include "platform/scene/Material.h"

#include "platform/data/Log.h"

namespace holdrun {

// The default shader goes in first, because SetShader keeps the current one when the name is
// unknown and reads its name for the warning.
Material::Material(std::string_view shaderName) : shaderRef(&Shader::Default()) {
    SetShader(shaderName);
}

void Material::SetShader(std::string_view shaderName) {
    if (const Shader* s = Shader::Find(shaderName)) {
        shaderRef = s;
        return;
    }
    Log::Once(
        ELogLevel::Warning, std::string("shader:") + std::string(shaderName), "Material",
        "unknown shader \"" + std::string(shaderName) + "\"; drawing with " + std::string(shaderRef->name));
}

// 32-bit FNV-1a over the bytes of the name, so an id is the same for equal names and needs no
// table.
int Material::PropertyToID(std::string_view propertyName) {
    uint32_t h = 2166136261u;
    for (char c : propertyName) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

Material::Property* Material::Find(int id) {
    for (Property& p : properties)
        if (p.id == id) return &p;
    return nullptr;
}

const Material::Property* Material::Find(int id) const {
    for (const Property& p : properties)
        if (p.id == id) return &p;
    return nullptr;
}

// Setting an existing property with another type retypes it: after SetFloat, GetColor on that name
// returns its fallback. The reference is valid only until the next property is added, as the
// vector may move.
Material::Property& Material::Touch(std::string_view propertyName, EMaterialProperty type) {
    const int id = PropertyToID(propertyName);
    if (Property* p = Find(id)) {
        p->type = type;
        return *p;
    }
    properties.push_back({id, type, glm::vec4(0.0f), nullptr, std::string(propertyName)});
    return properties.back();
}

void Material::SetColor(std::string_view n, const glm::vec4& v) {
    Touch(n, EMaterialProperty::Vector).value = v;
}
void Material::SetVector(std::string_view n, const glm::vec4& v) {
    Touch(n, EMaterialProperty::Vector).value = v;
}
void Material::SetFloat(std::string_view n, float v) {
    Touch(n, EMaterialProperty::Float).value = glm::vec4(v, 0.0f, 0.0f, 0.0f);
}
void Material::SetTexture(std::string_view n, std::shared_ptr<Texture2D> t) {
    Touch(n, EMaterialProperty::Texture).texture = std::move(t);
}

glm::vec4 Material::GetColor(std::string_view n, const glm::vec4& fallback) const {
    const Property* p = Find(PropertyToID(n));
    return p && p->type == EMaterialProperty::Vector ? p->value : fallback;
}
glm::vec4 Material::GetVector(std::string_view n, const glm::vec4& fallback) const {
    return GetColor(n, fallback);
}
float Material::GetFloat(std::string_view n, float fallback) const {
    const Property* p = Find(PropertyToID(n));
    return p && p->type == EMaterialProperty::Float ? p->value.x : fallback;
}
// Returns a reference, so a missing texture needs a static empty pointer to refer to.
const std::shared_ptr<Texture2D>& Material::GetTexture(std::string_view n) const {
    static const std::shared_ptr<Texture2D> none;
    const Property* p = Find(PropertyToID(n));
    return p && p->type == EMaterialProperty::Texture ? p->texture : none;
}
bool Material::HasProperty(std::string_view n) const {
    return Find(PropertyToID(n)) != nullptr;
}

// A float comes back as a vector with the number in x. Adding a property can invalidate the
// pointer.
const glm::vec4* Material::FindValue(int id) const {
    const Property* p = Find(id);
    return p && p->type != EMaterialProperty::Texture ? &p->value : nullptr;
}
const Texture2D* Material::FindTexture(int id) const {
    const Property* p = Find(id);
    return p && p->type == EMaterialProperty::Texture ? p->texture.get() : nullptr;
}

// Textures are shared, not duplicated. The shader, name, render queue and double-sided flag stay
// as they are.
void Material::CopyPropertiesFromMaterial(const Material& source) {
    if (&source == this) return;
    for (const Property& s : source.properties) {
        Property& d = Touch(s.name, s.type);
        d.value = s.value;
        d.texture = s.texture;
    }
}

}  // namespace holdrun
