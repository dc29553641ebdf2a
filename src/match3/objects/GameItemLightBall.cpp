/*
 * Drives the light ball from the tap, hit or merge that fires it, through its sweep or ring blast,
 * to its release, and also flies the trails it sends. Activate sets up a sweep, and UpdateSmash
 * then advances it one frame count at a time, calling MarkNext until no piece is left and all
 * trails are in, after which Finish picks the ending by m_ChangeType. Two balls go through
 * BeginExplosive and UpdateExplosive instead. Delayed steps find pieces by id and compare the
 * board's build serial, because ball, pieces or board may have changed meanwhile. Pauses and cell
 * locks taken on the way must be given back on each ending.
 */
#include "match3/objects/GameItemLightBall.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include <fmt/format.h>

#include "services/HapticService.h"
#include "engine/core/Log.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "match3/BoardBlock.h"
#include "match3/BoardRandom.h"
#include "match3/CrossClickMask.h"
#include "match3/objects/GameItemCombine.h"
#include "match3/objects/GameItemBomb.h"
#include "match3/objects/GameItemFly.h"
#include "match3/objects/GameMatchItem.h"

namespace MatchGame {

namespace {
using S = GameBaseObjectCurrentState;
constexpr const char* kTrailHolder = "Trail";

// Sets off, one every DisappearFrame logic frames from the front, the specials a combined ball made; those another
// blast already set off are skipped. By id, after the ball itself has gone.
void TriggerExplodes(MatchGameMain* board, std::shared_ptr<std::vector<int32_t>> ids, uint32_t serial) {
  if (board->BuildSerial() != serial) return;
  // Ids that are skipped cost no frames, as the loop goes on until one piece is set off. With ids
  // 7, 8, 9 and 7 already gone, this call sets off 8 and leaves 9 for the next call,
  // DisappearFrame later.
  while (!ids->empty()) {
    GameBaseObject* p = board->FindLive(ids->front());
    ids->erase(ids->begin());
    if (p && p->CurState == S::Wait) {
      if (auto* special = dynamic_cast<GameItemBase*>(p)) special->Wait2Active(*board);
      break;
    }
  }
  // The shared list outlives the ball, since each delayed call carries its own reference to it.
  if (!ids->empty()) board->DelayCall([board, ids, serial] { TriggerExplodes(board, ids, serial); }, ConstData::DisappearFrame);
}

}  // namespace

void GameItemLightBall::HoldInput(MatchGameMain& main) {
  // The flag limits a ball to one pause, so that the single release in ReleaseHolds balances it
  // however often this is called.
  if (m_HoldsInput) return;
  m_HoldsInput = true;
  main.PauseInput(true, InputHolder);
}

void GameItemLightBall::HoldGen(MatchGameMain& main) {
  if (m_HoldsGen) return;
  m_HoldsGen = true;
  main.PauseGen(true, InputHolder);
}

// May run more than once: the flags are cleared after the first pass, so the pauses are not given
// back twice. BombBlast clears the flags and empties m_LockBlocks beforehand, which leaves its
// holds to its own delayed steps.
void GameItemLightBall::ReleaseHolds(MatchGameMain& main) {
  UnlockCells(LockHolder);
  if (m_HoldsInput) main.PauseInput(false, InputHolder);
  if (m_HoldsGen) main.PauseGen(false, InputHolder);
  m_HoldsInput = m_HoldsGen = false;
}

void GameItemLightBall::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameItemBase::Init(main, x, y, data, aps);
  // A pooled template may still carry the hooks of the piece it last showed.
  if (engine::GameObject* go = View.get())
    if (CommonMessageReceiver* receiver = CommonMessageReceiver::GetReceiver(go)) receiver->ClearAll();
  PlayAni("Normal");
}

void GameItemLightBall::GameUpdate(MatchGameMain& main) {
  GameItemBase::GameUpdate(main);
  if (CurState == S::Discard) {
    main.ReleaseGameItem(this);
  } else if (CurState == S::Smashing) {
    m_IsExplosive ? UpdateExplosive(main) : UpdateSmash(main);
  }
}

