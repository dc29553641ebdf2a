// The pieces a container of the board holds, as the guide's selectors see them: type and world position.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector3.h"
#include "match3/BlockType.h"

namespace MatchGame {

struct BoardPiece {
  BlockType type = BlockType::Empty;
  engine::Vector3 pos;
};

// The pieces among the children of the scene object named `container`, in child order; empty without it.
std::vector<BoardPiece> PiecesUnder(const std::string& container);

}  // namespace MatchGame
