// One tap on the board: its kind and screen point.
#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"

namespace MatchGame {

enum class InputType : int32_t { Click = 0 };

inline const char* InputTypeName(InputType it) { return it == InputType::Click ? "Click" : "?"; }

struct InputData {
  explicit InputData(engine::Vector3 pos) : Pos(pos) {}
  // A tap made on the player's behalf (tutorial, replays) at a cell.
  InputData(engine::Vector3 pos, int32_t cell_x, int32_t cell_y) : Pos(pos), Simulated(true), CellX(cell_x), CellY(cell_y) {}
  InputType Type = InputType::Click;
  engine::Vector3 Pos;
  // Simulated taps are served on their own cell even if the camera moved since they were made (entrance,
  // shake): a replay gives the same board at any frame rate. Every queued tap is served, whatever the locks.
  bool Simulated = false;
  int32_t CellX = 0, CellY = 0;
  // A replayed tap waits for this logic frame (0: the next one), however many logic frames a drawn frame runs.
  int64_t AtFrame = 0;
};

}  // namespace MatchGame
