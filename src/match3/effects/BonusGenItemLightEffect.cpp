#include "match3/effects/BonusGenItemLightEffect.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

void BonusGenItemLightEffect::GameUpdate(MatchGameMain& main) {
  if (IsFinished) return;
  if (!main.FindLive(m_RItemID)) {
    // Without its piece the light would wait for ever and the victory panel with it: it counts as done.
    engine::Debug::LogError("[ Error ]m_RItem is NULL !!!!");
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
  GameBaseObject* item = main.FindLive(m_RItemID);
  const int32_t x = item->BoardPosX, y = item->BoardPosY, id = m_RItemID;
  const BlockType gt = m_GT;
  const uint32_t serial = main.BuildSerial();
  MatchGameMain* board = &main;
  main.DelayCall(
      [board, x, y, id, gt, serial] {
        if (board->BuildSerial() != serial) return;
        GameBaseObject* live = board->FindLive(id);
        if (auto* m = dynamic_cast<GameMatchItem*>(live))
          m->ReplaceMatch(*board);
        else if (live)
          board->ReleaseGameItem(live);
        if (BoardBlock* bb = board->GetBlock(x, y)) bb->Lock("BonusLight");
        board->GenNewItemAfter(
            [board, x, y, gt, serial] {
              if (board->BuildSerial() != serial) return;
              if (BoardBlock* bb = board->GetBlock(x, y)) bb->UnLock("BonusLight");
              if (gt != BlockType::Empty) {
                int32_t param = engine::Random::value() < 0.25f ? 1 : 0;
                if (GameBaseObject* special = board->GenItemAt(x, y, gt, param, BlockType::Empty)) special->PlayAni("Generate");
              }
              board->BonusGenerated();
            },
            2);
      },
      1);
}

}  // namespace MatchGame
