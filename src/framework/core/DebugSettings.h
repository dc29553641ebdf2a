// Switches of the debug build's checks; tests and the debug view set them.
#pragma once
#include <cstdint>

#include "framework/core/Manager.h"

class DebugSettings : public Framework::Singleton<DebugSettings> {
 public:
  // Logic frames a board piece may stay out of Normal before the watchdog logs it; 0 switches it off.
  int32_t NotNormalWatchFrames = 300;
  // Whether the game's configuration is the release one (its `version` is RELEASE): the debug overlays stay
  // hidden then. Start-up sets it from the configuration.
  bool ReleaseConfiguration = true;
};
