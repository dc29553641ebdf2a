// A two-by-two obstacle with eight candles, two of each of the colours A to D.
#include "match3/objects/GameObstacleCandleBomb.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "framework/core/CommonMessageReceiver.h"
#include "match3/BoardBlock.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/ObstacleSupport.h"

namespace MatchGame {

namespace {
constexpr BlockType kColours[] = {BlockType::ColorTypeA, BlockType::ColorTypeB, BlockType::ColorTypeC, BlockType::ColorTypeD};
// The blast waits this many logic frames after "Blowout" before its first ring.
constexpr int32_t kQuietFrames = 15;
constexpr int32_t kLowerLayersTop = static_cast<int32_t>(BlockType::MatchLayer);
}  // namespace

void GameObstacleCandleBomb::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data,
                                  GameBaseObjectAppearState aps) {
  GameGroundItemFour::Init(main, x, y, data, aps);
  for (int32_t n = 1; n <= 4; ++n) {
    auto& queue = m_Candles[static_cast<BlockType>(200 + n)];
    queue.push_back(Obstacle::AnimatorAt(Obstacle::Node(*this, fmt::format("Group/Front{0}", n))));
    queue.push_back(Obstacle::AnimatorAt(Obstacle::Node(*this, fmt::format("Group/Back{0}", n))));
  }
  for (auto& [colour, queue] : m_Candles)
    for (auto& candle : queue) Obstacle::Play(candle.get(), "Non");
}

int32_t GameObstacleCandleBomb::CandlesLeft(BlockType bt) const {
  auto it = m_Candles.find(bt);
  return it == m_Candles.end() ? 0 : static_cast<int32_t>(it->second.size());
}

int32_t GameObstacleCandleBomb::CandlesLeft() const {
  int32_t n = 0;
  for (const auto& [colour, queue] : m_Candles) n += static_cast<int32_t>(queue.size());
  return n;
}

float GameObstacleCandleBomb::SimItemResult(BlockType, int32_t, int32_t, int32_t) const {
  if (CurState == GameBaseObjectCurrentState::Disappearing || CurState == GameBaseObjectCurrentState::Smashing) return 0.0f;
  const int32_t left = CandlesLeft();
  return left > 0 ? 1.0f / static_cast<float>(left) : 0.0f;
}

void GameObstacleCandleBomb::SideMatched(MatchGameMain& main, BlockType bt) {
  if (Obstacle::Contains(m_MatchedColor, bt)) return;
  if (CandlesLeft(bt) > 0) Match(main, bt);
  m_MatchedColor.push_back(bt);
}

void GameObstacleCandleBomb::OnSmashed(MatchGameMain& main, int32_t smash_id, BlockType) {
  if (CurState == GameBaseObjectCurrentState::Disappearing || CurState == GameBaseObjectCurrentState::Smashing) return;
  if (!Obstacle::TakeSmashId(m_SmashedIds, smash_id)) return;
  BlockType burning[4];
  size_t n = 0;
  for (BlockType bt : kColours)
    if (CandlesLeft(bt) > 0) burning[n++] = bt;
  if (n > 0) Match(main, burning[BoardRandomIndex(n)]);
}

void GameObstacleCandleBomb::Match(MatchGameMain& main, BlockType bt) {
  auto it = m_Candles.find(bt);
  if (it == m_Candles.end() || it->second.empty()) return;
  Obstacle::Play(it->second.front().get(), "Finish");
  it->second.pop_front();
  Obstacle::CountAtOnce(main, BlockType::CandleBomb);
  if (CandlesLeft() > 0) return;
  CurState = GameBaseObjectCurrentState::Disappearing;
  Obstacle::After(main, *this, ConstData::LogicFramePerSecond - 1, [&main](GameBaseObject& p) {
    p.PlayAni("Broken");
    // "Blowout" follows at the clip's time in logic frames, whatever is drawn.
    Obstacle::After(main, p, BlowoutFrames, [&main](GameBaseObject& q) { static_cast<GameObstacleCandleBomb&>(q).Blowout(main); });
  });
}

void GameObstacleCandleBomb::Blowout(MatchGameMain& main) {
  if (CurState == GameBaseObjectCurrentState::Smashing) return;
  m_SmashCount = -kQuietFrames;
  CurState = GameBaseObjectCurrentState::Smashing;
  // Each axis by the anchor's side of 0: left of it to the high bound, right of it from the low one, on it the
  // larger bound.
  auto part = [](int32_t v, int32_t lo, int32_t hi) {
    if (v < 0) return hi - v;
    if (v == 0) return std::max(std::abs(hi), std::abs(lo));
    return std::abs(lo - v);
  };
  m_ExplosiveRange = std::max(part(m_CurBoardX, main.xMin(), main.xMax()), part(m_CurBoardY, main.yMin(), main.yMax()));
}

