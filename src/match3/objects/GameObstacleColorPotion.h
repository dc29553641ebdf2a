// A two-by-two shelf of coloured potions: a match beside it breaks a potion of that colour, a hit breaks a
// random one; each broken potion counts, and the shelf goes with its last.
#pragma once
#include <cstdint>
#include <vector>

#include "match3/objects/GameGroundItemFour.h"

namespace MatchGame {

class GameObstacleColorPotion : public GameGroundItemFour {
 public:
  struct OnePotion {
    engine::Ref<engine::Animator> ani;
    BlockType bt = BlockType::ColorTypeA;
    bool broken = false;
    int32_t slot = 0;  // for the tests and the log lines: where it stands on the shelf
  };

  explicit GameObstacleColorPotion(BlockType type = BlockType::ColorPotions) : GameGroundItemFour(type) {}

  // data_sub_param "slot_colour#slot_colour#…", the colour 1 (ColorTypeA) to 6 (ColorTypeF).
  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void FrameEnd(MatchGameMain&) override { m_ColorMatched.clear(); }
  void OnTapped(MatchGameMain& main) override;
  // One potion of a colour per colour per logic frame.
  void SideMatched(MatchGameMain& main, BlockType bt) override;
  // One random potion per hitter.
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) override;
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override;
  void ResetAni();
  // Breaks the first unbroken potion of colour bt; Dummy reshuffles the potions first and takes any.
  void ColorMatch(MatchGameMain& main, BlockType bt);
  void PlaySingleAni(MatchGameMain& main, BlockType bt, engine::GameObject* node);
  static void CacheRes(MatchGameMain& main, BlockType bt);
  const std::vector<OnePotion>& Potions() const { return m_Potions; }

 private:
  std::vector<OnePotion> m_Potions;
  std::vector<BlockType> m_ColorMatched;
  std::vector<int32_t> m_SmashedIds;
};

}  // namespace MatchGame
