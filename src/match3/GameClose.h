// The end-of-level settlement, as far as the level build touches it.
#pragma once

namespace MatchGame {

class GameClose {
 public:
  bool BonusSettle = false;
};

}  // namespace MatchGame
