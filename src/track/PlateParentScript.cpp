/*
 * Builds a stack of plates with a chest on top and takes it down plate by plate. Awake clones
 * child 1 up to plateCount, adds the chest last and sets the coin value; RemovePlate detaches the
 * plate under the chest and lowers the chest. Child order carries the meaning: child 0 is not
 * counted, the plates follow and the chest is last.
 */
#include "track/PlateParentScript.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Material.h"
#include "platform/scene/Renderer.h"
#include "platform/ui/Text.h"
#include "services/HapticManager.h"

namespace holdrun {

void PlateParentScript::DescribeFields(FieldVisitor& v) {
    v.Setting("plateCount", plateCount);
    v.Setting("interBlockY", interBlockY);
    v.Setting("maxPlateCount", maxPlateCount);
    v.Setting("multiplier", multiplier);
    v.Setting("updateCount", updateCount);
    v.Setting("colorRainbow", colorRainbow);
    v.Reference("chestTemplate", chestTemplate);
    v.Reference("countText", countText);
    v.Reference("plateCollider", plateCollider);
    v.State("coinsForPlates", coinsForPlates);
    v.State("finishPlateParent", finishPlateParent);
}

void PlateParentScript::Awake() {
    if (!plateCollider) plateCollider = gameObject()->GetComponent<Collider>();
    Transform* t = transform();
    Engine& e = Engine::Get();
    if (t->childCount() >= 2) {
        const GameObject& plate = *t->GetChild(1)->gameObject();
        for (int i = 1; i < plateCount; ++i) PlaceOnTop(*e.Instantiate(plate, t)->transform());
    }
    if (const GameObject* chest = chestTemplate.Get()) PlaceOnTop(*e.Instantiate(*chest, t)->transform());
    ShowCount();
    // Taken from the full stack: 5 plates with multiplier 10 give 50, and removing plates does not
    // lower it.
    coinsForPlates = PlatesLeft() * multiplier;
    Recolour();
}

int PlateParentScript::PlatesLeft() const {
    return std::max(transform()->childCount() - 2, 0);
}

bool PlateParentScript::RemovePlate() {
    // After the last plate the component is off, so further calls only repeat the stored result.
    if (!IsEnabled()) return finishPlateParent;
    Transform* t = transform();
    if (t->childCount() >= 2) {
        // The last child is the chest, so the top plate is the one before it. Detaching it first
        // makes the counts below already exclude it.
        Transform* top = t->GetChild(t->childCount() - 2);
        top->SetParent(nullptr);
        top->gameObject()->SetActive(false);
    }
    // Fewer than three children means only child 0 and the chest remain.
    if (t->childCount() < 3) {
        SetEnabled(false);
        if (Collider* c = plateCollider.Get()) c->SetEnabled(false);
        if (Text* text = countText.Get()) text->gameObject()->SetActive(false);
        HapticManager::HeavyHapticImpact();
        finishPlateParent = true;
    } else {
        Recolour();
        HapticManager::LightHapticImpact();
        finishPlateParent = false;
    }
    if (t->childCount() > 0) {
        Transform* chest = t->GetChild(t->childCount() - 1);
        chest->SetLocalPosition(glm::vec3(0.0f, interBlockY * static_cast<float>(PlatesLeft()), 0.0f));
    }
    ShowCount();
    return finishPlateParent;
}

// The new child is already counted: with interBlockY 0.2 the first clone sits at 0.2, and the
// chest over five plates at 1.
void PlateParentScript::PlaceOnTop(Transform& t) const {
    t.SetLocalPosition(glm::vec3(0.0f, interBlockY * static_cast<float>(PlatesLeft()), 0.0f));
}

void PlateParentScript::ShowCount() {
    if (Text* text = countText.Get(); text && updateCount) text->text = std::to_string(PlatesLeft());
}

// The plates under the top darken over the last maxPlateCount of them, so the stack reads as a
// ramp however tall it is.
void PlateParentScript::Recolour() {
    Transform* t = transform();
    const int count = t->childCount();
    const int a = count - maxPlateCount;
    for (int k = count - 2; k >= 0; --k) {
        // With 7 children and maxPlateCount 4, child 5 gets 0.5, child 4 gets 0.25 and the lower
        // ones 0. A maxPlateCount of 0 would divide by zero, hence the first case.
        const float s =
            a == count ? 0.0f : Clamp01(static_cast<float>(k - a) / static_cast<float>(count - a));
        auto* renderer = t->GetChild(k)->gameObject()->GetComponent<Renderer>();
        if (!renderer || !renderer->sharedMaterial()) continue;
        renderer->material()->SetMainColor(ColourAt(s));
    }
}

glm::vec4 PlateParentScript::ColourAt(float s) const {
    if (colorRainbow) {
        if (rainbowColors.empty()) return glm::vec4(1.0f);
        const float at = s * static_cast<float>(rainbowColors.size() - 1);
        const auto lo = static_cast<size_t>(std::floor(at));
        const auto hi = static_cast<size_t>(std::ceil(at));
        // The 0.2 and 5 fit six colours: s = 0.5 lies between colours 2 and 3 and blends them by
        // half.
        const float k = Clamp01((s - 0.2f * static_cast<float>(lo)) * 5.0f);
        return rainbowColors[lo] + (rainbowColors[hi] - rainbowColors[lo]) * k;
    }
    const glm::vec4 dark = darkRedMaterial ? darkRedMaterial->color() : glm::vec4(0.55f, 0.08f, 0.08f, 1.0f);
    const glm::vec4 light =
        lightYellowMaterial ? lightYellowMaterial->color() : glm::vec4(1.0f, 0.92f, 0.55f, 1.0f);
    return dark + (light - dark) * s;
}

}  // namespace holdrun