void GameItemLightBall::OnTapped(MatchGameMain& main) {
  if (CurState != S::Normal) return;
  // Without a partner the ball passes itself, which OnFinalUse reads as a plain single use.
  GameBaseObject* partner = GameItemCombine::GatherPartner(main, this);
  OnFinalUse(main, partner ? partner : this);
}

void GameItemLightBall::OnFinalUse(MatchGameMain& main, GameBaseObject* obj) {
  if (!obj) return;
  main.GoalStepMng().OneStepOp(true);
  if (obj == this) {
    Activate(main, main.FindMostColor(), false, BlockType::Dummy);
    return;
  }
  if (ConstData::IsMatchItem(obj->ObjectType)) {
    Activate(main, obj->ObjectType, false, BlockType::Dummy);
    return;
  }
  auto* special = dynamic_cast<GameItemBase*>(obj);
  switch (obj->ObjectType) {
    case BlockType::LightBall: {
      // The whole board stays locked through the two-ball blast; the delayed call at the end of
      // UpdateExplosive unlocks it. BeginExplosive waits DisappearFrame frames so that the partner
      // has time to glide in.
      main.LockAllBlock(true);
      HoldInput(main);
      special->CombineTo(main, this, false, nullptr);
      special->PlayAni("Blowout");
      PlayAni("Blowout");
      AfterFrames(main, this, ConstData::DisappearFrame, [](MatchGameMain& board, GameItemLightBall& b) { b.BeginExplosive(board); });
      return;
    }
    case BlockType::Fly:
    case BlockType::Rocket:
    case BlockType::Bomb: {
      // Looked up from the partner's position before CombineTo gets to act on the piece.
      if (BoardBlock* bb = main.GetBlock(obj->BoardPosX, obj->BoardPosY)) LockCell(bb, LockHolder);
      special->CombineTo(main, this, false, nullptr);
      Activate(main, main.FindMostColor(), true, obj->ObjectType);
      return;
    }
    default:
      engine::Debug::LogError(fmt::format("Unknown object {0} join to lightball", BlockTypeName(obj->ObjectType)));
  }
}

// Finish throws for a change_type other than Dummy, Fly, Rocket or Bomb, so callers must pass one
// of these. The colour is chosen before the call, and so before this ball registers its own.
void GameItemLightBall::Activate(MatchGameMain& main, BlockType bt, bool delay, BlockType change_type) {
  CrossClickMask* mask = CrossClickMask::Instance();
  if (mask && mask->IsShown() && mask->IsShowAt(BoardPosX, BoardPosY)) mask->Cancel();
  HoldInput(main);
  PlayAni("Blowout");
  main.PlayLoopSound(LoopSound);
  // UpdateSmash does nothing while the count is below 1, so a negative start acts as a delay: a
  // start of -10 would reach 1 on the eleventh update. The combined case waits like this while the
  // partner glides in.
  m_SmashFrameCount = !delay                              ? ConstData::LightBallStartNoDelay
                      : change_type == BlockType::Dummy ? ConstData::LightBallStartWithDelay
                                                        : -ConstData::DisappearFrame;
  m_DestColor = bt;
  m_ChangeType = change_type;
  CurState = S::Smashing;
  m_IsWaitTime = false;
  if (ConstData::IsMatchItem(bt)) main.RegisterLightBallColor(this, bt);
  if (BoardBlock* own = main.GetBlock(BoardPosX, BoardPosY)) {
    // The ball gives up its slot but keeps the cell locked under its own name. FinishChanged and
    // BombBlast later generate a special at this same position.
    FreeOwnSlot(main);
    LockCell(own, LockHolder);
  }
}

void GameItemLightBall::OnCombineActive(MatchGameMain& main, GameBaseObject* dest, std::function<void()> acb) {
  if (acb) acb();
  FreeOwnSlot(main);
  if (BoardBlock* bb = main.GetBlock(dest->BoardPosX, dest->BoardPosY)) bb->RegisterOnBlockObject(this);
  // The new position has to be set before Activate, which frees and locks the cell at BoardPosX,
  // BoardPosY.
  SetXY(dest->BoardPosX, dest->BoardPosY);
  Activate(main, main.FindMostColor(), false, dest->ObjectType);
}

