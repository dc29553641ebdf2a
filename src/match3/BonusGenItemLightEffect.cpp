/*
 * Moves a point to its end in fixed steps per logic frame, then replaces a piece with a special
 * through two delayed calls. Without SetDest, GameUpdate reports itself done at once.
 */
#include "match3/BonusGenItemLightEffect.h"

#include "match3/BoardBlock.h"
#include "match3/BoardRandom.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

void BonusGenItemLightEffect::SetDest(MatchGameMain& main, engine::Vector3 start, engine::Vector3 end, BlockType special,
                                      GameBaseObject* piece) {
  m_Main = &main;
  Pos = start;
  m_End = end;
  m_Special = special;
  m_PieceID = piece ? piece->ID : 0;
  if (piece) {
    m_X = piece->BoardPosX;
    m_Y = piece->BoardPosY;
  }
}

bool BonusGenItemLightEffect::GameUpdate() {
  if (!m_Main) return true;
  engine::Vector3 d = m_End - Pos;
  float dist = d.magnitude();
  // A distance of 2.0 shrinks to 1.2, then 0.4, and the third update lands on the end.
  if (dist > SpeedPerFrame) {
    Pos = Pos + d * (SpeedPerFrame / dist);
    return false;
  }
  Pos = m_End;
  Arrive();
  return true;
}

void BonusGenItemLightEffect::Arrive() {
  MatchGameMain& main = *m_Main;
  // The delayed calls capture values, not this effect, and do nothing once the build serial has
  // changed.
  const uint32_t serial = main.BuildSerial();
  const int32_t id = m_PieceID, x = m_X, y = m_Y;
  const BlockType special = m_Special;
  main.DelayCall(
      [&main, serial, id, x, y] {
        if (main.BuildSerial() != serial) return;
        if (GameBaseObject* p = main.FindLive(id)) main.ReleaseObject(p);
        if (BoardBlock* bb = main.GetBlock(x, y)) bb->Lock();
      },
      1);
  // The unlock pairs with the lock taken above; BonusGenerated is called even when no special came
  // out.
  main.GenNewItemAfter(
      [&main, serial, x, y, special] {
        if (main.BuildSerial() != serial) return;
        if (BoardBlock* bb = main.GetBlock(x, y)) bb->UnLock();
        if (GameBaseObject* s = main.GenItemAt(x, y, special, static_cast<int32_t>(BoardRandomIndex(2)), BlockType::ColorTypeA)) s->PlayAni("Generate");
        main.BonusGenerated();
      },
      2);
}

}  // namespace MatchGame
