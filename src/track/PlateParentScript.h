#pragma once
// A stack of plates with a chest on top: the stack is built at creation, and each RemovePlate()
// takes the top plate off, recolours the rest and lowers the chest, until none is left.
//
// Children: 0 the stack's base, 1 the plate that is copied, then the other plates, last the chest.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class Collider;
class Material;
class Text;

class PlateParentScript final : public ComponentOf<PlateParentScript> {
  public:
    // Settings.
    int plateCount = 10;
    float interBlockY = 0.3f;
    int maxPlateCount = 10;  // the colour ramp spans this many plates under the top
    int multiplier = 1;      // coins per plate
    bool updateCount = true;
    bool colorRainbow = false;
    std::vector<glm::vec4> rainbowColors;
    std::shared_ptr<const Material> darkRedMaterial;
    std::shared_ptr<const Material> lightYellowMaterial;
    Handle<GameObject> chestTemplate;
    Handle<Text> countText;
    Handle<Collider> plateCollider;  // its own collider when not set

    // State.
    int coinsForPlates = 0;
    bool finishPlateParent = false;

    void Awake() override;
    // True once the last plate is gone; nothing happens while the stack is disabled.
    bool RemovePlate();
    int PlatesLeft() const;
    void DescribeFields(FieldVisitor& v) override;

  private:
    void PlaceOnTop(Transform& t) const;
    void ShowCount();
    void Recolour();
    glm::vec4 ColourAt(float s) const;
};

}  // namespace holdrun
