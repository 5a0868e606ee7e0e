#pragma once
// Shows what the level controller's display holds in the interface: the level number and gem
// count during the race, the progress bar, the win screen's level, earnings and stars (in the win
// layout in use), and the loss screen's place. Texts change only when the display does.
#include <array>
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
    std::array<Handle<Text>, 2> winLevelTexts;  // one in each win layout
    Handle<Text> startLevelText;
    Handle<Text> placeText;
    std::array<Handle<GameObject>, 3> stars;  // lit stars, shown one by one

    void LateUpdate() override;
    void DescribeFields(FieldVisitor& v) override;

  private:
    static void Show(Text* text, const std::string& value);
    std::string scratch;  // reused, so an unchanged display costs no allocation
    int starsLit = 0;
};

}  // namespace holdrun
