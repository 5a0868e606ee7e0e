#pragma once
// Base of the drawn interface elements (images and texts): a colour and whether the element
// catches the pointer. It draws in its object's RectTransform.
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class RectTransform;

class Graphic : public ComponentKind<Graphic, Behaviour> {
  public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;

    RectTransform* rectTransform() const;
};

}  // namespace holdrun
