#pragma once
// What a blade cuts: on a runner it sits on the body beside PersScript, and `mesh` is the object
// that carries the body's fill renderer. The cut points it at the kept piece's renderer.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace holdrun {

class GameObject;
class PersScript;
class Transform;

class CutterTarget final : public ComponentOf<CutterTarget> {
  public:
    // State, set by the runner (ResetCutterTarget) and by the cut.
    Handle<PersScript> persScript;
    Handle<Transform> mesh;

    // Raised after the target was cut, with the pieces' visible objects (kept, then flying).
    Event<CutterTarget&, const std::vector<GameObject*>&> OnCutted;

    // The mesh object has a skinned renderer: the snapshot is baked in the pose it was drawn in.
    bool NeedsConvertLocal() const;
    Transform* MeshTransform() const { return mesh.Get(); }
    std::string Name() const;

    void DescribeFields(FieldVisitor& v) override;

    // ---- event handlers ----
    void Cutted(const std::vector<GameObject*>& cuttedObjects);
};

}  // namespace holdrun
