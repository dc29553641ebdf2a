// Stand-in for the local notifications for the time the player is away: nothing is scheduled.
#pragma once
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

class NotificationSubsystem : public Framework::GlobalSystem<NotificationSubsystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() { Framework::StandInCalls::Note("NotificationSubsystem.Init"); }
};
