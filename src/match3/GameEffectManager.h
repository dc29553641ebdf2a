// The board's manual effects, stepped once per logic frame; the effects themselves come later.
#pragma once

namespace MatchGame {

class GameEffectManager {
 public:
  void Update() {}
};

}  // namespace MatchGame
