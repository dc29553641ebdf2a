// Stand-in for the player's mailbox as the start-up and the home checks reach it: the mailbox is
// empty, with nothing to claim and nothing unread.
#pragma once
#include "framework/core/Manager.h"
#include "framework/core/StandInCalls.h"

class MailModel : public Framework::Manager<MailModel> {
 public:
  // Takes the room-reward mail ids kept in the save.
  void ReadSavedNodeReward() { Framework::StandInCalls::Note("MailModel.ReadSavedNodeReward"); }
  // Asks the server for the mail list.
  void RequestMailList() { Framework::StandInCalls::Note("MailModel.RequestMailList"); }
  bool HasMailClaimReward() const { return false; }
  void ClaimMailClaimReward() { Framework::StandInCalls::Note("MailModel.ClaimMailClaimReward"); }
  bool HasUnReadMail() const { return false; }
};
