// The life a level start spends: checked, spent once, and remembered so that a win can give it back.
#pragma once

namespace MatchGame {

class LevelLife {
 public:
  enum class Spend { Spent, Unlimited, NoLife };
  // Spends one life for the level about to start (none while lives are unlimited) and records in the level's
  // data whether one was spent. NoLife, nothing spent, when the wallet has none to give.
  static Spend SpendForLevelStart();
};

}  // namespace MatchGame
