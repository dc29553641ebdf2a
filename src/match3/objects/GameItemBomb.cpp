/*
 * Runs a special that blasts the square of cells around it, one ring per logic frame. GameUpdate
 * drives it by CurState: a hit from another bomb waits in Delay first, while other hits go
 * straight to Activate, which locks the square, frees the bomb's own slot and takes the first
 * UpdateSmash step. Later updates widen the ring, then keep the locks for BombLockFrame more
 * frames before the bomb is released. Hits are tallied by type and reach the goal manager in
 * ReleaseBoardBlocks. ActivateEffect, used after Wait, only shows the blast and neither locks nor
 * hits cells.
 */
#include "match3/objects/GameItemBomb.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "framework/core/CommonMessageReceiver.h"
#include "match3/BoardBlock.h"
#include "match3/objects/GameItemCombine.h"
#include "match3/MatchLayoutJson.h"

namespace MatchGame {

namespace {
constexpr const char* kWick[2] = {"image/ep_yinxian/Particle01", "image/ep_yinxian/Particle02"};
}  // namespace

void GameItemBomb::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameItemBase::Init(main, x, y, data, aps);
  m_IsAppearObj = aps == GameBaseObjectAppearState::Appear;
  // Back to the plain range; Blowout widens it for a pair.
  m_BombRange = ConstData::BombRange;
  // A pooled template may still carry the hooks of the piece it last showed.
  if (engine::GameObject* go = View.get())
    if (CommonMessageReceiver* receiver = CommonMessageReceiver::GetReceiver(go)) receiver->ClearAll();
}

void GameItemBomb::GameUpdate(MatchGameMain& main) {
  // Set by OnSmashed when a bomb's hit came before this frame's update; that update must not count
  // towards the delay.
  if (m_Skip) {
    m_Skip = false;
    return;
  }
  GameItemBase::GameUpdate(main);
  switch (CurState) {
    case GameBaseObjectCurrentState::Normal: UpdateNormal(main); break;
    case GameBaseObjectCurrentState::Smashing: UpdateSmash(main); break;
    case GameBaseObjectCurrentState::Delay:
      // The count has to pass BombDelayFrame, so a value of 4 fires in the fifth counted update.
      if (++m_SmashFrameCount > ConstData::BombDelayFrame) Activate(main);
      break;
    case GameBaseObjectCurrentState::Discard: main.ReleaseGameItem(this); break;
    default: break;
  }
  m_Updated = true;
}

void GameItemBomb::ShowWick(bool shown) {
  engine::GameObject* root = View.get();
  if (!root) return;
  for (const char* path : kWick)
    if (engine::Transform* t = root->transform()->Find(path)) t->gameObject()->SetActive(shown);
}

// Looks at the cell in every tenth Normal update only, so the wick may follow a change of cover a
// few frames late.
void GameItemBomb::UpdateNormal(MatchGameMain& main) {
  if (++m_WickCheckCount < 10) return;
  m_WickCheckCount = 0;
  BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY);
  if (!bb || bb->IsHole) return;
  // Under a cover or top-layer piece the burning wick would show through.
  ShowWick(!bb->IsObjectLayerFilled(BlockType::TopLayer) && !bb->IsObjectLayerFilled(BlockType::CoverLayer));
}

void GameItemBomb::SetInMask(bool is_in) {
  GameItemBase::SetInMask(is_in);
  ShowWick(!is_in);
}

void GameItemBomb::OnTapped(MatchGameMain& main) {
  engine::Debug::Log(fmt::format("Bomb tapped in state {0}", StateName(CurState)));
  if (CurState != GameBaseObjectCurrentState::Normal) return;
  GameBaseObject* partner = GameItemCombine::GatherPartner(main, this);
  OnSelUse(main, partner ? partner : this);
}

