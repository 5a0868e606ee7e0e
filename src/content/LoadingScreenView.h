#pragma once
// The loading scene's bar: its fill follows the loading script's progress.
#include "platform/core/Component.h"
#include "platform/ui/Image.h"

namespace holdrun {

class InitialSceneScript;

class LoadingScreenView final : public ComponentOf<LoadingScreenView> {
  public:
    Handle<InitialSceneScript> loading;
    Handle<Image> barFill;

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;
};

}  // namespace holdrun
