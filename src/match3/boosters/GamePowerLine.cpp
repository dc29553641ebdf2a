// The plane and the vertical rocket boosters on the board.
#include "match3/boosters/GamePowerLine.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "framework/core/EventDispatcher.h"
#include "match3/ConstData.h"
#include "match3/MatchGameMain.h"

namespace MatchGame {

// Sweeps a booster along one row or column at one cell per logic frame, hitting the pieces it
// passes. Init locks the line and pauses input; the booster's state must then become Smashing
// before the shared sweep step runs, after a timed fly-in for the plane and on an animation event
// for the vertical one. Crossing the limit returns the locks and the input, and the object flies
// on for a while before it is released.
void GamePowerLine::Place(engine::Vector3 p) {
  m_LogicPos = p;
  MoveToImmediately(p);
}

void GamePowerLine::LockLine(MatchGameMain& main, bool vertical, int32_t line, const char* holder) {
  main.PauseInput(true, holder);
  const int32_t from = vertical ? main.yMin() : main.xMin(), to = vertical ? main.yMax() : main.xMax();
  // Both ends are included. The locked blocks are remembered so that OnOut unlocks exactly these,
  // under the same holder name.
  for (int32_t i = from; i <= to; ++i) {
    BoardBlock* bb = vertical ? main.GetBlock(line, i) : main.GetBlock(i, line);
    if (!bb || bb->IsHole) continue;
    bb->Lock(holder);
    m_LockBlocks.push_back(bb);
  }
}

void GamePowerLine::SweepStep(MatchGameMain& main, bool vertical, int32_t limit, const char* holder) {
  // The cell is taken before the move, so the starting cell is handled in the first step. Rounding
  // absorbs small float errors in the position.
  const int32_t a = static_cast<int32_t>(std::lround(m_LogicPos.x)), b = static_cast<int32_t>(std::lround(m_LogicPos.y));
  m_Last = m_LogicPos;
  m_LogicPos = m_LogicPos + (vertical ? engine::Vector3(0, FLY_SPEED, 0) : engine::Vector3(FLY_SPEED, 0, 0));
  SetPos(m_LogicPos);
  if (m_IsOut) {
    // The counter was set to 1 in the step that went out, so release comes 29 steps later, when it
    // reaches 30.
    if (++m_FrameCount == OutFrames) main.ReleaseGameItem(this);
  } else if ((vertical ? b : a) < limit) {
    SmashFoward(main, a, b);
    // m_Last is the position before this step's move, so this looks again at the cell that was
    // just hit, after that hit has taken effect.
    SmashBack(main, static_cast<int32_t>(std::lround(m_Last.x)), static_cast<int32_t>(std::lround(m_Last.y)));
  } else {
    m_IsOut = true;
    m_FrameCount = 1;
    OnOut(main, holder);
  }
}

void GamePowerLine::OnOut(MatchGameMain& main, const char* holder) {
  main.PauseInput(false, holder);
  for (BoardBlock* bb : m_LockBlocks) bb->UnLock(holder);
  m_LockBlocks.clear();
}

void GamePowerLine::SmashFoward(MatchGameMain& main, int32_t x, int32_t y) {
  BoardBlock* bb = main.GetBlock(x, y);
  // The insert fails for a cell already visited, so a cell gets at most one forward hit.
  if (!bb || bb->IsHole || !m_ForwardBlock.insert({x, y}).second) return;
  GameBaseObject* top = bb->GetFilledObjectFromTop();
  if (!top) return;
  // The id is copied before the hit, so the piece itself need not be touched afterwards.
  const int32_t id = top->ID;
  const bool low = ConstData::ToLayerStart(top->ObjectType) <= static_cast<int32_t>(BlockType::MatchLayer);
  top->OnSmashed(main, ID, ObjectType);
  // Recorded only when the piece hit lay in the match layer or below; a hit on a higher cover
  // leaves no entry, and SmashBack then spares the piece under it.
  if (low) m_SmashItem[{x, y}].push_back(id);
}

void GamePowerLine::SmashBack(MatchGameMain& main, int32_t x, int32_t y) {
  auto it = m_SmashItem.find({x, y});
  if (it == m_SmashItem.end()) return;
  BoardBlock* bb = main.GetBlock(x, y);
  GameBaseObject* piece = bb ? bb->GetObjectFillLayer(BlockType::MatchLayer) : nullptr;
  if (!piece) return;
  // A piece whose id was recorded has had its hit already. Only a different piece now in the match
  // layer is smashed here.
  for (int32_t id : it->second)
    if (id == piece->ID) return;
  piece->OnSmashed(main, ID, ObjectType);
}

// ---- plane -----------------------------------------------------------------------------------------------

void GamePowerHorizon::Init(MatchGameMain& main, int32_t, int32_t y, const MatchDataInBlockJson&, GameBaseObjectAppearState) {
  m_CurBoardX = BoardPosX = ConstData::PowerHorizonX;
  m_CurBoardY = BoardPosY = y;
  m_Moveable = true;
  Place(engine::Vector3(0, 0, 0));
  LockLine(main, false, y, Holder);
  m_Clock.Load(View.get(), ControllerPath);
  m_Clock.Play("Open01");
  main.PlaySound("Sfx_boosts_plane_use");
  CurState = GameBaseObjectCurrentState::Moving;
  ShowParts(false);
  // Remembers the drawn frame in which the parts were hidden, so UpdateRenderPos can show them in
  // a later one.
  m_HiddenAtFrame = static_cast<int32_t>(engine::Time::frameCount());
}

void GamePowerHorizon::ShowParts(bool show) {
  engine::GameObject* go = View.get();
  if (!go) return;
  for (const char* part : {"img", "ep_feiji"})
    if (engine::Transform* t = go->transform()->Find(part)) t->gameObject()->SetActive(show);
}

void GamePowerHorizon::UpdateRenderPos(float dt) {
  GameBaseObject::UpdateRenderPos(dt);
  // Several calls within the same drawn frame change nothing; -1 then stops the check from
  // repeating.
  if (m_HiddenAtFrame >= 0 && engine::Time::frameCount() > m_HiddenAtFrame) {
    m_HiddenAtFrame = -1;
    ShowParts(true);
  }
}

void GamePowerHorizon::GameUpdate(MatchGameMain& main) {
  m_Clock.Step();
  if (CurState == GameBaseObjectCurrentState::Moving) {
    // Sixty calls return here and the 61st goes on to start the sweep's animation.
    if (++m_MoveFrameCount <= FlyInFrames) return;
    m_Clock.Play("Open");
    ShowParts(false);
    // Neither Moving nor Smashing, so the plane only steps its clock until the delayed call places
    // it at the start of the row.
    CurState = GameBaseObjectCurrentState::Normal;
    // The delayed call holds the id instead of this object and looks it up again, so a plane gone
    // by then is skipped.
    const int32_t id = ID, row = m_CurBoardY;
    MatchGameMain* board = &main;
    main.DelayCall(
        [board, id, row] {
          auto* self = dynamic_cast<GamePowerHorizon*>(board->FindLive(id));
          if (!self) return;
          self->Place(engine::Vector3(static_cast<float>(ConstData::PowerHorizonX), static_cast<float>(row), 0.0f));
          if (engine::GameObject* go = self->View.get()) go->transform()->SetLocalRotation(engine::Quaternion::identity());
          self->CurState = GameBaseObjectCurrentState::Smashing;
          self->ShowParts(true);
        },
        1);
    return;
  }
  if (CurState == GameBaseObjectCurrentState::Smashing) SweepStep(main, false, -ConstData::PowerHorizonX, Holder);
}

// ---- vertical booster ------------------------------------------------------------------------------------

void GamePowerVertical::Init(MatchGameMain& main, int32_t x, int32_t, const MatchDataInBlockJson&, GameBaseObjectAppearState) {
  m_CurBoardX = BoardPosX = x;
  m_CurBoardY = BoardPosY = main.GetPowerVerticalStartY();
  m_Moveable = true;
  Place(engine::Vector3(static_cast<float>(x), main.PWMng().GetRocketStartY(), 0.0f));
  LockLine(main, true, x, Holder);
  m_Clock.Load(View.get(), ControllerPath);
  m_Clock.Hook("EnterReady", [this] { EnterReady(); });
  m_Clock.Hook("FlyGo", [this] { FlyGo(); });
  m_Clock.Play("Open01");
  main.PlaySound("Sfx_boosts_rocket_use");
  Framework::EventDispatcher::Instance()->DispatchEvent(ConstData::EventVerticalReady);
}

void GamePowerVertical::GameUpdate(MatchGameMain& main) {
  m_Clock.Step();
  // The clock steps first, so a FlyGo raised during that step starts the sweep in the same frame.
  // The limit mirrors the start row: a start of -7 would give 7.
  if (CurState == GameBaseObjectCurrentState::Smashing) SweepStep(main, true, -main.GetPowerVerticalStartY(), Holder);
}

void GamePowerVertical::OnOut(MatchGameMain& main, const char* holder) {
  // Listeners are told of the end while the column and the input are still locked; the base call
  // then frees them.
  Framework::EventDispatcher::Instance()->DispatchEvent(ConstData::EventVerticalEnd);
  GamePowerLine::OnOut(main, holder);
}

}  // namespace MatchGame
