#include "match3/effects/BonusGenItemLightEffect.h"

#include "engine/core/Log.h"
#include "match3/BoardRandom.h"
#include "engine/core/Transform.h"
#include "match3/BoardBlock.h"
#include "match3/MatchGameMain.h"
#include "match3/objects/GameMatchItem.h"

namespace MatchGame {

void BonusGenItemLightEffect::SetDest(engine::Vector3 start, engine::Vector3 end, BlockType gen_type, GameBaseObject* replace_item) {
  m_Start = start;
  m_End = end;
  m_GT = gen_type;
  m_RItemID = replace_item ? replace_item->ID : 0;
}

namespace {
// The trail's piece, while it is still on the board and free; a piece a special has taken (a light ball's
// sweep, a blast) is no longer the trail's to replace or release.
GameBaseObject* FreePiece(const MatchGameMain& main, int32_t id) {
  GameBaseObject* piece = main.FindLive(id);
  return piece && piece->CurState == GameBaseObjectCurrentState::Normal ? piece : nullptr;
}
}  // namespace

void BonusGenItemLightEffect::GameUpdate(MatchGameMain& main) {
  if (IsFinished) return;
  if (!FreePiece(main, m_RItemID)) {
    // Play took the piece on the way: the light ends there and counts as done, or the victory would wait.
    engine::Debug::Log("Bonus light: its piece was taken on the way");
    main.BonusGenerated();
    IsFinished = true;
    return;
  }
  // Measured from the logic position: the drawn one lags when several logic frames share a drawn frame, and
  // never moves at all without drawing.
  engine::Vector3 here = LogicPos();
  engine::Vector3 to = m_End - here;
  if (to.magnitude() <= m_SpeedPerFrame) {
    SetPos(m_End);
    Arrive(main);
    return;
  }
  SetPos(here + to.normalized() * m_SpeedPerFrame);
}

void BonusGenItemLightEffect::Arrive(MatchGameMain& main) {
  IsFinished = true;
  GameBaseObject* item = FreePiece(main, m_RItemID);
  if (!item) {
    main.BonusGenerated();
    return;
  }
  const int32_t x = item->BoardPosX, y = item->BoardPosY, id = m_RItemID;
  const BlockType gt = m_GT;
  const uint32_t serial = main.BuildSerial();
  MatchGameMain* board = &main;
  main.DelayCall(
      [board, x, y, id, gt, serial] {
        if (board->BuildSerial() != serial) return;
        GameBaseObject* live = FreePiece(*board, id);
        if (!live) {
          // Taken in the frame between: nothing to replace, the cell is left to play.
          board->BonusGenerated();
          return;
        }
        if (auto* m = dynamic_cast<GameMatchItem*>(live))
          m->ReplaceMatch(*board);
        else
          board->ReleaseGameItem(live);
        if (BoardBlock* bb = board->GetBlock(x, y)) bb->Lock("BonusLight");
        board->GenNewItemAfter(
            [board, x, y, gt, serial] {
              if (board->BuildSerial() != serial) return;
              if (BoardBlock* bb = board->GetBlock(x, y)) bb->UnLock("BonusLight");
              if (gt != BlockType::Empty) {
                int32_t param = BoardRandomValue() < 0.25f ? 1 : 0;
                if (GameBaseObject* special = board->GenItemAt(x, y, gt, param, BlockType::Empty)) special->PlayAni("Generate");
              }
              board->BonusGenerated();
            },
            2);
      },
      1);
}

}  // namespace MatchGame