// A bomb already set off, waiting or gliding ignores further hits; without this, two bombs in each
// other's range would restart one another. The delay applies only to hits from bombs.
void GameItemBomb::OnSmashed(MatchGameMain& main, int32_t, BlockType bt) {
  switch (CurState) {
    case GameBaseObjectCurrentState::Disappearing:
    case GameBaseObjectCurrentState::Smashing:
    case GameBaseObjectCurrentState::Delay:
    case GameBaseObjectCurrentState::Wait:
    case GameBaseObjectCurrentState::Combing:
      return;
    default: break;
  }
  // Read before Activate, so whatever the blast sets going cannot change which cell's under layer
  // is told.
  const int32_t x = BoardPosX, y = BoardPosY;
  if (bt == BlockType::Bomb) {
    CurState = GameBaseObjectCurrentState::Delay;
    m_SmashFrameCount = 0;
    // Counted in its own updates, so it goes off in the fifth whether or not it had this frame's yet.
    if (!m_Updated) m_Skip = true;
  } else {
    Activate(main);
  }
  // The under-layer piece is told at the moment of the hit, even if the blast itself is still
  // delayed. A bomb that was placed with Appear does not tell it.
  if (!m_IsAppearObj)
    if (BoardBlock* bb = main.GetBlock(x, y))
      if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, BlockType::Bomb);
}

void GameItemBomb::Wait2Active(MatchGameMain& main) {
  if (CurState == GameBaseObjectCurrentState::Wait) ActivateEffect(main);
}

// Disappearing is set first so that later hits are ignored. The slot is freed at once, but the
// piece itself stays for BombLockFrame frames.
void GameItemBomb::ActivateEffect(MatchGameMain& main) {
  CurState = GameBaseObjectCurrentState::Disappearing;
  main.ShakeCamera(false);
  main.EffMng().PlayEffect(GameResWrapper::GetSDModifiedRes(EffectPath), LogicPos(), 100);
  FreeOwnSlot(main);
  AfterFrames(main, this, ConstData::BombLockFrame, [](MatchGameMain& board, GameItemBomb& b) { board.ReleaseGameItem(&b); });
}

void GameItemBomb::ManualActive(MatchGameMain& main) {
  GameItemBase::ManualActive(main);
  Activate(main);
}

void GameItemBomb::SetState(GameBaseObjectCurrentState s) { SetDisappearingOnly(s, "Bomb"); }

void GameItemBomb::ReleaseBoardBlocks(MatchGameMain& main) {
  GameItemBase::ReleaseBoardBlocks(main);
  UnlockCells(LockHolder);  // released before the blast was over
  // Released while a bomb pair waited for its "Blowout": the hold taken for it goes with it.
  if (m_OtherBomb != 0) {
    main.PauseInput(false, BlowoutInputHolder);
    m_OtherBomb = 0;
  }
  const engine::Vector3 at = LogicPos();
  // Sent as one Collect per type with its count, and only for match items. The tally is cleared
  // afterwards, so a second release reports nothing twice.
  for (auto& [type, count] : m_SmashRecord)
    if (ConstData::IsMatchItem(type)) main.GoalStepMng().Collect(type, count, at);
  m_SmashRecord.clear();
}

void GameItemBomb::PlayAni(const char* name) {
  GameItemBase::PlayAni(name);
  // Compares the text, not the pointer. Before Init there is no board and so no sound.
  if (std::string_view(name) == "Generate")
    if (m_Main) m_Main->PlaySound("Sfx_boosts_bomb_cube_show");
}

// The partner's id is cleared before the blast so that ReleaseBoardBlocks does not lift the input
// hold again. The range must be widened before Activate, which reads it for the locks, the rings
// and the choice of effect.
void GameItemBomb::Blowout(MatchGameMain& main) {
  main.PauseInput(false, BlowoutInputHolder);
  if (GameBaseObject* other = main.FindLive(m_OtherBomb)) other->ForceRelease(main);
  m_OtherBomb = 0;
  m_BombRange = ConstData::CombineBombRange;
  Activate(main);
}

// The same cells Activate locks: a range of 2 gives up to 25, but only 9 from a corner of the
// board.
std::vector<std::pair<int32_t, int32_t>> GameItemBomb::GetAffectBlocks(MatchGameMain& main) const {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t dx = -m_BombRange; dx <= m_BombRange; ++dx)
    for (int32_t dy = -m_BombRange; dy <= m_BombRange; ++dy) {
      const int32_t x = BoardPosX + dx, y = BoardPosY + dy;
      if (!main.IsXYInBound(x, y)) continue;
      BoardBlock* bb = main.GetBlock(x, y);
      if (bb && !bb->IsHole) cells.emplace_back(x, y);
    }
  return cells;
}

std::shared_ptr<engine::Sprite> GameItemBomb::GetCurSprite() { return GameResWrapper::GetSprite("Prop_Bomb"); }

