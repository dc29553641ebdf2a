// Announcements as the start-up reaches them; until they are fetched and cached there are none to show.
#pragma once
#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

class NewEventModel : public Framework::Manager<NewEventModel> {
 public:
  // Requests the announcements from the server.
  void GetUpdateInfo() { Framework::StandInCalls::Note("NewEventModel.GetUpdateInfo"); }
};
