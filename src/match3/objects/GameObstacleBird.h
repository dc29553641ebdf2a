// The bird: falls like the other falling obstacles but takes no hits. A fall that ends at the bottom of its
// column collects it: it takes off, frees its cell four logic frames later while still drawn, and flies up
// to the bird icon, where the shown progress is counted.
#pragma once
#include <cstdint>
#include <utility>

#include "framework/scene/ThrowCurve.h"
#include "match3/objects/GameMoveableItemOne.h"

namespace MatchGame {

class GameObstacleBird : public GameMoveableItemOne {
 public:
  // Where "TakeOff" raises its event, in logic frames: the logic follows it, not the drawn event.
  static constexpr int32_t TakeOffFrames = 6;
  static constexpr const char* FlySound = "Sfx_bird_3";

  explicit GameObstacleBird(BlockType type = BlockType::Bird) : GameMoveableItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void OnTapped(MatchGameMain& main) override;
  // A fall that ends at the bottom of its column collects the bird. (The release keeps the base's: it frees the
  // slot only while the bird still holds it, as a bird flown off before its 4th frame does.)
  void OnMoveDone(MatchGameMain& main) override;
  std::pair<int32_t, int32_t> GetFlySmashPos() const override;
  engine::Vector3 GetFlyToPos() const override;
  float SimItemResult(BlockType bt, int32_t ox, int32_t oy, int32_t param) const override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

  // The take-off animation's event: the flight to the icon starts.
  void TakeOff(MatchGameMain& main);

  bool IsFly() const { return m_IsFly; }
  int32_t FrameCount() const { return m_FrameCount; }
  size_t FlyPointsLeft() const { return m_FlyCurve.PointCount(); }

 private:
  void UpdateDisappear(MatchGameMain& main);

  int32_t m_FrameCount = 0;
  float m_StayTime = 0;
  bool m_IsFly = false;
  ThrowCurve m_FlyCurve;
};

}  // namespace MatchGame
