// The fly: hits its cell and its four neighbours, then homes in on a piece the goals still need.
#include "match3/objects/GameItemFly.h"

#include <cmath>

#include "services/HapticService.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/media/Renderer.h"
#include "match3/MatchSpriteView.h"
#include "match3/BoardBlock.h"
#include "match3/objects/GameItemCombine.h"
#include "match3/BoardRandom.h"
#include "match3/objects/GameItemRocket.h"

namespace MatchGame {

namespace {
constexpr const char* kTakeOffEffect = "Prefabs/MatchEffect/Fly_Effect01";
constexpr const char* kArriveEffect = "Prefabs/MatchEffect/Fly_Effect";
constexpr const char* kCarryLoop = "Sfx_boosts_aircraft_bomb";
constexpr const char* kFlyLoop = "Sfx_boost_aircraft_fly";

// Rotates v in the board plane, counter-clockwise for positive degrees, and drops z: (1, 0) turned
// by 90 becomes (0, 1).
engine::Vector3 Turned(engine::Vector3 v, float deg) {
  const float rad = deg * engine::Mathf::Deg2Rad, c = std::cos(rad), s = std::sin(rad);
  return engine::Vector3(v.x * c - v.y * s, v.x * s + v.y * c, 0.0f);
}

// Halves go away from zero: 2.5 gives 3 and -0.5 gives -1.
int32_t Round(float v) { return static_cast<int32_t>(std::lround(v)); }

// In flight the fly passes over the board's pieces, obstacles and the windows over them.
constexpr int32_t kFlyingOrder = 502;
}  // namespace

void GameItemFly::Init(MatchGameMain& main, int32_t x, int32_t y, const MatchDataInBlockJson& data, GameBaseObjectAppearState aps) {
  GameItemBase::Init(main, x, y, data, aps);
  Reset();
  // Dropped in by another special: it holds no cell and hits no neighbours.
  if (aps == GameBaseObjectAppearState::Appear) m_CrossSmash = m_ClearBlock = false;
}

void GameItemFly::Reset() {
  SetFlyState(0);
  // A pooled view that flew before sits at its template's order again.
  if (engine::GameObject* go = View.get())
    for (auto& view : go->GetComponentsInChildren<MatchSpriteView>(true))
      if (auto renderer = view->gameObject()->GetComponent<engine::Renderer>()) renderer->sortingOrder = view->sortingOrder;
}

// Gives the renderers below the view one common order, which loses their order among themselves;
// Reset puts back the order stored in each MatchSpriteView.
void GameItemFly::SetDrawOrder(int32_t order) {
  if (engine::GameObject* go = View.get())
    for (auto& renderer : go->GetComponentsInChildren<engine::Renderer>(true)) renderer->sortingOrder = order;
}

void GameItemFly::SetFlyState(int32_t s) {
  static constexpr const char* kStates[] = {"Normal", "Fly", "WithBomb", "WithRocket"};
  if (s >= 0 && s < 4) PlayAni(kStates[s]);
}

// Drives the flight by state. UpdateSmash sets Disappearing on arrival, so the hit itself lands on
// a later update, through Explode.
void GameItemFly::GameUpdate(MatchGameMain& main) {
  GameItemBase::GameUpdate(main);
  switch (CurState) {
    case GameBaseObjectCurrentState::Disappearing: Explode(main); break;
    case GameBaseObjectCurrentState::Smashing: UpdateSmash(main); break;
    case GameBaseObjectCurrentState::Discard: main.ReleaseGameItem(this); break;
    default: break;
  }
}

void GameItemFly::OnTapped(MatchGameMain& main) {
  if (CurState != GameBaseObjectCurrentState::Normal) return;
  GameBaseObject* partner = GameItemCombine::GatherPartner(main, this);
  OnSelUse(main, partner ? partner : this);
}

// A fly already in flight, arriving or gliding into another special ignores the hit; otherwise its
// flight would start anew.
void GameItemFly::OnSmashed(MatchGameMain& main, int32_t, BlockType) {
  if (CurState == GameBaseObjectCurrentState::Disappearing || CurState == GameBaseObjectCurrentState::Smashing ||
      CurState == GameBaseObjectCurrentState::Combing)
    return;
  Activate(main, BlockType::Dummy);
  if (BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY))
    if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, BlockType::Fly);
}

