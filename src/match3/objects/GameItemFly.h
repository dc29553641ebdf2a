// The fly: hits its cell and its four neighbours, takes off sideways and homes in on a piece the goals still
// need; carrying a bomb or a rocket it drops that where the board expects the most effect.
#pragma once
#include <cstdint>
#include <utility>

#include "match3/objects/GameItemBase.h"

namespace MatchGame {

class GameItemFly : public GameItemBase {
 public:
  static constexpr const char* LockHolder = "GameItemFly";

  explicit GameItemFly(BlockType type = BlockType::Fly) : GameItemBase(type) {
    ConnectThreshold = 4;
    m_LockBlocks.reserve(5);
  }

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  void PlayAni(const char* name) override;
  void OnCombineActive(MatchGameMain& main, GameBaseObject* dest, std::function<void()> acb) override;
  void Wait2Active(MatchGameMain& main) override;
  void ManualActive(MatchGameMain& main) override;

  // Dummy plain, LightBall plain without the take-off effect, Fly with two more flies, Bomb or Rocket carried.
  void Activate(MatchGameMain& main, BlockType ctype);
  void SetNotCross() { m_CrossSmash = false; }
  // The orientation of a rocket it carries: 1 vertical, 0 horizontal.
  void SetRocketParam(int32_t p) { m_RocketParam = p; }
  void SetFlyState(int32_t s);
  static void CacheRes(MatchGameMain& main);

  float speed = 1.0f;

  // What the flight is steering to, for the board's views and tests.
  engine::Vector3 TargetPos() const { return m_TargetPos; }
  GameBaseObject* Target(MatchGameMain& main) const { return m_Target ? main.FindLive(m_Target) : nullptr; }
  engine::Vector3 Dir() const { return m_Dir; }
  int32_t SmashFrameCount() const { return m_SmashFrameCount; }
  BlockType ExplodeTarget() const { return m_ExplodeTarget; }
  float EvaluateEffect() const { return m_EvaluateEffect; }

 private:
  void Reset();
  // Every renderer under the fly's view.
  void SetDrawOrder(int32_t order);
  void RandomTakeoffDir();
  void UpdateSmash(MatchGameMain& main);
  void CrossSmash(MatchGameMain& main);
  void CheckTarget(MatchGameMain& main);
  void ChooseTarget(MatchGameMain& main, GameBaseObject* target, engine::Vector3 pos);
  void PostTargetChoose(MatchGameMain& main);
  void Steer(engine::Vector3 d);
  void Explode(MatchGameMain& main);
  void SmashTopAt(MatchGameMain& main, int32_t x, int32_t y);
  bool Carries() const { return m_ExplodeTarget == BlockType::Bomb || m_ExplodeTarget == BlockType::Rocket; }

  bool m_CrossSmash = true;
  int32_t m_SmashFrameCount = 0;
  engine::Vector3 m_TargetPos{0, 0, 0};
  int32_t m_Target = 0;  // the target piece by id: it may leave the board first
  engine::Vector3 m_Dir{0, 0, 0};
  float m_LastDiff = 360.0f;
  bool m_ClearBlock = true;
  int32_t m_RocketParam = 0;
  BlockType m_ExplodeTarget = BlockType::Dummy;
  bool m_HasTarget = false;
  bool m_UseCachedExplodePos = false;
  std::pair<int32_t, int32_t> m_ExplodePos{0, 0};
  float m_EvaluateEffect = 0.0f;
  int32_t m_NoTargetCount = 0;
};

}  // namespace MatchGame
