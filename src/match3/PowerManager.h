// The four power-ups of a level, as the board calls them; their effects come with the power-ups themselves.
#pragma once
#include <optional>

#include "match3/BlockType.h"
#include "match3/InputData.h"

namespace MatchGame {

class PowerManager {
 public:
  void UsePower(BlockType bt) { m_LastUsed = bt; }
  // The tutorial's use at a given tap.
  void GuideSimUse(BlockType bt, const InputData& input) {
    m_LastUsed = bt;
    m_LastGuideInput = input;
  }
  std::optional<BlockType> LastUsed() const { return m_LastUsed; }
  const std::optional<InputData>& LastGuideInput() const { return m_LastGuideInput; }

 private:
  std::optional<BlockType> m_LastUsed;
  std::optional<InputData> m_LastGuideInput;
};

}  // namespace MatchGame