// Passing LightBall takes the default branch of Activate: the fly carries nothing and goes for a
// single piece, but without the take-off effect.
void GameItemFly::Wait2Active(MatchGameMain& main) {
  if (CurState == GameBaseObjectCurrentState::Wait) Activate(main, BlockType::LightBall);
}

void GameItemFly::ManualActive(MatchGameMain& main) {
  GameItemBase::ManualActive(main);
  Activate(main, BlockType::Dummy);
}

void GameItemFly::OnCombineActive(MatchGameMain& main, GameBaseObject* dest, std::function<void()> acb) {
  if (acb) acb();
  FreeOwnSlot(main);
  if (BoardBlock* bb = main.GetBlock(dest->BoardPosX, dest->BoardPosY)) bb->RegisterOnBlockObject(this);
  // The position and the rocket's direction must be in place before Activate, which locks cells
  // around BoardPosX and BoardPosY and reads m_RocketParam when it picks a drop point.
  SetXY(dest->BoardPosX, dest->BoardPosY);
  if (auto* rocket = dynamic_cast<GameItemRocket*>(dest)) m_RocketParam = rocket->IsVertical() ? 1 : 0;
  Activate(main, dest->ObjectType);
}

void GameItemFly::ReleaseBoardBlocks(MatchGameMain& main) {
  main.RegisterFlyTarget(this, nullptr);
  GameItemBase::ReleaseBoardBlocks(main);
  UnlockCells(LockHolder);  // released before the take-off was over
}

void GameItemFly::PlayAni(const char* name) {
  GameItemBase::PlayAni(name);
  if (std::string_view(name) == "Generate" && m_Main) m_Main->PlaySound("Sfx_boosts_aircraft_show");
}

void GameItemFly::CacheRes(MatchGameMain& main) {
  main.Factory().CacheRes(kTakeOffEffect);
  main.Factory().CacheRes(kArriveEffect);
  main.CacheSound("Sfx_boosts_aircraft_show");
  main.CacheSound("Sfx_boosts_aircraft_takeoff");
}

