#pragma once
// Shows what the level controller's display holds in the interface: the level number and gem
// count during the race, the progress bar, the win panel's level and earnings, and the loss
// panel's place. Texts change only when the display does.
#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace holdrun {

class GameManager;

class GameScreensView final : public ComponentOf<GameScreensView> {
  public:
    Handle<GameManager> gameManager;
    Handle<Text> levelText;
    Handle<Text> gemText;
    Handle<Text> counterGemText;
    Handle<Image> progressFill;
    Handle<Text> winLevelText;
    Handle<Text> earnedGemsText;
    Handle<Text> placeText;

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    static void Show(Text* text, const std::string& value);
    std::string scratch;  // reused, so an unchanged display costs no allocation
};

}  // namespace holdrun