void GameItemLightBall::OnSmashed(MatchGameMain& main, int32_t, BlockType) {
  // Already going, gliding into a partner, or gone: a hit changes nothing.
  if (CurState == S::Smashing || CurState == S::Combing || CurState == S::Disappearing) return;
  // Hits bypass OnFinalUse, so no step is spent here. The delay flag makes the sweep start from
  // LightBallStartWithDelay.
  Activate(main, main.FindMostColor(), true, BlockType::Dummy);
}

void GameItemLightBall::ManualActive(MatchGameMain& main) {
  GameItemBase::ManualActive(main);
  Activate(main, main.FindMostColor(), false, BlockType::Dummy);
}

void GameItemLightBall::ReleaseBoardBlocks(MatchGameMain& main) {
  GameItemBase::ReleaseBoardBlocks(main);
  ReleaseHolds(main);  // released before its end
  // Uses the same test as the registration in Activate, so a ball that never took a colour has
  // none to give back.
  if (ConstData::IsMatchItem(m_DestColor)) main.UnRegisterLightBallColor(m_DestColor);
  const engine::Vector3 at = LogicPos();
  // Goals get one total per type here rather than one call per piece. Clearing the record
  // afterwards keeps a second call from collecting the same pieces again.
  for (auto& [type, count] : m_SmashRecord) main.GoalStepMng().Collect(type, count, at);
  m_SmashRecord.clear();
}

void GameItemLightBall::PlayAni(const char* name) {
  GameItemBase::PlayAni(name);
  if (std::string_view(name) == "Generate" && m_Main) m_Main->PlaySound("Sfx_boosts_bomb_cube_show");
}

void GameItemLightBall::CacheRes(MatchGameMain& main) {
  main.Factory().CacheRes(DieEffectPath);
  main.Factory().CacheRes(GameResWrapper::GetSDModifiedRes(EffectPath));
  for (const char* s : {"Sfx_boosts_cube_cube_boom", "Sfx_boosts_big_boom", "Sfx_boosts_bomb_cube_show", "Sfx_boosts_cube_cube"})
    main.CacheSound(s);
}

// Counting A, B, A leaves (A, 2), (B, 1). The list holds few types, so a linear search is enough
// and keeps the order.
void GameItemLightBall::Count(BlockType bt, int32_t n) {
  for (auto& [t, c] : m_SmashRecord)
    if (t == bt) {
      c += n;
      return;
    }
  m_SmashRecord.emplace_back(bt, n);
}

// Runs in phases: idle below 1, then a search at each multiple of LightBallSearchInterval, then a
// wait for the trails once a search finds nothing, then LightBallWait more frames before Finish.
// The m_IsWaitTime test comes first, so neither searches nor the trail lock matter once that last
// wait has begun.
void GameItemLightBall::UpdateSmash(MatchGameMain& main) {
  int32_t c = ++m_SmashFrameCount;
  if (m_IsWaitTime) {
    if (c >= ConstData::LightBallWait) Finish(main);
    return;
  }
  if (c < 1) return;
  if (m_WaitUnLock) {
    if (m_SmashLock.IsLock()) return;
    // Every trail is in: one more search on the frame the wait begins.
    m_SmashFrameCount = c = 0;
    m_IsWaitTime = true;
    m_WaitUnLock = false;
  } else if (c == 1) {
    HoldGen(main);
  }
  if (c % ConstData::LightBallSearchInterval != 0) return;
  if (!MarkNext(main)) m_WaitUnLock = true;
}

