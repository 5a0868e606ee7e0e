#pragma once
// On a runner's body: once the roster has chosen the lanes' colours and skins at level start, the
// body wears its lane's skin, or else takes its lane's body and cut colours (the player keeps its
// own unless the roster recolours it).
#include "platform/core/Component.h"
#include "platform/data/Math.h"

namespace holdrun {

class RunnerLookScript final : public ComponentOf<RunnerLookScript> {
  public:
    void Start() override;

  private:
    void UseCutColor(const glm::vec4& cutColor);
};

}  // namespace holdrun
