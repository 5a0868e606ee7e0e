#pragma once
// The look of the desktop ad overlay, built from the interface widgets on a canvas above every
// other: a dimmed screen, the kind of ad, a countdown with its bar, and the close button exactly
// where AdOverlay takes the tap. It follows AdOverlay::Shown() each frame.
#include "platform/core/Component.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace holdrun {

class AdOverlayView final : public ComponentOf<AdOverlayView> {
  public:
    static constexpr int cSortingOrder = 30000;
    static inline Handle<AdOverlayView> instance;

    // Builds the view once per engine, on an object that survives scene loads.
    static void Ensure();

    void DescribeFields(FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

  private:
    void Build();
    void Layout(int width, int height);

    Handle<GameObject> root;
    Handle<Text> title;
    Handle<Text> countdown;
    Handle<Text> hint;
    Handle<Image> bar;
    Handle<Image> closeButton;
    Handle<Text> closeLabel;
    int shownCountdown = -1;
    int shownKind = -1;
    int laidOutWidth = 0;
    int laidOutHeight = 0;
};

}  // namespace holdrun
