// What the level preparation's play button does: the tickets a level costs are taken (none while they
// are unlimited) and the level is entered.
#pragma once
#include <cstdint>

class TMatchLevelPreparation {
 public:
  static constexpr int32_t kTicket = 50002;
  enum class PlayResult : int32_t { Entered = 0, OutOfLives = 1, Failed = 2, Unreadable = 3 };
  // Too few tickets or a refused charge enter nothing; Entered means the tickets were taken. Unreadable: a
  // table the level needs does not read (TMatchModel::UnreadableTable), and nothing is taken.
  static PlayResult Play();
};