bool GameItemLightBall::MarkNext(MatchGameMain& main) {
  GameBaseObject* target = main.FindLightBallObject(m_DestColor);
  if (!target) return false;
  HapticService::Vibrate();
  target->SetState(S::Wait);
  const bool combined = m_ChangeType != BlockType::Dummy;
  BoardBlock* cell = main.GetBlock(target->BoardPosX, target->BoardPosY);
  // In a plain sweep the piece itself is matched at the end, so its id is stored at once. In a
  // combined one it will be replaced, so OnTrailArrived counts it and stores the id of the special
  // instead.
  if (!combined) {
    Count(target->ObjectType);
    m_ExplodeList.push_back(target->ID);
  }
  if (cell && !cell->IsHole) LockCell(cell, LockHolder);
  // Taken once per marked piece and given back in OnTrailArrived; until then UpdateSmash does not
  // enter its final wait.
  m_SmashLock.Lock(kTrailHolder);
  MatchGameMain* board = &main;
  // Ids and copied values go into the callbacks instead of pointers, because the ball or the
  // target may leave the board before the trail lands.
  const int32_t ball = ID, tid = target->ID, x = BoardPosX, y = BoardPosY;
  const engine::Vector3 dest = target->LogicPos();
  const uint32_t serial = main.BuildSerial();
  main.GenNewItemAfter(
      [board, ball, tid, x, y, dest, serial, combined] {
        if (board->BuildSerial() != serial) return;
        MatchDataInBlockJson data;
        data.data_content = static_cast<int32_t>(BlockType::LightBallTrail);
        auto* trail = dynamic_cast<GameExtraLightBallTrail*>(
            board->Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Appear));
        auto arrive = [board, ball, tid, serial, combined] {
          if (board->BuildSerial() != serial) return;
          if (auto* lb = dynamic_cast<GameItemLightBall*>(board->FindLive(ball))) lb->OnTrailArrived(*board, tid, combined);
        };
        // The arrival callback is what opens m_SmashLock, so it must run even when the factory
        // returns no trail, or the sweep would never finish.
        if (trail)
          trail->SetDest(dest, arrive);
        else
          arrive();  // no trail to wait for
      },
      0);
  return true;
}

void GameItemLightBall::OnTrailArrived(MatchGameMain& main, int32_t target_id, bool combined) {
  // Unlocked before the target is looked up, so a piece that vanished during the flight does not
  // hold up the ball.
  m_SmashLock.UnLock(kTrailHolder);
  GameBaseObject* target = main.FindLive(target_id);
  if (!target) return;
  if (!combined) {
    target->PlayAni("Checked");
    return;
  }
  // Position and colour are copied first, as the piece is replaced or released before they are
  // used.
  const int32_t x = target->BoardPosX, y = target->BoardPosY;
  const BlockType colour = target->ObjectType;
  if (auto* m = dynamic_cast<GameMatchItem*>(target))
    m->ReplaceMatch(main);
  else
    main.ReleaseGameItem(target);
  Count(colour);
  if (GameItemBase* special = MakeReady(main, x, y, colour)) m_ExplodeList.push_back(special->ID);
}

// Returns null if no special could be generated; callers then add nothing to m_ExplodeList.
GameItemBase* GameItemLightBall::MakeReady(MatchGameMain& main, int32_t x, int32_t y, BlockType org) {
  auto* special = dynamic_cast<GameItemBase*>(main.GenItemAt(x, y, m_ChangeType, BoardRandom0And1(), org));
  if (!special) return nullptr;
  special->Ready4Activate();
  if (auto* fly = dynamic_cast<GameItemFly*>(special)) fly->SetNotCross();
  return special;
}