void GameItemBomb::CacheRes(MatchGameMain& main) {
  main.Factory().CacheRes(GameResWrapper::GetSDModifiedRes(EffectPath));
  main.CacheSound("Sfx_boosts_bomb");
  main.CacheSound("Sfx_boosts_bomb_cube_show");
  main.CacheSound("Sfx_boosts_bomb_bomb");
}

void GameItemBomb::PlayBlast(MatchGameMain& main) {
  // The range alone tells a single bomb from a pair, so the two constants must differ. A pair gets
  // the other camera shake and no sound from here.
  const bool plain = m_BombRange == ConstData::BombRange;
  main.ShakeCamera(!plain);
  main.EffMng().PlayEffect(GameResWrapper::GetSDModifiedRes(EffectPath), LogicPos(), 100);
  if (plain) main.PlaySound("Sfx_boosts_bomb");
}

void GameItemBomb::Activate(MatchGameMain& main) {
  const int32_t r = m_BombRange;
  CurState = GameBaseObjectCurrentState::Smashing;
  // Gives back locks from an earlier call, so they do not pile up.
  UnlockCells(LockHolder);
  for (int32_t dx = -r; dx <= r; ++dx)
    for (int32_t dy = -r; dy <= r; ++dy) {
      const int32_t x = BoardPosX + dx, y = BoardPosY + dy;
      if (!main.IsXYInBound(x, y)) continue;
      BoardBlock* bb = main.GetBlock(x, y);
      if (!bb) {
        engine::Debug::LogError(fmt::format("Bomb Get block {0} {1} is null", x, y));
        continue;
      }
      if (!bb->IsHole) LockCell(bb, LockHolder);
    }
  // Must come before the first UpdateSmash: that step covers the centre too and would otherwise
  // find this bomb on its own cell. The locks are already held when the slot empties.
  FreeOwnSlot(main);
  m_SmashFrameCount = 0;
  PlayBlast(main);
  UpdateSmash(main);
}

// With a range of 2, step 1 strikes all nine inner cells, centre included; step 2 strikes the 16
// outer ones and goes back over the nine for pieces that arrived since. After that it only counts
// until the locks may go.
void GameItemBomb::UpdateSmash(MatchGameMain& main) {
  const int32_t k = ++m_SmashFrameCount;
  if (k <= m_BombRange)
    for (int32_t dx = -k; dx <= k; ++dx)
      for (int32_t dy = -k; dy <= k; ++dy) {
        const bool ring = std::abs(dx) == k || std::abs(dy) == k || k == 1;
        ring ? SmashFoward(main, BoardPosX + dx, BoardPosY + dy) : SmashBack(main, BoardPosX + dx, BoardPosY + dy);
      }
  if (k >= m_BombRange + ConstData::BombLockFrame) {
    main.ReleaseGameItem(this);
    UnlockCells(LockHolder);
  }
}

void GameItemBomb::Hit(MatchGameMain& main, GameBaseObject* piece) {
  // Read before the hit, since OnSmashed may change or release the piece.
  const BlockType type = piece->ObjectType;
  piece->OnSmashed(main, ID, BlockType::Bomb);
  for (auto& [t, n] : m_SmashRecord)
    if (t == type) {
      ++n;
      return;
    }
  m_SmashRecord.emplace_back(type, 1);
}

// Strikes only the topmost piece of the cell, and not one this blast has already recorded there.
// Holes and empty cells are passed over.
void GameItemBomb::SmashFoward(MatchGameMain& main, int32_t x, int32_t y) {
  if (!main.IsXYInBound(x, y)) return;
  BoardBlock* bb = main.GetBlock(x, y);
  GameBaseObject* top = bb && !bb->IsHole ? bb->GetFilledObjectFromTop() : nullptr;
  if (!top || m_SmashItem.Contains(x, y, top->ID)) return;
  // Id and type are copied first because the record is written after the hit, when the piece may
  // be gone.
  const int32_t id = top->ID;
  const BlockType type = top->ObjectType;
  Hit(main, top);
  m_SmashItem.AddHit(x, y, id, type);
}

// Inner cells are struck again only for a match-layer piece that came in after the first hit; one
// that survived that hit is left alone.
void GameItemBomb::SmashBack(MatchGameMain& main, int32_t x, int32_t y) {
  if (GameBaseObject* m = m_SmashItem.NewcomerAt(main, x, y)) Hit(main, m);
}

}  // namespace MatchGame
