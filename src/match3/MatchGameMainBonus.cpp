// The end-of-level bonus: remaining steps become specials by light trails, then every special fires.
#include <algorithm>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "match3/BoardRandom.h"
#include "match3/effects/BonusGenItemLightEffect.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

namespace {
// Turns the remaining steps into specials, then sets off the specials on the board one after
// another. BonusTimeSettle draws specials for the settlement, and BonusTime takes its own from the
// same gameClose pool. BonusGenerated counts the trails down and, at zero, lists the board's
// specials in m_BonusItems. CheckBonusWaiting must then be called again and again: a call
// activates at most one special, and the stored callback runs once the list is empty and the
// pieces are at rest.
constexpr const char* kBonusTrailPath = "Prefabs/MatchEffect/ep_LightBallTrail";
}

void MatchGameMain::SetFlyStartScreenPos(engine::Vector3 screen_pos) {
  // Without an effect camera the screen position is stored unchanged as the start of the trails.
  m_BonusFlyStartPos = EffectCamera ? EffectCamera->ScreenToWorldPoint(screen_pos) : screen_pos;
}

std::vector<GameBaseObject*> MatchGameMain::BonusCandidates(std::vector<GameBaseObject*>* specials) const {
  std::vector<GameBaseObject*> candis;
  for (auto& bb : m_Blocks) {
    if (bb->IsHole || bb->IsEmpty()) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (!top || top->CurState != GameBaseObjectCurrentState::Normal) continue;
    // Match pieces can be replaced by a special; specials already there are reported only to a
    // caller that passes a list, as BonusTimeSettle does.
    if (ConstData::IsMatchItem(top->ObjectType))
      candis.push_back(top);
    else if (specials && ConstData::IsItem(top->ObjectType))
      specials->push_back(top);
  }
  // Shuffling here lets BonusTime take the first n entries as a random choice.
  BoardShuffle(candis);
  return candis;
}

void MatchGameMain::BonusTimeSettle() {
  if (StartBonusHook) StartBonusHook();
  std::vector<GameBaseObject*> specials;
  std::vector<GameBaseObject*> candis = BonusCandidates(&specials);
  gameClose.ClearBonusObjs();
  for (GameBaseObject* s : specials) gameClose.AddBonusObj(s->ObjectType);
  // One special per step, limited by the pieces that can take one: 6 steps and 4 candidates give 4
  // draws.
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(candis.size()), m_GSMng->LeftStep());
  for (int32_t i = 0; i < n; ++i) gameClose.AddBonusObj(static_cast<BlockType>(gameClose.Pool.GetEffect()));
}

void MatchGameMain::BonusTime(std::function<void()> cb) {
  const int32_t left = m_GSMng->LeftStep();
  // With no steps left the callback runs at once and no bonus state is touched.
  if (left <= 0) {
    if (cb) cb();
    return;
  }
  isBonusTime = true;
  if (StartBonusHook) StartBonusHook();
  std::vector<GameBaseObject*> candis = BonusCandidates(nullptr);
  if (static_cast<int32_t>(candis.size()) < left)
    CommonUtils::Log(fmt::format("Left step {0} but can gen {1} item", left, candis.size()), ColorOfLog::red);
  m_BonusCount = 0;
  m_BonusCB = std::move(cb);
  const int32_t n = std::min<int32_t>(static_cast<int32_t>(candis.size()), left);
  // A launch still waiting when the board is rebuilt sees another serial and does nothing.
  const uint32_t serial = m_BuildSerial;
  for (int32_t i = 0; i < n; ++i) {
    // A trail beyond what the settlement drew still gets a special: it draws one now.
    if (gameClose.Pool.bonusEffList.empty()) gameClose.Pool.GetEffect();
    BlockType special = static_cast<BlockType>(gameClose.Pool.GetEffectFromPool());
    // The ID is captured instead of the pointer, because the piece may be gone when the delay
    // ends.
    int32_t id = candis[static_cast<size_t>(i)]->ID;
    // Launches are spaced by 4, so three trails start at delays 0, 4 and 8.
    DelayCall(
        [this, serial, id, special] {
          if (m_BuildSerial == serial) LaunchBonusTrail(id, special);
        },
        4 * i);
    ++m_BonusCount;
  }
}