// Called once the wait is over. The ball is hidden at once but stays alive for
// LightBallDestroyDelay, still holding its pauses and locks.
void GameItemLightBall::Finish(MatchGameMain& main) {
  main.EffMng().PlayEffect(DieEffectPath, BoardPosX, BoardPosY, 100);
  Visible = false;
  if (engine::GameObject* go = View.get()) go->SetActive(false);
  main.EndLoopSound(LoopSound);
  switch (m_ChangeType) {
    case BlockType::Dummy: {
      for (int32_t id : m_ExplodeList)
        if (GameBaseObject* p = main.FindLive(id)) p->Match(main, nullptr);
      m_ExplodeList.clear();
      // The ball's own cell is not among the marked pieces, so the layer beneath it is matched
      // separately.
      if (BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY))
        if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, BlockType::LightBall);
      // Leaving Smashing stops GameUpdate from calling UpdateSmash, which would otherwise run
      // Finish again on the next frame. The other two endings depend on this as well.
      CurState = S::Disappearing;
      AfterFrames(main, this, ConstData::LightBallDestroyDelay, [](MatchGameMain& board, GameItemLightBall& b) {
        b.ReleaseHolds(board);
        board.ReleaseGameItem(&b);
      });
      break;
    }
    case BlockType::Fly:
    case BlockType::Rocket:
      CurState = S::Disappearing;
      AfterFrames(main, this, ConstData::LightBallDestroyDelay, [](MatchGameMain& board, GameItemLightBall& b) { b.FinishChanged(board); });
      break;
    case BlockType::Bomb:
      CurState = S::Disappearing;
      AfterFrames(main, this, ConstData::LightBallDestroyDelay, [](MatchGameMain& board, GameItemLightBall& b) { b.BombBlast(board); });
      break;
    default:
      throw std::logic_error("A light ball does not turn pieces into " + BlockTypeName(m_ChangeType));
  }
}

void GameItemLightBall::FinishChanged(MatchGameMain& main) {
  // The ball's own cell gets a special too, so five live specials from the sweep become six.
  if (GameItemBase* own = MakeReady(main, BoardPosX, BoardPosY, m_DestColor)) m_ExplodeList.push_back(own->ID);
  std::vector<GameBaseObject*> order;
  for (int32_t id : m_ExplodeList)
    if (GameBaseObject* p = main.FindLive(id)) order.push_back(p);
  // Sorting needs the live pieces for their positions, but the pointers are used within this call
  // only; the delayed chain gets ids again.
  std::stable_sort(order.begin(), order.end(), [](GameBaseObject* a, GameBaseObject* b) { return CommonUtils::SortFromTopLeft(*a, *b) < 0; });
  auto ids = std::make_shared<std::vector<int32_t>>();
  for (GameBaseObject* p : order) ids->push_back(p->ID);
  m_ExplodeList.clear();
  // The first special is set off before the pauses and locks are released, and the ball itself
  // goes last.
  TriggerExplodes(&main, ids, main.BuildSerial());
  ReleaseHolds(main);
  main.ReleaseGameItem(this);
}

// Merges the areas of all bombs into one blast. The ball is released right away, so everything the
// delayed steps need is moved into them.
void GameItemLightBall::BombBlast(MatchGameMain& main) {
  if (GameItemBase* own = MakeReady(main, BoardPosX, BoardPosY, m_DestColor)) m_ExplodeList.push_back(own->ID);
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t id : m_ExplodeList)
    if (auto* bomb = dynamic_cast<GameItemBomb*>(main.FindLive(id)))
      for (auto c : bomb->GetAffectBlocks(main))
        if (std::find(cells.begin(), cells.end(), c) == cells.end()) cells.push_back(c);
  // Counted ahead of the blast because the record belongs to the ball, which is released at the
  // end of this method.
  for (auto [x, y] : cells) {
    BoardBlock* bb = main.GetBlock(x, y);
    GameBaseObject* top = bb ? bb->GetFilledObjectFromTop() : nullptr;
    if (top && ConstData::IsMatchItem(top->ObjectType)) Count(top->ObjectType);
  }
  MatchGameMain* board = &main;
  const uint32_t serial = main.BuildSerial();
  std::vector<int32_t> bombs = std::move(m_ExplodeList);
  std::vector<BoardBlock*> held = std::move(m_LockBlocks);
  m_ExplodeList.clear();
  m_LockBlocks.clear();
  // The second step gives back the input and generator holds, even on a board rebuilt meanwhile.
  const bool input = m_HoldsInput, gen = m_HoldsGen;
  m_HoldsInput = m_HoldsGen = false;
  main.GenNewItemAfter(
      [board, serial, bombs, held, cells, input, gen] {
        if (input) board->PauseInput(false, InputHolder);
        if (gen) board->PauseGen(false, InputHolder);
        // The held blocks are raw pointers into the board as it was built then, so this check must
        // come before they are touched.
        if (board->BuildSerial() != serial) return;
        for (int32_t id : bombs)
          if (auto* b = dynamic_cast<GameItemBase*>(board->FindLive(id))) b->Wait2Active(*board);
        for (BoardBlock* bb : held) bb->UnLock(LockHolder);
        // One id is shared by all cells, which makes this a single smash rather than one per bomb.
        const int32_t hit = board->Factory().GenAID();
        board->PlaySound("Sfx_boosts_big_boom");
        for (auto [x, y] : cells) {
          BoardBlock* bb = board->GetBlock(x, y);
          if (!bb) continue;
          // Empty cells are locked too, and the nested step unlocks the same list after
          // BombLockFrame.
          bb->Lock(LockHolder);
          if (GameBaseObject* top = bb->GetFilledObjectFromTop()) top->OnSmashed(*board, hit, BlockType::Bomb);
        }
        board->GenNewItemAfter(
            [board, serial, cells] {
              if (board->BuildSerial() != serial) return;
              for (auto [x, y] : cells)
                if (BoardBlock* bb = board->GetBlock(x, y)) bb->UnLock(LockHolder);
            },
            ConstData::BombLockFrame);
      },
      ConstData::LightBallBombCombineDelay);
  main.ReleaseGameItem(this);
}