// Starts the flight: locks the take-off cells, picks a target by what the fly carries, sets off
// sideways and takes the first UpdateSmash step at once. The state changes early, so that
// OnSmashed ignores hits that reach the fly from then on.
void GameItemFly::Activate(MatchGameMain& main, BlockType ctype) {
  HapticService::Vibrate();
  CurState = GameBaseObjectCurrentState::Smashing;
  main.PlaySound("Sfx_boosts_aircraft_takeoff");
  // A fly dropped in holds no slot by rule; should its cell have taken it anyway, it leaves it now.
  FreeOwnSlot(main);
  // Locks up to five cells, its own and the four beside it, skipping neighbours that are holes or
  // have no block. UpdateSmash has them unlocked when the take-off ends, and ReleaseBoardBlocks
  // does it if the fly goes sooner.
  if (m_ClearBlock) {
    if (BoardBlock* own = main.GetBlock(BoardPosX, BoardPosY)) LockCell(own, LockHolder);
    if (m_CrossSmash)
      for (ConnectDirection dir : ConstData::FourDirs) {
        auto [dx, dy] = ConstData::ToMoveStep(dir);
        BoardBlock* bb = main.GetBlock(BoardPosX + dx, BoardPosY + dy);
        if (bb && !bb->IsHole) LockCell(bb, LockHolder);
      }
  }
  const engine::Vector3 here = LogicPos();
  GameBaseObject* target = nullptr;
  switch (ctype) {
    case BlockType::Bomb:
      SetFlyState(2);
      // An angle between two directions is at most 180 degrees, so 360 keeps Steer from seeing a
      // growing angle on its first step and snapping straight to the target.
      m_LastDiff = 360.0f;
      main.BestTarget4FlyBomb(target, m_TargetPos, m_EvaluateEffect);
      // A carried bomb or rocket aims at a drop point, not at a piece, so no target id is kept.
      m_Target = 0;
      m_ExplodeTarget = BlockType::Bomb;
      RandomTakeoffDir();
      main.GoalStepMng().Collect(BlockType::Fly, 1, here);
      break;
    case BlockType::Rocket:
      SetFlyState(3);
      m_LastDiff = 360.0f;
      main.BestTarget4FlyRocket(target, m_TargetPos, m_RocketParam == 1, m_EvaluateEffect);
      m_Target = 0;
      m_ExplodeTarget = BlockType::Rocket;
      RandomTakeoffDir();
      main.GoalStepMng().Collect(BlockType::Fly, 1, here);
      break;
    default: {
      SetFlyState(1);
      m_ExplodeTarget = BlockType::Dummy;
      main.FindTarget4Fly(target, m_TargetPos);
      m_Target = target ? target->ID : 0;
      main.RegisterFlyTarget(this, target);
      m_LastDiff = 360.0f;
      RandomTakeoffDir();
      m_HasTarget = target != nullptr;
      if (ctype == BlockType::Fly) {
        // Two more flies take off from this cell in this frame's generation step.
        MatchGameMain* board = &main;
        // The cell is copied by value because the call runs later and must not depend on this fly
        // still being there.
        const int32_t x = BoardPosX, y = BoardPosY;
        const uint32_t serial = main.BuildSerial();
        main.GenNewItemAfter(
            [board, x, y, serial] {
              if (board->BuildSerial() != serial) return;
              MatchDataInBlockJson data;
              data.data_content = static_cast<int32_t>(BlockType::Fly);
              // Appear makes Init switch off the cell locks and the cross hit for the new flies,
              // and Dummy keeps them from spawning two more each.
              for (int i = 0; i < 2; ++i)
                if (auto* fly = dynamic_cast<GameItemFly*>(
                        board->Factory().GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Appear)))
                  fly->Activate(*board, BlockType::Dummy);
            },
            0);
        main.GoalStepMng().Collect(BlockType::Fly, 2, here);
      } else {
        main.GoalStepMng().Collect(BlockType::Fly, 1, here);
      }
      PostTargetChoose(main);
      break;
    }
  }
  UpdateSmash(main);
  if (ctype != BlockType::LightBall) main.EffMng().PlayEffect(kTakeOffEffect, BoardPosX, BoardPosY, 100);
  SetDrawOrder(kFlyingOrder);
}

// Needs m_TargetPos already chosen. The fly sets off at right angles to the line to its target,
// give or take 15 degrees: for a target 3 cells to the right the offset is (3, 0), and the base
// direction is straight down (0, -1) or straight up (0, 1). Steer later bends the path round to
// the target.
void GameItemFly::RandomTakeoffDir() {
  const float vx = m_TargetPos.x - static_cast<float>(BoardPosX), vy = m_TargetPos.y - static_cast<float>(BoardPosY);
  // A quarter turn clockwise three times in four.
  const engine::Vector3 side = BoardRandom0And1() == 0 ? engine::Vector3(vy, -vx, 0.0f) : engine::Vector3(-vy, vx, 0.0f);
  m_Dir = Turned(side.normalized(), BoardRandomRange(-15.0f, 15.0f)).normalized();
}