void MatchGameMain::LaunchBonusTrail(int32_t piece_id, BlockType special) {
  GameBaseObject* piece = FindLive(piece_id);
  if (!piece) {
    // The piece went before its trail left: the trail is owed nothing, and the count must still reach 0.
    BonusGenerated();
    return;
  }
  auto trail = m_EffMng.GenManualEffect<BonusGenItemLightEffect>(kBonusTrailPath, m_BonusFlyStartPos);
  engine::Vector3 end(static_cast<float>(piece->BoardPosX), static_cast<float>(piece->BoardPosY), 0.0f);
  if (trail) trail->SetDest(m_BonusFlyStartPos, end, special, piece);
  m_GSMng->OneStepOp(false);
}

void MatchGameMain::BonusGenerated() {
  gameClose.BonusGenerated();
  // A surplus call must neither take the count below zero nor build the list a second time.
  if (m_BonusCount == 0) {
    engine::Debug::LogError("BonusCount already 0");
    return;
  }
  --m_BonusCount;
  CommonUtils::Log(fmt::format("[BonusTime] m_BounsCount = {0}", m_BonusCount));
  if (m_BonusCount != 0) return;
  m_BonusItems.clear();
  m_Scratch.clear();
  for (auto& p : m_GameObjs)
    if (ConstData::IsItem(p->ObjectType)) m_Scratch.push_back(p.get());
  std::stable_sort(m_Scratch.begin(), m_Scratch.end(),
                   [](GameBaseObject* a, GameBaseObject* b) { return CommonUtils::SortFromTopLeft(*a, *b) < 0; });
  // Plain values are stored, not pointers: one special's blast may destroy another that is still
  // waiting in the list.
  for (GameBaseObject* p : m_Scratch) m_BonusItems.push_back({p->ID, p->ObjectType, p->BoardPosX, p->BoardPosY});
  m_Scratch.clear();
  m_IsBonusWaiting = true;
}

void MatchGameMain::CheckBonusWaiting() {
  if (!m_IsBonusWaiting) return;
  if (!m_BonusItems.empty()) {
    engine::Debug::LogError(fmt::format("m_BonusItems的数量是： {0}", m_BonusItems.size()));
    while (!m_BonusItems.empty()) {
      const BonusItem item = m_BonusItems.front();
      // The entry leaves the list before ManualActive runs, so nothing the activation triggers can
      // meet it again.
      m_BonusItems.erase(m_BonusItems.begin());
      GameBaseObject* gbo = FindLive(item.id);
      // A special that is already gone is still reported, at the cell noted when the list was
      // built.
      const int32_t x = gbo ? gbo->BoardPosX : item.x, y = gbo ? gbo->BoardPosY : item.y;
      gameClose.OnEffectSmash(engine::Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f), item.type);
      if (gbo && gbo->CurState == GameBaseObjectCurrentState::Normal) {
        engine::Debug::LogError("处理BonusTime的GBO");
        gbo->ManualActive(*this);
        // Stopping here leaves the rest for later calls; entries that are gone or not Normal are
        // passed over within one call.
        return;
      }
    }
  }
  if (m_BonusItems.empty() && IsAllObjNormal()) {
    m_IsBonusWaiting = false;
    // The callback is moved out and the flag cleared before the call, so a callback that starts
    // another bonus does not have its new state wiped.
    auto cb = std::move(m_BonusCB);
    m_BonusCB = nullptr;
    if (cb) cb();
  }
}

engine::Routine MatchGameMain::CreateBonusGold(std::vector<GameBaseObject*> gbos) {
  // Cells and types are copied before the first wait, since the pieces may be destroyed while the
  // routine is suspended.
  std::vector<std::pair<engine::Vector3, BlockType>> at;
  for (GameBaseObject* g : gbos)
    if (g) at.emplace_back(engine::Vector3(static_cast<float>(g->BoardPosX), static_cast<float>(g->BoardPosY), 0.0f), g->ObjectType);
  for (auto& [pos, bt] : at) {
    co_await engine::WaitForSeconds{0.1f};
    gameClose.OnEffectSmash(pos, bt);
  }
}

}  // namespace MatchGame
