// The bird: a falling obstacle that takes no hits and is collected at the bottom of its column.
#include "match3/objects/GameObstacleBird.h"

#include <cstdlib>

#include "framework/utils/CommonUtilsScreen.h"
#include "match3/BoardRandom.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
using S = GameBaseObjectCurrentState;
constexpr float kLookMin = 4.0f, kLookSpread = 4.0f;

void SetLayer(GameBaseObject& piece, int32_t layer) {
  if (engine::GameObject* go = piece.View.get()) CommonUtils::ChangeLayer(go, layer);
}
}  // namespace

void GameObstacleBird::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameMoveableItemOne::Init(main, x, y, data, aps);
}

void GameObstacleBird::GameUpdate(MatchGameMain& main) {
  GameMoveableItemOne::GameUpdate(main);
  if (CurState == S::Normal) {
    m_StayTime -= ConstData::LogicFrameTime();
    if (m_StayTime <= 0.0f) {
      PlayAni("Look");
      m_StayTime = kLookMin + kLookSpread * BoardRandomUnit();
    }
  }
  if (CurState == S::Disappearing) UpdateDisappear(main);
}

void GameObstacleBird::OnTapped(MatchGameMain& main) {
  GameMoveableItemOne::OnTapped(main);
  main.PlaySound("Sfx_bird_1");
}

void GameObstacleBird::OnMoveDone(MatchGameMain& main) {
  if (!main.IsBottomBlock(BoardPosX, BoardPosY)) return;
  m_FrameCount = 0;
  CurState = S::Disappearing;
  PlayAni("TakeOff");
  main.PlaySound("Sfx_bird_2");
  TryFinishTarget(main);
  // At the clip's "TakeOff" time in logic frames, not at the drawn event: the flight does not follow the frame rate.
  Obstacle::After(main, *this, TakeOffFrames, [&main](GameBaseObject& p) { static_cast<GameObstacleBird&>(p).TakeOff(main); });
}

void GameObstacleBird::TakeOff(MatchGameMain& main) {
  if (CurState != S::Disappearing || m_IsFly) return;
  m_IsFly = true;
  const engine::Vector3 dest = main.GoalStepMng().GetTargetDestPos(BlockType::Bird);
  m_FlyCurve.Init(m_NextPos, dest, 0.0f, 2.0f * ConstData::Gravity);
  m_FlyCurve.Simulate(ConstData::LogicFrameTime(), false);
  SetLayer(*this, ConstData::EffectLayer);
  main.PlayLoopSound(FlySound);
}

void GameObstacleBird::UpdateDisappear(MatchGameMain& main) {
  // Pieces above may fall into the cell while the bird is still drawn there.
  if (++m_FrameCount == ConstData::DisappearFrame)
    if (BoardBlock* bb = Here(main)) bb->ReleaseFilledObject(ObjectType, this);
  if (!m_IsFly) return;
  if (m_FlyCurve.IsEmpty()) {
    main.EndLoopSound(FlySound);
    main.ReleaseGameItem(this);
    SetLayer(*this, ConstData::MatchLayer);
    main.GoalStepMng().TargetShowUpdate(BlockType::Bird);
    return;
  }
  engine::Vector3 p = m_FlyCurve.GetPos();
  p.z = m_NextPos.z;
  SetPos(p);
}

std::pair<int32_t, int32_t> GameObstacleBird::GetFlySmashPos() const {
  if (!m_Main) return {BoardPosX, BoardPosY};
  return m_Main->BirdFlySmashPos(BoardPosX, BoardPosY);
}

engine::Vector3 GameObstacleBird::GetFlyToPos() const {
  auto [x, y] = GetFlySmashPos();
  return Obstacle::CellPos(x, y);
}

float GameObstacleBird::SimItemResult(BlockType bt, int32_t ox, int32_t oy, int32_t param) const {
  // With no free cell below nothing can bring the bird down: every shot rates 0.
  if (GetFlySmashPos() == std::make_pair(BoardPosX, BoardPosY)) return 0.0f;
  switch (bt) {
    case BlockType::Bomb: {
      auto [x, y] = GetFlySmashPos();
      return std::abs(x - ox) <= ConstData::BombRange && std::abs(y - oy) <= ConstData::BombRange ? 1.0f : 0.0f;
    }
    case BlockType::Rocket: return param != 0 || oy < BoardPosY ? 1.0f : 0.0f;
    default: return 0.0f;
  }
}

void GameObstacleBird::CacheRes(MatchGameMain& main, BlockType) { main.CacheSound(FlySound); }

}  // namespace MatchGame
