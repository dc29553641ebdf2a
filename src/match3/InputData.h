// One tap on the board: its kind and screen point.
#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace MatchGame {

enum class InputType : int32_t { Click = 0 };

struct InputData {
  explicit InputData(engine::Vector3 pos, bool simulated = false) : Pos(pos), Simulated(simulated) {}
  InputType Type = InputType::Click;
  engine::Vector3 Pos;
  // Taps made on the player's behalf (tutorial, replays) are served whatever the locks; the player's own
  // taps are dropped once the board is locked.
  bool Simulated = false;
};

}  // namespace MatchGame
