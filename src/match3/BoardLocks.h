// The board's counted holds, each taken and given back under its holder's name: the pause (no logic frames
// run), the input (the player's taps are dropped), the finish (no result is decided) and the generators'.
#pragma once
#include "framework/core/StackLock.h"

namespace MatchGame {

class BoardLocks {
 public:
  bool IsPause() const { return Pause.IsLock(); }
  bool IsInputLock() const { return Input.IsLock(); }
  bool IsFinishLock() const { return Finish.IsLock(); }
  bool IsGenLock() const { return Gen.IsLock(); }

  // Takes a hold, or gives one back: giving back what the holder does not hold is logged
  // ("{lock} released by {holder}, which holds none") and changes nothing. False then.
  static bool Hold(Framework::StackLock& lock, bool take, const char* holder);

  Framework::StackLock Pause{"InGameUpdate"};
  Framework::StackLock Input{"GameInput"};
  Framework::StackLock Finish{"FinishLock"};
  Framework::StackLock Gen{"Generator"};
};

}  // namespace MatchGame