// One flight step. Count 0 hits the layer under the take-off cell and count 1 the four neighbours.
// Before FlyTakeOffTime the fly drifts along m_Dir; from then on it homes in on the target.
void GameItemFly::UpdateSmash(MatchGameMain& main) {
  const int32_t c = m_SmashFrameCount++;
  if (c == 0) {
    if (BoardBlock* bb = main.GetBlock(BoardPosX, BoardPosY))
      if (GameBaseObject* under = bb->GetObjectFillLayer(BlockType::UnderLayer)) under->CenterMatched(main, BlockType::Fly);
  } else if (c == 1 && m_CrossSmash) {
    CrossSmash(main);
  }
  // c is the count before this step and n the count after it, so the first call has c 0 and n 1.
  // The step where n equals FlyTakeOffTime starts the loop sounds and already homes in.
  const int32_t n = m_SmashFrameCount;
  const float pace = std::min(speed, 1.5f);
  if (n == ConstData::FlyTakeOffTime) {
    // Its cells stay locked until the start of the next logic frame.
    AfterFrames(main, this, 0, [](MatchGameMain&, GameItemFly& f) { f.UnlockCells(LockHolder); });
    if (Carries()) main.PlayLoopSound(kCarryLoop);
    main.PlayLoopSound(kFlyLoop);
  }
  if (n < ConstData::FlyTakeOffTime) {
    SetPos(LogicPos() + m_Dir * (ConstData::FlyTakeOffSpeedPerFrame * pace));
    return;
  }
  // Comes before the distance is measured, as it may move m_TargetPos.
  CheckTarget(main);
  const engine::Vector3 pos = LogicPos();
  const engine::Vector3 d(m_TargetPos.x - pos.x, m_TargetPos.y - pos.y, 0.0f);
  // Closer than one step at normal pace, the fly is put right on the target instead of stepping
  // past it.
  if (d.magnitude() < ConstData::FlySpeedPerFrame) {
    SetPos(m_TargetPos);
    CurState = GameBaseObjectCurrentState::Disappearing;
    return;
  }
  Steer(d);
  SetPos(pos + m_Dir * (ConstData::FlySpeedPerFrame * pace));
}

// Turns m_Dir towards d by at most maxTurn a step. If the limit were 10 degrees, a fly heading
// right with its target straight above would turn to 10 degrees, not 90. An angle larger than the
// last one means the limited turn is losing the target, so the fly faces it at once; otherwise it
// could keep circling a near target.
void GameItemFly::Steer(engine::Vector3 d) {
  const float maxTurn = ConstData::FlyAngleSpeed / static_cast<float>(ConstData::LogicFramePerSecond);
  const float a = engine::Vector3::Angle(m_Dir, d);
  if (a > m_LastDiff) {
    m_Dir = d.normalized();
  } else if (a <= maxTurn) {
    m_Dir = d.normalized();
    m_LastDiff = a;
  } else {
    // The sign of the cross product gives the shorter way round; a target directly behind is taken
    // counter-clockwise.
    const float side = engine::Vector3::Cross(m_Dir, d).z >= 0.0f ? 1.0f : -1.0f;
    m_Dir = Turned(m_Dir, side * maxTurn).normalized();
    m_LastDiff = a;
  }
}

void GameItemFly::CrossSmash(MatchGameMain& main) {
  // Colours counted in the order met, reported together once all four are hit.
  std::pair<BlockType, int32_t> colours[4];
  int32_t kinds = 0;
  for (ConnectDirection dir : ConstData::FourDirs) {
    auto [dx, dy] = ConstData::ToMoveStep(dir);
    const int32_t x = BoardPosX + dx, y = BoardPosY + dy;
    if (!main.IsXYInBound(x, y)) continue;
    BoardBlock* bb = main.GetBlock(x, y);
    GameBaseObject* top = bb && !bb->IsHole ? bb->GetFilledObjectFromTop() : nullptr;
    if (!top) continue;
    // Read before the hit, which may change or release the piece.
    const BlockType type = top->ObjectType;
    top->OnSmashed(main, 0, BlockType::Fly);
    // Two neighbours of one colour, one of another and an obstacle end in two reports, of 2 and 1;
    // the obstacle is hit but not counted here.
    if (!ConstData::IsMatchItem(type)) continue;
    int32_t i = 0;
    while (i < kinds && colours[i].first != type) ++i;
    if (i == kinds) colours[kinds++] = {type, 0};
    ++colours[i].second;
  }
  for (int32_t i = 0; i < kinds; ++i) main.GoalStepMng().Collect(colours[i].first, colours[i].second, LogicPos());
}

