#pragma once
// A shader and its named properties ("_Color", "_MainTex", "_PlaneNormal", ...). Materials are
// shared through std::shared_ptr: every renderer holding the same pointer shows an edit at once,
// which is how the colour scheme and the cut mask restyle a whole level.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/Math.h"
#include "platform/scene/Shader.h"
#include "platform/scene/Texture2D.h"

namespace holdrun {

enum class EMaterialProperty : uint8_t { Float, Vector, Texture };

class Material {
  public:
    explicit Material(std::string_view shaderName = "Holdrun/Lit");
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    std::string name;
    int renderQueue = -1;  // -1: the shader's own
    bool doubleSided = false;

    const Shader& shader() const { return *shaderRef; }
    void SetShader(std::string_view shaderName);  // unknown names are reported once and keep the shader
    int GetRenderQueue() const { return renderQueue >= 0 ? renderQueue : shaderRef->renderQueue; }

    static int PropertyToID(std::string_view propertyName);

    void SetColor(std::string_view propertyName, const glm::vec4& value);
    void SetVector(std::string_view propertyName, const glm::vec4& value);
    void SetFloat(std::string_view propertyName, float value);
    void SetTexture(std::string_view propertyName, std::shared_ptr<Texture2D> texture);
    glm::vec4 GetColor(std::string_view propertyName, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    glm::vec4 GetVector(std::string_view propertyName, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    float GetFloat(std::string_view propertyName, float fallback = 0.0f) const;
    const std::shared_ptr<Texture2D>& GetTexture(std::string_view propertyName) const;
    bool HasProperty(std::string_view propertyName) const;

    // By id, for the renderer's per-draw reads.
    const glm::vec4* FindValue(int propertyId) const;
    const Texture2D* FindTexture(int propertyId) const;

    // "_Color" and "_MainTex".
    glm::vec4 color() const { return GetColor("_Color", glm::vec4(1.0f)); }
    void SetMainColor(const glm::vec4& value) { SetColor("_Color", value); }
    const std::shared_ptr<Texture2D>& mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(std::shared_ptr<Texture2D> texture) { SetTexture("_MainTex", std::move(texture)); }

    // Takes every property of `source` (values and textures); properties only this one has stay.
    void CopyPropertiesFromMaterial(const Material& source);
    int propertyCount() const { return static_cast<int>(properties.size()); }

  private:
    struct Property {
        int id;
        EMaterialProperty type;
        glm::vec4 value;
        std::shared_ptr<Texture2D> texture;
        std::string name;
    };
    Property* Find(int id);
    const Property* Find(int id) const;
    Property& Touch(std::string_view propertyName, EMaterialProperty type);

    const Shader* shaderRef;
    std::vector<Property> properties;
};

}  // namespace holdrun
