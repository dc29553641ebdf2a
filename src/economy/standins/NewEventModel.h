// Stand-in for the announcements the start-up asks for: none is fetched, so there are none to show.
#pragma once
#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

class NewEventModel : public Framework::Manager<NewEventModel> {
 public:
  // Requests the announcements from the server.
  void GetUpdateInfo() { Framework::StandInCalls::Note("NewEventModel.GetUpdateInfo"); }
};
