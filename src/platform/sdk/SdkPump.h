#pragma once
// Gives the SDK its frame: a persistent component whose update runs the service's timers and hands
// its answers back, so callbacks arrive on the main thread inside a frame.
#include "platform/core/Component.h"

namespace holdrun {

class SdkPump final : public ComponentOf<SdkPump> {
  public:
    static inline Handle<SdkPump> instance;

    // Creates the pump once per engine; the stand-ins call it when they first need a frame.
    static void Ensure();

    void Awake() override;
    void Update() override;
};

}  // namespace holdrun