// Keeps the aim valid while homing. A fly with a target looks for another as soon as that piece is
// gone or no longer Normal; one without looks again only on every third call.
void GameItemFly::CheckTarget(MatchGameMain& main) {
  GameBaseObject* target = nullptr;
  engine::Vector3 pos;
  if (m_HasTarget) {
    GameBaseObject* t = Target(main);
    if (t && t->IsAlive() && t->CurState == GameBaseObjectCurrentState::Normal) return;
    main.FindTarget4Fly(target, pos);
    ChooseTarget(main, target, pos);
    return;
  }
  if (++m_NoTargetCount % 3 != 0) return;
  m_NoTargetCount = 0;
  if (m_ExplodeTarget == BlockType::Bomb || m_ExplodeTarget == BlockType::Rocket) {
    const bool vertical = m_RocketParam == 1;
    // A drop point that promised 2.0 and is now worth 1.95 is kept; at 1.5 a new search replaces
    // both the point and the promise.
    const float now = m_ExplodeTarget == BlockType::Bomb ? main.ReEvaluateFlyBombEffect(m_TargetPos)
                                                         : main.ReEvaluateFlyRocketEffect(m_TargetPos, vertical);
    // Its drop point has lost more than a little of what it promised: look again.
    if (m_EvaluateEffect - now <= 0.1f) return;
    if (m_ExplodeTarget == BlockType::Bomb)
      main.BestTarget4FlyBomb(target, m_TargetPos, m_EvaluateEffect);
    else
      main.BestTarget4FlyRocket(target, m_TargetPos, vertical, m_EvaluateEffect);
    m_Target = target ? target->ID : 0;
    return;
  }
  // When nothing is found the fly keeps its old point and goes on towards it.
  main.FindTarget4Fly(target, pos);
  if (target) ChooseTarget(main, target, pos);
}

// m_LastDiff is reset because the angle to the new target may exceed the last one measured, which
// would make Steer snap round.
void GameItemFly::ChooseTarget(MatchGameMain& main, GameBaseObject* target, engine::Vector3 pos) {
  m_Target = target ? target->ID : 0;
  m_TargetPos = pos;
  m_LastDiff = 360.0f;
  main.RegisterFlyTarget(this, target);
  m_HasTarget = target != nullptr;
  PostTargetChoose(main);
}

// Must run after m_Target and m_TargetPos are set. For a Bird the impact cell is fixed at the
// moment of choice: (3.4, 5.6) becomes cell (3, 6), and Explode hits that cell wherever the bird
// is by then.
void GameItemFly::PostTargetChoose(MatchGameMain& main) {
  GameBaseObject* t = Target(main);
  m_UseCachedExplodePos = t && t->ObjectType == BlockType::Bird;
  if (m_UseCachedExplodePos) m_ExplodePos = {Round(m_TargetPos.x), Round(m_TargetPos.y)};
}

// Hits whatever is on top at the moment of impact, which need not be the chosen target; a missing
// or empty cell takes no hit.
void GameItemFly::SmashTopAt(MatchGameMain& main, int32_t x, int32_t y) {
  BoardBlock* bb = main.GetBlock(x, y);
  if (GameBaseObject* top = bb ? bb->GetFilledObjectFromTop() : nullptr) top->OnSmashed(main, ID, BlockType::Fly);
}

// Ends the flight: stops the loops begun at the end of the take-off, drops the load or hits one
// cell, then releases the fly. The release comes last because the steps before it still read the
// fly's fields.
void GameItemFly::Explode(MatchGameMain& main) {
  HapticService::Vibrate();
  if (Carries()) main.EndLoopSound(kCarryLoop);
  main.EndLoopSound(kFlyLoop);
  const int32_t rx = Round(m_TargetPos.x), ry = Round(m_TargetPos.y);
  switch (m_ExplodeTarget) {
    case BlockType::Rocket: main.DropRocketAt(rx, ry, m_RocketParam); break;
    case BlockType::Bomb: main.DropBombAt(rx, ry); break;
    default:
      if (!m_HasTarget) {
        SmashTopAt(main, rx, ry);
      } else if (m_UseCachedExplodePos) {
        SmashTopAt(main, m_ExplodePos.first, m_ExplodePos.second);
      } else if (GameBaseObject* t = Target(main)) {
        auto [sx, sy] = t->GetFlySmashPos();
        SmashTopAt(main, sx, sy);
      } else {
        SmashTopAt(main, rx, ry);  // the target left in this very frame: its point is all that is left
      }
      break;
  }
  main.EffMng().PlayEffect(kArriveEffect, LogicPos(), 100);
  main.ReleaseGameItem(this);
}

}  // namespace MatchGame