void GameObstacleCandleBomb::GameUpdate(MatchGameMain& main) {
  if (CurState == GameBaseObjectCurrentState::Smashing) UpdateSmash(main);
}

void GameObstacleCandleBomb::UpdateSmash(MatchGameMain& main) {
  if (++m_SmashCount < 1) return;
  const int32_t x = m_CurBoardX, y = m_CurBoardY;
  if (m_SmashCount == 1) {
    main.EffMng().PlayEffect(GameResWrapper::GetSDModifiedRes(BlastEffect), GetFlyToPos());
    main.PauseInput(true, InputHolder);
    main.LockAllBlock(true);
  }
  if (m_SmashCount > m_ExplosiveRange) {
    CurState = GameBaseObjectCurrentState::Disappearing;
    main.ReleaseGameItem(this);
    MatchGameMain* board = &main;
    const uint32_t serial = main.BuildSerial();
    main.DelayCall(
        [board, serial] {
          // The input hold is the board's own; the cells' holds went with the cells when the board was built again.
          board->PauseInput(false, InputHolder);
          if (board->BuildSerial() == serial) board->LockAllBlock(false);
        },
        ConstData::DisappearFrame);
    return;
  }
  const int32_t k = m_SmashCount;
  for (int32_t i = -k; i <= k; ++i)
    for (int32_t j = -k; j <= k; ++j) {
      if (std::abs(i) == k || std::abs(j) == k || (i == 0 && j == 0 && k == 1))
        SmashFoward(main, x + i, y + j);
      else
        SmashBack(main, x + i, y + j);
    }
}

void GameObstacleCandleBomb::SmashFoward(MatchGameMain& main, int32_t x, int32_t y) {
  if (!main.IsXYInBound(x, y)) return;
  BoardBlock* bb = main.GetBlock(x, y);
  if (!bb || bb->IsHole) return;
  GameBaseObject* top = bb->GetFilledObjectFromTop();
  if (!top) return;
  const int32_t key = main.CellKey(x, y);
  auto it = m_SmashItem.find(key);
  const int32_t id = top->ID;
  const BlockType type = top->ObjectType;
  if (it != m_SmashItem.end() && Obstacle::Contains(it->second, id)) return;
  top->OnSmashed(main, ID, BlockType::CandleBomb);
  AddSmashed(type);
  // Cover, lock and top-layer pieces are not remembered: their cells get no backward hits.
  if (ConstData::ToLayerStart(type) <= kLowerLayersTop) m_SmashItem[key].push_back(id);
}

void GameObstacleCandleBomb::SmashBack(MatchGameMain& main, int32_t x, int32_t y) {
  if (!main.IsXYInBound(x, y)) return;
  auto it = m_SmashItem.find(main.CellKey(x, y));
  if (it == m_SmashItem.end()) return;
  BoardBlock* bb = main.GetBlock(x, y);
  GameBaseObject* piece = bb ? bb->GetObjectFillLayer(BlockType::MatchLayer) : nullptr;
  if (!piece || Obstacle::Contains(it->second, piece->ID)) return;
  // Not remembered: a piece that stays in a passed cell is hit again on every later ring.
  const BlockType type = piece->ObjectType;
  piece->OnSmashed(main, ID, BlockType::CandleBomb);
  AddSmashed(type);
}

void GameObstacleCandleBomb::AddSmashed(BlockType bt) {
  for (auto& [type, count] : m_SmashRecord)
    if (type == bt) {
      ++count;
      return;
    }
  m_SmashRecord.emplace_back(bt, 1);
}

void GameObstacleCandleBomb::ReleaseBoardBlocks(MatchGameMain& main) {
  if (engine::GameObject* go = View.get()) CommonMessageReceiver::GetReceiver(go)->ClearAll();
  GameGroundItemFour::ReleaseBoardBlocks(main);
  if (main.IsReleasing) {
    // The whole board goes in the middle of the blast: nothing is reported, and the input hold is given back.
    if (CurState == GameBaseObjectCurrentState::Smashing && m_SmashCount >= 1) main.PauseInput(false, InputHolder);
    return;
  }
  const engine::Vector3 at = Obstacle::CellPos(m_CurBoardX, m_CurBoardY);
  for (const auto& [type, count] : m_SmashRecord) main.GoalStepMng().Collect(type, count, at);
}

}  // namespace MatchGame
