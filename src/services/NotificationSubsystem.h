// Local notifications for the time the player is away; scheduling comes with the notification service.
#pragma once
#include "framework/core/SubSystem.h"

class NotificationSubsystem : public Framework::GlobalSystem<NotificationSubsystem> {
 public:
  // Called by the boot sequence's configuration load.
  void Init() {}
};
