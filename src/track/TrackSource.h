#pragma once
// A track template the level controller makes its level's track from. It builds that one track
// when asked, so a level load builds no track it does not race.
#include "platform/core/Component.h"

namespace holdrun {

class TrackSource : public Component {
  public:
    // A new track at the origin, its assembly still to run; null when there is nothing to build.
    virtual GameObject* CreateTrack() = 0;
    // Whether its runners tap to jump instead of holding to run.
    virtual bool PlaysJumpVariant() const { return false; }
};

}  // namespace holdrun
