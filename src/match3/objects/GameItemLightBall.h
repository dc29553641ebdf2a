// The light ball: takes the most common colour no other firing ball has taken and sends a light trail to one
// more piece of it every third logic frame; when the colour is used up it matches them all at once, or, combined
// with a fly, rocket or bomb, turns each into that special and sets them off. Two balls make a square blast that
// grows one ring per logic frame until it covers the board.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "framework/core/StackLock.h"
#include "match3/objects/GameItemBase.h"

namespace MatchGame {

class GameItemLightBall : public GameItemBase {
 public:
  static constexpr const char* LockHolder = "GameItemLightBall";
  static constexpr const char* InputHolder = "GameItemLightBall";
  static constexpr const char* EffectPath = "Prefabs/MatchEffect/LightBall_Effect";
  static constexpr const char* DieEffectPath = "Prefabs/MatchEffect/LightBall_die_Effect";
  static constexpr const char* LoopSound = "Sfx_boosts_cube";
  // Logic frames from "Combination" to its "Blowout" event (0.5 s into the clip).
  static constexpr int32_t BlowoutFrames = 15;

  explicit GameItemLightBall(BlockType type = BlockType::LightBall) : GameItemBase(type) {
    ConnectThreshold = 10;
    m_LockBlocks.reserve(32);
    m_ExplodeList.reserve(32);
    m_SmashRecord.reserve(8);
  }

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  void GameUpdate(MatchGameMain& main) override;
  void OnTapped(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain& main) override;
  void OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType bt) override;
  void PlayAni(const char* name) override;
  void OnCombineActive(MatchGameMain& main, GameBaseObject* dest, std::function<void()> acb) override;
  void ManualActive(MatchGameMain& main) override;

  // Resolves a tap with its partner (itself when alone); one step is spent.
  void OnFinalUse(MatchGameMain& main, GameBaseObject* obj);
  // Starts the sweep of colour bt; change_type Dummy matches what it reaches, a special's type turns it into that.
  void Activate(MatchGameMain& main, BlockType bt, bool delay, BlockType change_type);
  // The template's animation event: the two-ball blast may start.
  void Blowout() { m_SmashFrameCount = 0; }
  // The two-ball blast, once the partner has glided in.
  void BeginExplosive(MatchGameMain& main);
  static void CacheRes(MatchGameMain& main);

  BlockType DestColor() const { return m_DestColor; }
  BlockType ChangeType() const { return m_ChangeType; }
  bool IsExplosive() const { return m_IsExplosive; }
  int32_t ExplosiveRange() const { return m_ExplosiveRange; }
  int32_t SmashFrameCount() const { return m_SmashFrameCount; }
  bool IsWaitTime() const { return m_IsWaitTime; }
  size_t MarkedCount() const { return m_ExplodeList.size(); }

 private:
  void UpdateSmash(MatchGameMain& main);
  void UpdateExplosive(MatchGameMain& main);
  // One search: marks the next piece of the colour and sends it a trail; false when none is left.
  bool MarkNext(MatchGameMain& main);
  void OnTrailArrived(MatchGameMain& main, int32_t target_id, bool combined);
  void Finish(MatchGameMain& main);
  void FinishChanged(MatchGameMain& main);
  void BombBlast(MatchGameMain& main);
  void Count(BlockType bt, int32_t n = 1);
  void SmashFoward(MatchGameMain& main, int32_t x, int32_t y);
  void SmashBack(MatchGameMain& main, int32_t x, int32_t y);
  void Hit(MatchGameMain& main, GameBaseObject* piece);
  // Makes a special of the change type at (x, y), ready to be set off.
  GameItemBase* MakeReady(MatchGameMain& main, int32_t x, int32_t y, BlockType org);

  int32_t m_SmashFrameCount = 0;
  BlockType m_DestColor = BlockType::Dummy;
  BlockType m_ChangeType = BlockType::Dummy;
  bool m_IsWaitTime = false;
  std::vector<int32_t> m_ExplodeList;  // piece ids: marked pieces, or the specials made
  bool m_IsExplosive = false;
  int32_t m_ExplosiveRange = 0;
  Framework::StackLock m_SmashLock{"LightBall_SmashLock"};
  bool m_WaitUnLock = false;
  SmashItemRecord m_SmashItem;
  std::vector<std::pair<BlockType, int32_t>> m_SmashRecord;  // in the order first counted
  // Input and generator holds not yet given back; a ball released early (the board rebuilt) gives them back then.
  bool m_HoldsInput = false, m_HoldsGen = false;
  void HoldInput(MatchGameMain& main);
  void HoldGen(MatchGameMain& main);
  void ReleaseHolds(MatchGameMain& main);
  // Lets the animation event find the ball only while it lives.
};

// The streak of light from a ball to the piece it marks; it holds no cell.
class GameExtraLightBallTrail : public GameBaseObject {
 public:
  static constexpr float FlySpeedPerFrame = 1.0f;
  static constexpr float Z = 0.0f;

  explicit GameExtraLightBallTrail(BlockType = BlockType::LightBallTrail) : GameBaseObject(BlockType::LightBallTrail) {
    CurState = GameBaseObjectCurrentState::Normal;
    connectNum = 1;
  }

  void Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) override;
  int32_t GetBoardPosX() const override { return m_StartX; }
  int32_t GetBoardPosY() const override { return m_StartY; }
  void GameUpdate(MatchGameMain& main) override;
  void ReleaseBoardBlocks(MatchGameMain&) override {}
  void SetDest(engine::Vector3 dest, std::function<void()> cb);

 private:
  int32_t m_StartX = 0, m_StartY = 0;
  engine::Vector3 m_End{0, 0, 0};
  std::function<void()> m_CB;
};

}  // namespace MatchGame
