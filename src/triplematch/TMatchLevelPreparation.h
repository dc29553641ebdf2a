// What the level preparation's play button does: the tickets a level costs are taken (none while they
// are unlimited) and the level is entered.
#pragma once
#include <cstdint>

#include "analytics/QLBI.h"

class TMatchLevelPreparation {
 public:
  static constexpr int32_t kTicket = 50002;
  enum class PlayResult : int32_t { Entered = 0, OutOfLives = 1, Failed = 2, Unreadable = 3 };
  // Too few tickets or a refused charge enter nothing; Entered means the tickets were taken. Unreadable: a
  // table the level needs does not read (TMatchModel::UnreadableTable), and nothing is taken.
  static PlayResult Play();
  // Takes a level's tickets (none while they are unlimited) and notes for the fail window whether they were
  // unlimited; false when the charge is refused. Every start of a level, a retry too, pays through it.
  static bool ChargeTickets(int32_t cost, const QLBI::ItemChangeReasonArgs& reason);
};