void GameItemLightBall::BeginExplosive(MatchGameMain& main) {
  PlayAni("Combination");
  main.PlaySound("Sfx_boosts_cube_cube");
  // Any negative count means "not started": UpdateExplosive returns without advancing it, so the
  // rings wait for Blowout to set it to 0.
  m_SmashFrameCount = -ConstData::LightBallBigExplosiveDelay;
  // Measured from the board's real bounds, so that boards not centred on 0 are covered too.
  const int32_t x = BoardPosX, y = BoardPosY;
  // The range is the distance to the farthest edge. On a board from 0 to 8 both ways, a ball at
  // (2, 4) gets rx = 6 and ry = 4, so 6 rings.
  const int32_t rx = std::max(main.xMax() - x, x - main.xMin()), ry = std::max(main.yMax() - y, y - main.yMin());
  m_ExplosiveRange = std::max(rx, ry);
  CurState = S::Smashing;
  m_IsExplosive = true;
  FreeOwnSlot(main);
  // The clip's "Blowout" follows at its time in logic frames, whatever is drawn; without a template the blast
  // starts at once.
  if (!m_Ani)
    Blowout();
  else
    AfterFrames(main, this, BlowoutFrames, [](MatchGameMain&, GameItemLightBall& b) {
      // The sign test ignores this call if Blowout has already come; setting the count to 0 again
      // would restart the rings.
      if (b.m_IsExplosive && b.m_SmashFrameCount < 0) b.Blowout();
    });
}

void GameItemLightBall::UpdateExplosive(MatchGameMain& main) {
  if (m_SmashFrameCount < 0) return;
  const int32_t k = ++m_SmashFrameCount;
  if (k == 1) {
    main.EffMng().PlayEffect(GameResWrapper::GetSDModifiedRes(EffectPath), BoardPosX, BoardPosY, 100);
    main.PlaySound("Sfx_boosts_cube_cube_boom");
  }
  // With a range of 6, updates 1 to 6 smash rings and the seventh ends the blast.
  if (k > m_ExplosiveRange) {
    main.ReleaseGameItem(this);
    MatchGameMain* board = &main;
    const uint32_t serial = main.BuildSerial();
    const bool input = m_HoldsInput;
    m_HoldsInput = false;
    main.DelayCall(
        [board, serial, input] {
          if (input) board->PauseInput(false, InputHolder);
          if (board->BuildSerial() == serial) board->LockAllBlock(false);
        },
        ConstData::DisappearFrame);
    return;
  }
  // Visits the full square, not just its edge, so that cells already passed are checked for pieces
  // that came in since. At k = 2 that is 25 cells: 16 on the ring go to SmashFoward and 9 inside
  // to SmashBack. At k = 1 all 9 count as ring, which covers the centre.
  for (int32_t dx = -k; dx <= k; ++dx)
    for (int32_t dy = -k; dy <= k; ++dy) {
      const bool ring = std::abs(dx) == k || std::abs(dy) == k || k == 1;
      ring ? SmashFoward(main, BoardPosX + dx, BoardPosY + dy) : SmashBack(main, BoardPosX + dx, BoardPosY + dy);
    }
}

