// The colour ball: marks every piece of its own colour, then matches them all at once.
#include "match3/objects/GameItemColorBall.h"

#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "match3/BoardBlock.h"

namespace MatchGame {

namespace {
using S = GameBaseObjectCurrentState;

// Switches on the child of "image" named shown and switches off its siblings. A missing root or
// image leaves the view as it was, and a name that matches no child hides them all.
void ShowOnly(engine::GameObject* root, const std::string& shown) {
  engine::Transform* image = root ? root->transform()->Find("image") : nullptr;
  if (!image) return;
  for (int32_t i = 0; i < image->childCount(); ++i) {
    engine::GameObject* c = image->GetChild(i)->gameObject();
    c->SetActive(c->name == shown);
  }
}
}  // namespace

// data_param picks both the picture and the target: 3 shows the child named "3" and sets
// m_DestColor to type 203. UpdateSmash subtracts the 200 again to find that child.
void GameItemColorBall::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameItemBase::Init(main, x, y, data, aps);
  ShowOnly(View.get(), std::to_string(data.data_param));
  m_DestColor = static_cast<BlockType>(200 + data.data_param);
  PlayAni("Normal");
}

void GameItemColorBall::GameUpdate(MatchGameMain& main) {
  GameItemBase::GameUpdate(main);
  if (CurState == S::Smashing) UpdateSmash(main);
}

void GameItemColorBall::OnFinalUse(MatchGameMain& main, GameBaseObject* obj) {
  if (!obj) return;
  main.GoalStepMng().OneStepOp(true);
  if (obj == this) {
    Activate(main, false, BlockType::Dummy);
  } else if (ConstData::IsItem(obj->ObjectType)) {
    throw std::logic_error("A colour ball does not combine with " + BlockTypeName(obj->ObjectType));
  } else {
    engine::Debug::LogError(fmt::format("Unknown object {0} join to lightball", BlockTypeName(obj->ObjectType)));
  }
}

void GameItemColorBall::ReleaseBoardBlocks(MatchGameMain& main) {
  GameItemBase::ReleaseBoardBlocks(main);
  ReleaseHolds(main);
}

// Reached from the delayed end of the blast and from ReleaseBoardBlocks. m_Holds lets only the
// first call give back the input and generator pauses, so they are not undone twice.
void GameItemColorBall::ReleaseHolds(MatchGameMain& main) {
  UnlockCells(LockHolder);
  if (!m_Holds) return;
  m_Holds = false;
  main.PauseInput(false, InputHolder);
  main.PauseGen(false, InputHolder);
}

void GameItemColorBall::Activate(MatchGameMain& main, bool delay, BlockType change_type) {
  if (!m_Holds) main.PauseInput(true, InputHolder);
  PlayAni("Turning");
  // The start value sets the lead time, since UpdateSmash searches only at positive multiples of
  // LightBallSearchInterval. With an interval of 3, a start of -5 would put the first search on
  // the eighth update, when the count reaches 3.
  m_SmashFrameCount = delay ? ConstData::LightBallStartWithDelay : ConstData::LightBallStartNoDelay;
  m_ChangeType = change_type;
  CurState = S::Smashing;
  m_IsWaitTime = false;
  if (BoardBlock* own = main.GetBlock(BoardPosX, BoardPosY)) {
    FreeOwnSlot(main);
    LockCell(own, LockHolder);
  }
  if (!m_Holds) main.PauseGen(true, InputHolder);
  m_Holds = true;
}

void GameItemColorBall::OnSmashed(MatchGameMain& main, int32_t, BlockType) {
  // Already going or gone: a hit changes nothing.
  if (CurState == S::Smashing || CurState == S::Disappearing) return;
  Activate(main, true, BlockType::Dummy);
}

// Runs two phases on one counter: it marks one piece per interval until a search finds none, then
// counts from 0 again up to LightBallWait and matches the whole list together.
void GameItemColorBall::UpdateSmash(MatchGameMain& main) {
  const int32_t c = ++m_SmashFrameCount;
  if (!m_IsWaitTime) {
    if (c < 1 || c % ConstData::LightBallSearchInterval != 0) return;
    GameBaseObject* target = main.FindLightBallObject(m_DestColor);
    if (!target) {
      m_SmashFrameCount = 0;
      m_IsWaitTime = true;
      return;
    }
    target->SetState(S::Wait);
    const int32_t tid = target->ID;
    MatchGameMain* board = &main;
    // The call runs frames later, when the piece may have left or the board may have been rebuilt,
    // so it carries the id and the build serial instead of the target pointer.
    const uint32_t serial = main.BuildSerial();
    main.DelayCall(
        [board, tid, serial] {
          if (board->BuildSerial() != serial) return;
          if (GameBaseObject* t = board->FindLive(tid)) t->PlayAni("Checked");
        },
        3);
    if (BoardBlock* bb = main.GetBlock(target->BoardPosX, target->BoardPosY); bb && !bb->IsHole) LockCell(bb, LockHolder);
    m_ExplodeList.push_back(tid);
    return;
  }
  if (c < ConstData::LightBallWait) return;
  if (engine::GameObject* root = View.get())
    if (engine::Transform* t = root->transform()->Find("image/" + std::to_string(static_cast<int32_t>(m_DestColor) - 200)))
      t->gameObject()->SetActive(false);
  for (int32_t id : m_ExplodeList)
    if (GameBaseObject* p = main.FindLive(id)) p->Match(main, nullptr);
  m_ExplodeList.clear();
  if (BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY))
    if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, BlockType::ColorBall);
  // Leaving Smashing stops GameUpdate from calling UpdateSmash again, so the delayed end is
  // scheduled once. The cell locks and pauses last until it runs.
  CurState = S::Disappearing;
  AfterFrames(main, this, ConstData::LightBallDestroyDelay, [](MatchGameMain& board, GameItemColorBall& b) {
    b.ReleaseHolds(board);
    board.ReleaseGameItem(&b);
  });
}

}  // namespace MatchGame
