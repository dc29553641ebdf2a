// The two one-cell obstacles that are never destroyed: every hit makes them produce something a target counts,
// and once the target needs nothing more they close and stay as plain blockers. The mail box sends one slice of
// bread per hit to the bread icon; the gramophone plays a tune over three hits and then sends up to three purple
// pieces onto the board.
#pragma once
#include <cstdint>
#include <deque>

#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "match3/effects/CommonFlyEffect.h"
#include "match3/objects/GameGroundItemOne.h"

namespace MatchGame {

class GameObstacleMailBox : public GameGroundItemOne {
 public:
  static constexpr const char* BreadPath = "Prefabs/Match/FlyItem_Bread";
  // Where "Broken01" raises "Appear" and "Fly", in logic frames: the logic follows it, not the drawn event.
  static constexpr int32_t AppearFrames = 3, FlyFrames = 9;

  explicit GameObstacleMailBox(BlockType type = BlockType::MailBox) : GameGroundItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void OnTapped(MatchGameMain& main) override;
  // Every matched piece beside it and every hit counts, however many arrive in one logic frame.
  void SideMatched(MatchGameMain& main, BlockType) override { Activate(main); }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { Activate(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override;
  int32_t GetCurSmashLevel() const override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

  // The animation events of "image".
  void OnBreadAppear(MatchGameMain& main);
  void Fly(MatchGameMain& main);

  bool IsReady() const { return m_IsReady; }
  bool IsClosed() const { return m_IsClosed; }
  size_t QueuedSlices() const { return m_AccCount.size(); }
  bool HasBreadOnBone() const { return static_cast<bool>(m_CurFly); }

 private:
  void Activate(MatchGameMain& main);
  void StartFly(MatchGameMain& main);

  bool m_IsReady = true;
  bool m_IsClosed = false;
  engine::Ref<engine::Animator> m_StateAni;
  std::deque<int32_t> m_AccCount;  // one entry per hit that came while a slice was on its way
  engine::Ref<CommonFlyEffect> m_CurFly;
};

class GameObstacleGramophone : public GameGroundItemOne {
 public:
  static constexpr int32_t GenLevel = 3;
  static constexpr int32_t MaxGen = 3;
  // Where "Level3" raises "OnLevel3", in logic frames: the logic follows it, not the drawn event.
  static constexpr int32_t TuneFrames = 15;

  explicit GameObstacleGramophone(BlockType type = BlockType::Gramophone) : GameGroundItemOne(type) {}

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void FrameEnd(MatchGameMain&) override {}
  void OnTapped(MatchGameMain& main) override;
  void SideMatched(MatchGameMain& main, BlockType) override { Activate(main); }
  void OnSmashed(MatchGameMain& main, int32_t, BlockType) override { Activate(main); }
  float SimItemResult(BlockType, int32_t, int32_t, int32_t) const override { return m_IsClosed ? 0.0f : 1.0f; }
  int32_t GetCurSmashLevel() const override;
  static void CacheRes(MatchGameMain& main, BlockType bt);

  // The animation events of "base": the tune's steps, and its end, which sends the purple pieces.
  void OnLevel1(MatchGameMain&) {}
  void OnLevel2(MatchGameMain&) {}
  void OnLevel3(MatchGameMain& main);

  bool IsClosed() const { return m_IsClosed; }
  int32_t CurLevel() const { return m_CurLevel; }

 private:
  void Activate(MatchGameMain& main);

  bool m_IsClosed = false;
  int32_t m_CurLevel = 0;
  engine::Ref<engine::Animator> m_BaseAni;
};

}  // namespace MatchGame