void GameItemLightBall::Hit(MatchGameMain& main, GameBaseObject* piece) {
  // Read before the hit, since OnSmashed may change or release the piece.
  const BlockType type = piece->ObjectType;
  piece->OnSmashed(main, ID, BlockType::LightBall);
  Count(type);
}

void GameItemLightBall::SmashFoward(MatchGameMain& main, int32_t x, int32_t y) {
  if (!main.IsXYInBound(x, y)) return;
  BoardBlock* bb = main.GetBlock(x, y);
  GameBaseObject* top = bb && !bb->IsHole ? bb->GetFilledObjectFromTop() : nullptr;
  // Holes, empty cells, the ball itself and pieces already recorded at this cell are passed over.
  if (!top || top == this || m_SmashItem.Contains(x, y, top->ID)) return;
  const int32_t id = top->ID;
  const BlockType type = top->ObjectType;
  Hit(main, top);
  m_SmashItem.AddHit(x, y, id, type);
}

void GameItemLightBall::SmashBack(MatchGameMain& main, int32_t x, int32_t y) {
  if (GameBaseObject* m = m_SmashItem.NewcomerAt(main, x, y); m && m != this) Hit(main, m);
}

void GameExtraLightBallTrail::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson&, GameBaseObjectAppearState) {
  BoardPosX = m_StartX = x;
  BoardPosY = m_StartY = y;
  MoveToImmediately(engine::Vector3(static_cast<float>(x), static_cast<float>(y), Z));
  m_Moveable = true;
  main.PlaySound("Sfx_boost_cube_light");
}

// Starts the flight: GameUpdate ignores the trail until this sets Smashing. The end point is put
// on the trail's own Z, so the distance is measured in the plane.
void GameExtraLightBallTrail::SetDest(engine::Vector3 dest, std::function<void()> cb) {
  m_CB = std::move(cb);
  m_End = engine::Vector3(dest.x, dest.y, Z);
  CurState = GameBaseObjectCurrentState::Smashing;
}

void GameExtraLightBallTrail::GameUpdate(MatchGameMain& main) {
  if (CurState != GameBaseObjectCurrentState::Smashing) return;
  // From the logic position: what is drawn lags and depends on the frame rate.
  const engine::Vector3 d = m_End - m_NextPos;
  // At 1.0 per frame, a distance of 2.5 takes two full steps, leaving 0.5, and the third update
  // snaps to the end. Snapping avoids overshooting and circling the target.
  if (d.magnitude() > FlySpeedPerFrame) {
    SetPos(m_NextPos + d.normalized() * FlySpeedPerFrame);
    return;
  }
  SetPos(m_End);
  CurState = GameBaseObjectCurrentState::Disappearing;
  main.DelayCallOn(*this, 1, [](GameBaseObject& p) {
    if (auto* t = dynamic_cast<GameExtraLightBallTrail*>(&p)) {
      // Moved out before the call, so the callback runs at most once and the trail no longer keeps
      // its captures.
      auto cb = std::move(t->m_CB);
      t->m_CB = nullptr;
      if (cb) cb();
    }
  });
  MatchGameMain* board = &main;
  // The trail stays 60 frames after landing, while its callback has run after 1, so the ball does
  // not wait for this release.
  main.DelayCallOn(*this, 60, [board](GameBaseObject& t) { board->ReleaseGameItem(&t); });
}

}  // namespace MatchGame
