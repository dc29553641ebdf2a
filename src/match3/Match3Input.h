// Turns this rendered frame's touches into at most one finished tap.
#pragma once
#include <vector>

#include "engine/math/Vector3.h"
#include "match3/InputData.h"

namespace MatchGame {

class Match3Input {
 public:
  Match3Input() { m_PressedTouches.reserve(8); }
  // True when a touch that began while tracked ended this frame; several: the last one's point.
  bool HasInput();
  InputData GetCurInput() const { return InputData(CurInput); }
  void Clear() { m_PressedTouches.clear(); }

  engine::Vector3 CurInput;

 private:
  std::vector<int> m_PressedTouches;
};

}  // namespace MatchGame
