#pragma once
// A pressable interface element: a click (press and release over it) calls its listeners. While
// held it darkens its target graphic and shrinks a little, so a press is felt on a phone.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/NotCopied.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerHandler.h"

namespace holdrun {

class Button final : public ComponentOf<Button>, public PointerHandler {
  public:
    bool interactable = true;
    Handle<Graphic> targetGraphic;  // empty: the graphic on this object
    glm::vec4 pressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    float pressedScale = 0.95f;

    void AddListener(std::function<void()> listener) { onClick.push_back(std::move(listener)); }
    void RemoveAllListeners() { onClick.clear(); }
    size_t listenerCount() const { return onClick.size(); }
    void Click();  // as a tap would, when interactable

    void OnDisable() override;
    void OnPointerDown(const PointerEventData&) override;
    void OnPointerUp(const PointerEventData&) override;
    void OnPointerClick(const PointerEventData&) override { Click(); }
    void OnPointerExit(const PointerEventData&) override { Release(); }

    bool isPressed() const { return pressed; }
    void DescribeFields(FieldVisitor& v) override {
        v.Setting("interactable", interactable);
        v.Reference("targetGraphic", targetGraphic);
        v.Setting("pressedTint", pressedTint);
        v.Setting("pressedScale", pressedScale);
    }

  private:
    Graphic* Target() const;
    void Release();

    NotCopied<std::vector<std::function<void()>>> onClick;  // wired to the original
    glm::vec4 restColor{1.0f};
    glm::vec3 restScale{1.0f};
    bool pressed = false;
};

}  // namespace holdrun
