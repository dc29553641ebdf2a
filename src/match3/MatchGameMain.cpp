// The match-3 scene object: the board's cells and pieces, taps, locks and delayed calls.
#include "match3/MatchGameMain.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "match3/effects/CameraShake1.h"
#include "monetisation/PurchaseSubSystem.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "match3/BoardRandom.h"
#include "match3/BoardViewStock.h"
#include "match3/CameraEnter.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/level/InGameLevelSubSystem.h"

namespace MatchGame {

ENGINE_REGISTER_COMPONENT(MatchGameMain);

namespace {
// A failure of one piece or cell is logged and the frame goes on with the others, as the player loop would.
template <typename Step>
void Guarded(const char* what, int64_t frame, Step&& step) {
  try {
    step();
  } catch (const std::exception& e) {
    engine::Debug::LogError(std::string(what) + " failed at frame " + std::to_string(frame) + ": " + e.what());
  }
}

}  // namespace

MatchGameMain::MatchGameMain() : m_Fac(*this), m_GSMng(GoalStepManager::Instance()) {
  m_ReleaseObj.reserve(128);
  m_PosRenderer.reserve(64);
}

MatchGameMain::~MatchGameMain() {
  ReleaseEverything();
  if (s_Instance == this) {
    engine::Random::SetState(m_Random.GetState());
    s_Instance = nullptr;
  }
}

void MatchGameMain::ReleaseEverything() {
  if (!m_GameObjs.empty() || !m_Blocks.empty()) ReleaseBoard(true);
  m_Fac.ReleaseAll();
}

// ---- lifecycle -------------------------------------------------------------------------------------------

engine::Random::Source* BoardRandomSource() {
  MatchGameMain* board = MatchGameMain::Instance();
  return board ? &board->Random() : nullptr;
}

void MatchGameMain::Awake() {
  s_Instance = this;
  // The board takes the engine's stream over while it plays and hands it back when it goes: a seed set before
  // the level is the replay's, and what the effects and windows draw meanwhile moves nothing of play.
  m_Random.SetState(engine::Random::GetState());
  LevelOutcome::Instance()->Listen();
  m_Fac.GameBoard = GameBoard;
}

void MatchGameMain::Start() {
  if (auto* cam = GameCamera.get()) {
    m_CameraOrg = cam->transform()->localPosition();
    m_CameraSize = cam->orthographicSize;
  }
  CreateLevel(false);
}

void MatchGameMain::LateUpdate() { UpdateFrame(engine::Time::deltaTime()); }

void MatchGameMain::OnDestroy() {
  if (s_Instance != this)
    engine::Debug::LogError("Destroy a exist MatchGame");
  else
    engine::Random::SetState(m_Random.GetState());  // handed back: what follows draws on from the board's last draw
  s_Instance = nullptr;
  // The views may lie outside the scene object (no board set, or moved): they go with it all the same.
  ReleaseEverything();
}

// ---- frame driver and logic frame ------------------------------------------------------------------------

void MatchGameMain::RenderStep(float dt) {
  for (auto& p : m_GameObjs) p->DrawFrame(dt);
  for (auto& pr : m_PosRenderer) pr.Update(dt);
}

void MatchGameMain::UpdateFrame(float dt) {
  // A long stall is paid for up to the engine's frame cap, not with an unbounded burst of logic frames.
  dt = std::clamp(dt, 0.0f, engine::Time::maximumDeltaTime());
  RenderStep(dt);
  if (IsPause()) return;
  CheckInput();
  m_AccTime += dt;
  const float step = ConstData::LogicFrameTime();
  bool ran = false;
  // A pause taken inside a logic frame (a result that opens a window) stops the frames after it at once, as
  // it would between drawn frames: were they run, how many logic frames pass under the pause would depend on the
  // frame rate, and the same taps would not give the same board.
  while (m_AccTime >= step && !IsPause()) {
    GameUpdate();
    m_AccTime -= step;
    ran = true;
  }
  if (ran) RenderStep(m_AccTime);
}

void MatchGameMain::GameUpdate() {
  ++m_FrameCount;
  m_PosRenderer.clear();
  m_DelayObjects.Run(m_FrameCount);
  Guarded("Input", m_FrameCount, [this] { HandleInput(); });
  for (auto& bb : m_Blocks)
    if (!bb->IsHole) Guarded("Cell update", m_FrameCount, [&] { bb->GameUpdate(); });
  for (auto& bb : m_Blocks)
    if (!bb->IsHole) Guarded("Straight pull", m_FrameCount, [&] { bb->CallStraight(); });
  for (auto& bb : m_Blocks)
    if (!bb->IsHole) Guarded("Slope pull", m_FrameCount, [&] { bb->CallSlope(); });
  UpdateGameObjects();
  ReleaseObjects();
  m_GenTask.Run(m_FrameCount);
  Guarded("Effects", m_FrameCount, [this] { m_EffMng.Update(); });
  if (m_RefreshAggregate) {
    m_RefreshAggregate = false;
    BuildWholeSame();
  }
  RegroupGrounds();
  CheckNoTap();
  Guarded("Goals", m_FrameCount, [this] { m_GSMng->Update(*this); });
  m_PreItemMng.Update();
  Guarded("Factory update", m_FrameCount, [this] { m_Fac.Update(); });
  Guarded("Bonus", m_FrameCount, [this] { CheckBonusWaiting(); });
  if (m_Retry) {
    ReCreate();
    m_Retry = false;
  }
}

void MatchGameMain::UpdateGameObjects() {
  // Bottom row first, from the centre column outwards; the id settles equal keys so that replays repeat.
  std::sort(m_GameObjs.begin(), m_GameObjs.end(), [](const auto& l, const auto& r) {
    if (l->BoardPosY != r->BoardPosY) return l->BoardPosY < r->BoardPosY;
    int32_t lx = std::abs(l->BoardPosX), rx = std::abs(r->BoardPosX);
    if (lx != rx) return lx < rx;
    return l->ID < r->ID;
  });
  // Each walk covers the list as it stood when it began; releases wait for the release step meanwhile.
  ++m_WalkDepth;
  const size_t n = m_GameObjs.size();
  for (size_t i = n; i-- > 0;) {
    GameBaseObject* p = m_GameObjs[i].get();
    if (p->Visible && ConstData::IsItem(p->ObjectType)) Guarded("Piece update", m_FrameCount, [&] { p->GameUpdate(*this); });
  }
  for (size_t i = 0; i < n; ++i) {
    GameBaseObject* p = m_GameObjs[i].get();
    if (p->Visible && !ConstData::IsItem(p->ObjectType)) Guarded("Piece update", m_FrameCount, [&] { p->GameUpdate(*this); });
  }
  for (size_t i = 0; i < n; ++i) {
    GameBaseObject* p = m_GameObjs[i].get();
    if (p->Visible) Guarded("Piece frame end", m_FrameCount, [&] { p->FrameEnd(*this); });
  }
  --m_WalkDepth;
  m_FrameMaxMoveDis = 0;
}

void MatchGameMain::DelayCallOn(const GameBaseObject& piece, int32_t logic_frame_delay,
                                std::function<void(GameBaseObject&)> fn) {
  const int32_t id = piece.ID;
  const uint32_t serial = BuildSerial();
  DelayCall(
      [this, id, serial, fn = std::move(fn)] {
        if (BuildSerial() != serial) return;
        if (GameBaseObject* live = FindLive(id)) fn(*live);
      },
      logic_frame_delay);
}

void MatchGameMain::DelayCall(std::function<void()> cb, int32_t logic_frame_delay, std::function<void()> frame_cb) {
  m_DelayObjects.Add(std::move(cb), logic_frame_delay, std::move(frame_cb));
}

void MatchGameMain::GenNewItemAfter(std::function<void()> cb, int32_t logic_frame_delay) {
  m_GenTask.Add(std::move(cb), logic_frame_delay);
}

void MatchGameMain::CheckNoTap() {
  if (IsInputLock() || IsFinishLock()) return;
  ++m_TapCheckCount;
  if (m_TapCheckCount % 5 != 0) return;
  for (auto& p : m_GameObjs)
    if (ConstData::IsItem(p->ObjectType)) {
      m_TapCheckCount = 0;
      return;
    }
  if (m_SameColors.empty() && !m_ShuffleGaveUp && IsAllObjNormal() && !m_PreItemMng.HasPreItem()) Shuffle(true, 0, nullptr);
  m_TapCheckCount = 0;
}

// ---- locks -----------------------------------------------------------------------------------------------

void MatchGameMain::Pause(bool p, const char* holder) { BoardLocks::Hold(m_Locks.Pause, p, holder); }

void MatchGameMain::PauseInput(bool p, const char* holder) {
  BoardLocks::Hold(m_Locks.Input, p, holder);
  // A finger already down when the board is locked makes no tap when it lifts; a tap already queued is served.
  if (p) m_Input.ForgetTouches();
}

// ---- cells -----------------------------------------------------------------------------------------------

BoardBlock* MatchGameMain::GetBlock(int32_t x, int32_t y) const {
  if (!IsXYInBound(x, y)) return nullptr;
  return m_XY2Block[static_cast<size_t>(CellKey(x, y))];
}

BoardBlock* MatchGameMain::GetBlockAt(int32_t x, int32_t y) const {
  BoardBlock* bb = GetBlock(x, y);
  if (!bb) engine::Debug::LogError("Can't find block at " + std::to_string(x) + " " + std::to_string(y));
  return bb;
}

void MatchGameMain::LockAllBlock(bool l) {
  for (auto& bb : m_Blocks)
    if (!bb->IsHole) l ? bb->Lock("LockAllBlock") : bb->UnLock("LockAllBlock");
}

std::vector<BlockType> MatchGameMain::GetBaseBlocks() const { return BaseBlocksOf(m_Layout); }

std::shared_ptr<PoolRandomer> MatchGameMain::GetRandomPool(GeneratorParam gp) {
  std::string key = gp.ToString();
  if (auto it = m_Randomers.find(key); it != m_Randomers.end()) return it->second;
  auto bag = std::make_shared<PoolRandomer>(RandomerHost);
  std::vector<BlockType> colours;
  for (int32_t b : gp.base_blocks) colours.push_back(static_cast<BlockType>(b));
  bag->Init(colours);
  bag->SetExtraParam(gp);
  auto* level = InGameLevelSubSystem::Instance();
  if (const LevelDiffcultyJson* start = level->GetStartDiffculty()) {
    bag->ApplyProfile(start->id, start->Ratios, start->upscale, start->threshold);
    if (!start->FallBackRatios.empty() && start->FallBackRatios.size() == start->Ratios.size())
      bag->SetFallBackParam(start->FallBackRatios, static_cast<uint32_t>(start->fallback_upscale),
                            static_cast<uint32_t>(start->fallback_threshold));
    if (const LevelDiffcultyJson* after = level->GetCurDifficulty(true))
      bag->SetAfterChangeParam(after->Ratios, static_cast<uint32_t>(after->upscale), static_cast<uint32_t>(after->threshold));
    level->isCanChangeDiff = true;
    if (level->IsStartDiff())
      bag->AvtivateAfterChange();
    else
      bag->ActiveteStartChange();
  } else {
    // No level handed over (the board on its own): equal shares.
    const int32_t n = std::max<int32_t>(1, static_cast<int32_t>(colours.size()));
    std::vector<int32_t> shares(colours.size(), 100 / n);
    if (!shares.empty()) shares[0] += 100 - (100 / n) * n;
    bag->SetUpScale(1, false);
    bag->SetRefreshCount(50, false);
    bag->SetPercent(shares, true);
  }
  // Filed only once made: a change that the start profile sets off switches the bags already there, not this one.
  m_Randomers.emplace(key, bag);
  return bag;
}

bool MatchGameMain::FirstPaid() {
  if (s_Instance) return s_Instance->isFirstPaid;
  return PurchaseSubSystem::Instance()->isPalyerFirstPay();
}

std::unique_ptr<GameRuntimeObjectGenerator> MatchGameMain::GetGenerator(const MatchBlockJson& data) {
  GeneratorParam gp;
  for (BlockType b : GetBaseBlocks()) gp.base_blocks.push_back(static_cast<int32_t>(b));
  gp.ParseRandomObj(data.random_drop_data);
  return std::make_unique<GameRuntimeObjectGenerator>(GetRandomPool(gp));
}

void MatchGameMain::RegGeneratorBlock(BoardBlock* bb) {
  for (auto*& gate : m_GateBlock)
    if (gate->X == bb->X) {
      gate = bb;
      return;
    }
  m_GateBlock.push_back(bb);
}

BoardBlock* MatchGameMain::GetGate(int32_t x) const {
  for (BoardBlock* gate : m_GateBlock)
    if (gate->X == x) return gate;
  return nullptr;
}

void MatchGameMain::FallbackRandomPool() {
  for (auto& [key, bag] : m_Randomers) bag->ActivateFallBack();
}

void MatchGameMain::AfterChangeRandomPool() {
  for (auto& [key, bag] : m_Randomers) bag->AvtivateAfterChange();
}

// ---- pieces ----------------------------------------------------------------------------------------------

GameBaseObject* MatchGameMain::AddObject(std::unique_ptr<GameBaseObject> gbo) {
  if (!gbo) return nullptr;
  for (auto& p : m_GameObjs)
    if (p == gbo) {
      engine::Debug::LogError("Register " + gbo->Name() + " twice");
      return p.get();
    }
  m_GameObjs.push_back(std::move(gbo));
  m_ShuffleGaveUp = false;
  return m_GameObjs.back().get();
}

GameBaseObject* MatchGameMain::FindLive(int32_t id) const {
  for (auto& p : m_GameObjs)
    if (p->ID == id) return p.get();
  return nullptr;
}

void MatchGameMain::EraseObject(GameBaseObject* gbo) {
  // A cell must never keep a piece that is freed: one that still does (a piece that left a cell it no longer
  // stood on) would be read after it went. The hold is dropped and reported.
  for (auto& bb : m_Blocks)
    if (bb->ForgetPiece(gbo))
      engine::Debug::LogError(fmt::format("{0} at {1} left while cell {2}_{3} still held it at frame {4}", BlockTypeName(gbo->ObjectType),
                                          gbo->BoardPosStr(), bb->X, bb->Y, m_FrameCount));
  auto it = std::find_if(m_GameObjs.begin(), m_GameObjs.end(), [&](const auto& p) { return p.get() == gbo; });
  if (it != m_GameObjs.end()) m_GameObjs.erase(it);
  m_ShuffleGaveUp = false;
}

void MatchGameMain::ReleaseObject(GameBaseObject* gbo) {
  if (!gbo) return;
  if (m_WalkDepth > 0) {
    ReleaseGameItem(gbo);
    return;
  }
  if (std::none_of(m_GameObjs.begin(), m_GameObjs.end(), [&](const auto& p) { return p.get() == gbo; })) return;
  gbo->ReleaseBoardBlocks(*this);
  m_Fac.RecycleGameObject(gbo);
  std::erase(m_ReleaseObj, gbo);
  EraseObject(gbo);
}

void MatchGameMain::ReleaseGameItem(GameBaseObject* gbo) {
  if (!gbo) return;
  bool live = std::any_of(m_GameObjs.begin(), m_GameObjs.end(), [&](const auto& p) { return p.get() == gbo; });
  bool queued = std::find(m_ReleaseObj.begin(), m_ReleaseObj.end(), gbo) != m_ReleaseObj.end();
  if (queued || !live) {
    // A piece no longer on the board has been freed: it is never read, and never freed again.
    engine::Debug::LogError(fmt::format("Release {0} twice at frame {1}", live ? gbo->Name() : std::string("a released piece"),
                                        m_FrameCount));
  } else {
    m_ReleaseObj.push_back(gbo);
    // A special leaving the board in play counts at once for a target of its own kind (a level asking for
    // rockets): no other step counts it, and such a level could not be won.
    if (m_GSMng && ConstData::IsItem(gbo->ObjectType) && m_GSMng->TargetUpdate(gbo->ObjectType))
      m_GSMng->TargetShowUpdate(gbo->ObjectType);
  }
  m_Locks.Finish.Lock("ReleaseGameItem");
  DelayCall([this] { m_Locks.Finish.UnLock("ReleaseGameItem"); }, 4);
}

void MatchGameMain::ReleaseObjects() {
  for (size_t i = 0; i < m_ReleaseObj.size(); ++i) {
    GameBaseObject* p = m_ReleaseObj[i];
    Guarded("Release", m_FrameCount, [&] {
      p->ReleaseBoardBlocks(*this);
      m_Fac.RecycleGameObject(p);
    });
    EraseObject(p);
  }
  if (!m_ReleaseObj.empty()) m_RefreshAggregate = true;
  m_ReleaseObj.clear();
}

bool MatchGameMain::IsAllObjNormal() const {
  for (auto& p : m_GameObjs) {
    if (!p->Visible) return false;
    if (p->CurState == GameBaseObjectCurrentState::Normal) continue;
    if (p->ObjectType == BlockType::Gramophone && p->CurState == GameBaseObjectCurrentState::Disappearing) continue;
    return false;
  }
  return true;
}

void MatchGameMain::AddStepExtra(const std::vector<BlockType>& items) {
  if (!items.empty()) m_PreItemMng.AddStepExtraItems(items);
}

// ---- level build -----------------------------------------------------------------------------------------

template <typename Visit>
void MatchGameMain::EachColumnFromTop(Visit&& visit) const {
  for (int32_t x = m_Layout.x_min; x <= m_Layout.x_max; ++x)
    for (int32_t y = m_Layout.y_max; y >= m_Layout.y_min; --y) {
      BoardBlock* bb = GetBlock(x, y);
      if (!bb) {
        engine::Debug::LogError("Get a null Block at " + std::to_string(x) + " " + std::to_string(y));
        continue;
      }
      if (visit(bb)) break;
    }
}

void MatchGameMain::BuildBoard(const MatchLayoutJson& layout) {
  // A level built over another: the old one's pieces, cells and effects give back their views first.
  ReleaseBoard();
  m_Layout = layout;
  m_PWMng.FitsSweeps(layout);
  m_Randomers.clear();
  m_Fac.GameBoard = GameBoard;
  const int32_t cells = Width() * (layout.y_max - layout.y_min + 1);
  m_XY2Block.assign(static_cast<size_t>(cells), nullptr);
  m_CellGroupStamp.assign(static_cast<size_t>(cells), 0);
  m_VisitStamp.assign(static_cast<size_t>(cells), 0);
  m_Scratch.reserve(static_cast<size_t>(cells));
  m_CentreOrder.reserve(static_cast<size_t>(cells));
  m_Centres.reserve(static_cast<size_t>(cells));
  m_LockedCells.reserve(static_cast<size_t>(cells));
  m_GameObjs.reserve(static_cast<size_t>(cells) * 3);
  for (const auto& record : layout.blocks) {
    if (!layout.InBounds(record.x, record.y)) continue;
    m_Blocks.push_back(m_Fac.CreateBlock(record));
  }
  std::stable_sort(m_Blocks.begin(), m_Blocks.end(),
                   [](const auto& l, const auto& r) { return l->Y != r->Y ? l->Y < r->Y : l->X < r->X; });
  for (auto& bb : m_Blocks) m_XY2Block[static_cast<size_t>(CellKey(bb->X, bb->Y))] = bb.get();
  // The first real cell from the top of each column is its generator.
  EachColumnFromTop([](BoardBlock* bb) {
    if (bb->IsHole) return false;
    bb->EstablishConnectivity(true);
    return true;
  });
  for (const auto& record : layout.blocks) {
    if (layout.InBounds(record.x, record.y) || record.block_type < 1) continue;
    BoardBlock* gate = GetGate(record.x);
    if (!gate) {
      engine::Debug::LogError("Can't find gate for " + std::to_string(record.x) + " but with pre edit");
      continue;
    }
    if (gate->Y >= record.y) continue;
    for (const auto& d : record.datas) gate->AddPreEditedGameObject(record.x, record.y, d);
  }
  for (BoardBlock* gate : m_GateBlock) gate->ProcessPreEdit();
  GroupConnectedBlocks();
  for (const auto& record : layout.blocks)
    if (record.block_type > 0 && layout.InBounds(record.x, record.y))
      for (const auto& d : record.datas) m_Fac.GetGameObject(d.data_content, record.x, record.y, d, GameBaseObjectAppearState::Hold);
  GeneratorParam baseOnly;
  for (BlockType b : GetBaseBlocks()) baseOnly.base_blocks.push_back(static_cast<int32_t>(b));
  auto fill = GetRandomPool(baseOnly);
  std::vector<BoardBlock*> toFill;
  EachColumnFromTop([&](BoardBlock* bb) {
    if (!bb->IsHole && !bb->NotInit && !bb->IsObjectLayerFilled(BlockType::MatchLayer)) toFill.push_back(bb);
    return false;
  });
  auto drawn = fill->GenTypes(static_cast<int32_t>(toFill.size()));
  for (size_t i = 0; i < toFill.size() && i < drawn.size(); ++i)
    m_Fac.GetGameObject(drawn[i].data_content, toFill[i]->X, toFill[i]->Y, drawn[i], GameBaseObjectAppearState::Hold);
  GroupHoney();
  GroupGrass();
  GroupFlowerGround();
  GroupWineShelf();
  BuildWholeSame();
}

void MatchGameMain::GroupConnectedBlocks() {
  std::vector<uint8_t> seen(m_XY2Block.size(), 0);
  std::vector<BoardBlock*> stack;
  for (auto& start : m_Blocks) {
    if (start->IsHole || seen[static_cast<size_t>(CellKey(start->X, start->Y))]) continue;
    BoardBlockGroup group;
    seen[static_cast<size_t>(CellKey(start->X, start->Y))] = 1;
    stack.push_back(start.get());
    while (!stack.empty()) {
      BoardBlock* bb = stack.back();
      stack.pop_back();
      group.Add(bb);
      for (int32_t dir = 0; dir < 8; ++dir) {
        auto [dx, dy] = BoardBlock::GetCoordDiffByDir(static_cast<ConnectDirection>(dir));
        int32_t x = bb->X + dx, y = bb->Y + dy;
        if (!m_Layout.InBounds(x, y)) continue;
        size_t key = static_cast<size_t>(CellKey(x, y));
        BoardBlock* next = m_XY2Block[key];
        if (!next || next->IsHole || seen[key]) continue;
        seen[key] = 1;
        stack.push_back(next);
      }
    }
    for (BoardBlock* bb : group.blocks) bb->UpdateBG(group);
  }
}

void MatchGameMain::CreateLevel(bool is_retry) {
  std::shared_ptr<MatchLayoutJson> layout = MatchGameData::Instance()->CurLayout;
  if (!layout) {
    engine::Debug::LogError("MatchGameMain: no level layout was handed over; the board stays empty");
    return;
  }
  gameClose.BonusSettle = false;
  CommonUtils::Log("生成关卡");
  isFirstPaid = PurchaseSubSystem::Instance()->isPalyerFirstPay();
  isBonusTime = false;
  // Reset of the level's state; the delayed calls, the time left over and the no-move counter carry on.
  ConstData::ResetWindowIndex();
  ConstData::ResetLogIndex();
  m_Input.Reset();
  m_FrameCount = 0;
  m_GateBlock.clear();
  m_Randomers.clear();
  m_GSMng->Init(*layout);
  m_PreItemMng.Init();
  RocketGenCount = BombGenCount = FlyGenCount = LightballGenCount = 0;
  CameraEnter* enter = GameCamera ? GameCamera->GetComponent<CameraEnter>().get() : nullptr;
  if (enter) enter->Reset2Start();
  if (auto* cam = GameCamera.get()) {
    float h = static_cast<float>(engine::Camera::screenHeight()), w = static_cast<float>(engine::Camera::screenWidth());
    constexpr float kWide = 1.7777778f;
    if (w > 0 && h / w > kWide) cam->orthographicSize = (h / w) / kWide * m_CameraSize;
  }
  BuildBoard(*layout);
  engine::Vector3 end = m_CameraOrg;
  if ((m_Layout.x_max - m_Layout.x_min) % 2 != 0) end.x -= 0.5f;
  if (auto* cam = GameCamera.get()) cam->transform()->SetLocalPosition(end);
  if (enter) enter->SetEndPos(end);
  if (!is_retry) {
    if (GameResWrapper::CanCacheRes) CacheInGameRes();
    RaiseBool(ConstData::EventGameCreateDone, false);
  }
  m_GSMng->onLevelBuilt.Invoke();
  isGameProgressing = true;
  // One hold for the entrance, however often the level is built again before it is over; a later build's
  // entrance gives it back.
  if (m_Locks.Input.HeldBy("CreateLevel") == 0) PauseInput(true, "CreateLevel");
  const uint32_t entrance = m_BuildSerial;
  auto start = [this, is_retry, entrance] {
    if (entrance != m_BuildSerial) return;
    PauseInput(false, "CreateLevel");
    RaiseBool(ConstData::EventGameStart, is_retry);
  };
  // The board takes taps after the flight's time in logic frames, on the same logic frame at any frame rate;
  // the camera flies in drawn time (also while paused), and freed at its landing the first tap served, and
  // "GameStart"'s listeners, would fall on a frame-rate-dependent logic frame. Only the effect camera waits for it.
  const int32_t frames = enter ? static_cast<int32_t>(std::lround(enter->FlyTime * ConstData::LogicFramePerSecond)) : 0;
  if (enter)
    enter->Fly([this] {
      if (auto* eff = EffectCamera.get(); eff && GameCamera) {
        eff->transform()->SetPosition(GameCamera->transform()->position());
        eff->orthographicSize = GameCamera->orthographicSize;
      }
    });
  if (frames > 0)
    DelayCall(start, frames);
  else
    start();  // a board without its camera (the logic alone) starts at once
}

void MatchGameMain::CacheInGameRes() {
  std::set<BlockType> handled;
  auto cache = [&](BlockType bt) {
    if (!handled.insert(bt).second) return;
    std::string path = ConstData::ToResPath(bt);
    if (!path.empty()) m_Fac.CacheRes(path);
    m_Fac.CacheClassRes(bt);
  };
  for (auto& p : m_GameObjs) cache(p->ObjectType);
  for (BlockType bt : {BlockType::Rocket, BlockType::Bomb, BlockType::Fly, BlockType::LightBall}) cache(bt);
  for (BlockType bt : m_GSMng->GetLevelTargets())
    if (ConstData::ToLayerStart(bt) != 0) cache(bt);
  m_PreItemMng.CacheRes();
}

void MatchGameMain::Retry() {
  if (m_Retry || m_RetryBuilding) return;
  m_Retry = true;
}

void MatchGameMain::ReCreate() {
  IsReleasing = true;
  ReleaseAll();
  IsReleasing = false;
  m_RetryBuilding = true;
  GenNewItemAfter(
      [this] {
        m_RetryBuilding = false;
        CreateLevel(true);
        // One hold is given back: the one a window took under "Retry" for the rebuild, else the loss's hold under
        // the board's own name, which the defeat window's retry leaves in place; a stranger's hold stays.
        if (m_Locks.Input.HeldBy("Retry") > 0)
          PauseInput(false, "Retry");
        else if (m_Locks.Input.HeldBy("MatchGameMain") > 0)
          PauseInput(false, "MatchGameMain");
      },
      1);
}

void MatchGameMain::ReleaseAll() {
  CommonUtils::Log("ReleaseAll");
  ReleaseBoard();
}

void MatchGameMain::ReleaseBoard(bool for_good) {
  ++m_BuildSerial;
  m_EffMng.Clear();
  m_ReleaseObj.clear();
  for (auto& p : m_GameObjs) {
    // Gone for good, the cells go too and nothing is pooled: the views are destroyed, those the engine has
    // already destroyed (a world reset) passed over.
    if (for_good) {
      if (engine::GameObject* go = p->View.get()) engine::Destroy(go);
      continue;
    }
    Guarded("Release", m_FrameCount, [&] {
      p->ReleaseBoardBlocks(*this);
      m_Fac.RecycleGameObject(p.get());
    });
  }
  m_GameObjs.clear();
  for (auto& bb : m_Blocks) m_Fac.RecycleBoardBlock(bb.get());
  m_Blocks.clear();
  m_SameColors.clear();
  m_GateBlock.clear();
  std::fill(m_XY2Block.begin(), m_XY2Block.end(), nullptr);
  ForgetBoardPieces();
}

void MatchGameMain::ForgetBoardPieces() {
  m_FlyTarget.clear();
  m_OccupiedMostColor.clear();
  m_EffMng.Clear();
  m_BonusItems.clear();
  m_BonusCount = 0;
  m_IsBonusWaiting = false;
  m_ShuffleGaveUp = false;
}

// ---- events ----------------------------------------------------------------------------------------------

void MatchGameMain::RaiseText(const char* event, const std::string& text) {
  // Built only for a listener: the sounds of every tap stay off the heap otherwise.
  if (!Framework::EventDispatcher::Instance()->HasListener(event)) return;
  auto ed = std::make_shared<Framework::EventData>();
  ed->StringData = text;
  Framework::EventDispatcher::Instance()->DispatchEvent(event, ed);
}

void MatchGameMain::RaiseBool(const char* event, bool value) {
  // Built only for a listener: the sounds of every tap stay off the heap otherwise.
  if (!Framework::EventDispatcher::Instance()->HasListener(event)) return;
  auto ed = std::make_shared<Framework::EventData>();
  ed->Boolean = value;
  Framework::EventDispatcher::Instance()->DispatchEvent(event, ed);
}

// ---- input -----------------------------------------------------------------------------------------------

void MatchGameMain::QueueInput(const InputData& in) { m_Input.Queue(in); }

void MatchGameMain::CheckInput() { m_Input.Read(IsInputLock()); }

bool MatchGameMain::ScreenToCell(engine::Vector3 pos, int32_t& x, int32_t& y) const {
  engine::Vector3 world = pos;
  if (auto* cam = GameCamera.get()) world = cam->ScreenToWorldPoint(engine::Vector3(pos.x, pos.y, 0.0f));
  // Far off the board (or not a number): no cell, and no out-of-range conversion.
  constexpr float kFar = 1.0e6f;
  if (!(std::fabs(world.x) < kFar) || !(std::fabs(world.y) < kFar)) return false;
  // Halves go to the even cell.
  x = static_cast<int32_t>(std::nearbyint(world.x));
  y = static_cast<int32_t>(std::nearbyint(world.y));
  return true;
}

engine::Vector3 MatchGameMain::CellToScreen(int32_t x, int32_t y) const {
  engine::Vector3 world(static_cast<float>(x), static_cast<float>(y), 0.0f);
  if (auto* cam = GameCamera.get()) {
    engine::Vector3 s = cam->WorldToScreenPoint(world);
    return engine::Vector3(s.x, s.y, 0.0f);
  }
  return world;
}

void MatchGameMain::HandleInput() {
  m_Input.ServeDue(m_FrameCount, [this](const InputData& in) {
    int32_t x = in.CellX, y = in.CellY;
    if (!in.Simulated && !ScreenToCell(in.Pos, x, y)) return;
    if (!IsXYInBound(x, y)) return;
    BoardBlock* bb = GetBlock(x, y);
    if (!bb || bb->IsHole) return;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (top && top->CurState == GameBaseObjectCurrentState::Normal) top->OnTapped(*this);
  });
}

bool MatchGameMain::HookInput(InputType it, std::function<void(const InputData&)> cb) {
  return m_Input.AddHook(it, std::move(cb));
}

void MatchGameMain::SimClick(int32_t bx, int32_t by) { SimClickAt(0, bx, by); }

void MatchGameMain::SimClickAt(int64_t frame, int32_t bx, int32_t by) {
  InputData in(CellToScreen(bx, by), bx, by);
  in.AtFrame = frame;
  QueueInput(in);
}

void MatchGameMain::ShakeCamera(bool is_big) {
  if (!GameCamera) return;  // the logic alone has no camera to shake
  CameraShake1::DoShake(GameCamera->transform(), is_big ? 0.3f : 0.2f, is_big ? 0.8f : 0.5f, 10.0f);
}

namespace {
// Whole numbers joined by "_"; stops at the first part that is not one, with the error logged.
std::vector<int32_t> ParseUnderscored(const std::string& text, bool& bad) {
  std::vector<int32_t> out;
  bad = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('_', start);
    std::string part = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    char* stop = nullptr;
    long v = part.empty() ? 0 : std::strtol(part.c_str(), &stop, 10);
    if (part.empty() || *stop != '\0' || v < INT32_MIN || v > INT32_MAX) {
      engine::Debug::LogError("Input string was not in a correct format: \"" + part + "\"");
      bad = true;
      break;
    }
    out.push_back(static_cast<int32_t>(v));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return out;
}
}  // namespace

void MatchGameMain::SimBoardClick(const std::string& text) {
  size_t parts = static_cast<size_t>(std::count(text.begin(), text.end(), '_')) + 1;
  if (parts % 2 != 0) CommonUtils::Log("坐标位置不对", ColorOfLog::red);
  bool bad = false;
  std::vector<int32_t> nums = ParseUnderscored(text, bad);
  for (size_t i = 0; i + 1 < nums.size(); i += 2) SimClick(nums[i], nums[i + 1]);
}

void MatchGameMain::SimPowerUse(const std::string& text) {
  bool bad = false;
  std::vector<int32_t> nums = ParseUnderscored(text, bad);
  if (bad) return;
  if (nums.size() != 3) {
    engine::Debug::LogError("SimPowerUse needs type_x_y: \"" + text + "\"");
    return;
  }
  m_PWMng.GuideSimUse(static_cast<BlockType>(nums[0]), InputData(CellToScreen(nums[1], nums[2]), nums[1], nums[2]));
}

// ---- same-colour groups and blasts -----------------------------------------------------------------------

void MatchGameMain::BuildWholeSame() {
  for (auto& g : m_SameColors) {
    g.keys.clear();
    g.members.clear();
    m_SpareGroups.push_back(std::move(g));
  }
  m_SameColors.clear();
  ++m_GroupStamp;
  for (size_t i = 0; i < m_GameObjs.size(); ++i) CheckForSameColor(m_GameObjs[i].get());
}

void MatchGameMain::SearchSameColor(GameBaseObject* center, std::vector<GameBaseObject*>& ret) {
  static constexpr int32_t SearchDirs[4][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}};
  ret.push_back(center);
  m_VisitStamp[static_cast<size_t>(CellKey(center->BoardPosX, center->BoardPosY))] = m_Visit;
  for (const auto& d : SearchDirs) {
    int32_t x = center->BoardPosX + d[0], y = center->BoardPosY + d[1];
    if (!IsXYInBound(x, y)) continue;
    BoardBlock* bb = GetBlock(x, y);
    if (!bb || bb->IsHole) continue;
    GameBaseObject* top = bb->GetFilledObjectFromTop();
    if (!top || ConstData::ToLayerStart(top->ObjectType) != static_cast<int32_t>(BlockType::MatchLayer)) continue;
    if (!top->CanAggregate() || top->ObjectType != center->ObjectType) continue;
    // A piece a cell still holds while it stands on another joins from its own cell only: the walk marks cells
    // by where the pieces stand, and would come back to it for ever.
    if (top->BoardPosX != x || top->BoardPosY != y) continue;
    if (m_VisitStamp[static_cast<size_t>(CellKey(x, y))] == m_Visit) continue;
    SearchSameColor(top, ret);
  }
}

void MatchGameMain::CheckForSameColor(GameBaseObject* gbo) {
  if (!gbo->CanAggregate() || !gbo->Visible) return;
  BoardBlock* own = GetBlock(gbo->BoardPosX, gbo->BoardPosY);
  if (!own || own->GetFilledObjectFromTop() != gbo) return;
  if (m_CellGroupStamp[static_cast<size_t>(CellKey(gbo->BoardPosX, gbo->BoardPosY))] == m_GroupStamp) return;
  m_Scratch.clear();
  ++m_Visit;
  SearchSameColor(gbo, m_Scratch);
  const int32_t size = static_cast<int32_t>(m_Scratch.size());
  // An unchanged group keeps its rocket direction; a changed one draws a new one.
  bool keep = true;
  int32_t param = -1;
  for (GameBaseObject* m : m_Scratch) {
    auto* mi = static_cast<GameMatchItem*>(m);
    if (mi->AggCount != size || (param >= 0 && mi->AggParam != param)) {
      keep = false;
      break;
    }
    param = mi->AggParam;
  }
  if (!keep) param = BoardRandomUnit() > 0.5f ? 1 : 0;
  for (GameBaseObject* m : m_Scratch) static_cast<GameMatchItem*>(m)->OnAggregated(size, param);
  if (size < 2) return;
  SameColorGroup g;
  if (!m_SpareGroups.empty()) {
    g = std::move(m_SpareGroups.back());
    m_SpareGroups.pop_back();
  }
  for (GameBaseObject* m : m_Scratch) {
    int32_t key = CellKey(m->BoardPosX, m->BoardPosY);
    m_CellGroupStamp[static_cast<size_t>(key)] = m_GroupStamp;
    g.keys.push_back(key);
  }
  g.members.assign(m_Scratch.begin(), m_Scratch.end());
  m_SameColors.push_back(std::move(g));
}

bool MatchGameMain::MatchItem(GameBaseObject* gbo) {
  if (!gbo || !IsXYInBound(gbo->BoardPosX, gbo->BoardPosY)) return false;
  const int32_t key = CellKey(gbo->BoardPosX, gbo->BoardPosY);
  auto entry = std::find_if(m_SameColors.begin(), m_SameColors.end(), [&](const SameColorGroup& g) {
    return std::find(g.keys.begin(), g.keys.end(), key) != g.keys.end();
  });
  if (entry == m_SameColors.end()) return false;
  for (GameBaseObject* m : entry->members)
    if (m->CurState != GameBaseObjectCurrentState::Normal) return false;
  auto* t = dynamic_cast<GameMatchItem*>(gbo);
  if (!t || std::find(entry->members.begin(), entry->members.end(), gbo) == entry->members.end()) return false;
  SameColorGroup group = std::move(*entry);
  m_SameColors.erase(entry);
  const int32_t size = static_cast<int32_t>(group.members.size());
  m_GSMng->Collect(t->ObjectType, size,
                   engine::Vector3(static_cast<float>(t->BoardPosX), static_cast<float>(t->BoardPosY), 0.0f));
  auto recycle = [this](SameColorGroup&& g) {
    g.keys.clear();
    g.members.clear();
    m_SpareGroups.push_back(std::move(g));
  };
  if (t->GenTypes().empty()) {
    for (GameBaseObject* m : group.members) m->Match(*this, nullptr);
    recycle(std::move(group));
    return true;
  }
  // Centres: the tapped piece, then the members nearest to it (Manhattan distance, then the straighter
  // offset, then the upper one, then the piece id so that replays repeat).
  const size_t k = t->GenTypes().size();
  m_Scratch.clear();
  for (GameBaseObject* m : group.members)
    if (m != t) m_Scratch.push_back(m);
  std::sort(m_Scratch.begin(), m_Scratch.end(), [t](GameBaseObject* a, GameBaseObject* b) {
    int32_t ax = std::abs(a->BoardPosX - t->BoardPosX), ay = std::abs(a->BoardPosY - t->BoardPosY);
    int32_t bx = std::abs(b->BoardPosX - t->BoardPosX), by = std::abs(b->BoardPosY - t->BoardPosY);
    if (ax + ay != bx + by) return ax + ay < bx + by;
    if (std::min(ax, ay) != std::min(bx, by)) return std::min(ax, ay) < std::min(bx, by);
    if (a->BoardPosY != b->BoardPosY) return a->BoardPosY > b->BoardPosY;
    return a->ID < b->ID;
  });
  std::vector<GameBaseObject*>& centres = m_Centres;
  centres.clear();
  centres.push_back(t);
  for (size_t i = 0; i + 1 < k && i < m_Scratch.size(); ++i) centres.push_back(m_Scratch[i]);
  // Sub-group of each member: centres first, then the rest in stored order until each count is reached.
  m_CentreOrder.clear();
  for (size_t i = 0; i < centres.size(); ++i) m_CentreOrder.emplace_back(static_cast<int32_t>(i), centres[i]);
  size_t cur = 0;
  int32_t filled = 1;
  for (GameBaseObject* m : group.members) {
    if (std::find(centres.begin(), centres.end(), m) != centres.end()) continue;
    while (cur + 1 < centres.size() && filled >= t->GenCounts()[cur]) {
      ++cur;
      filled = 1;
    }
    m_CentreOrder.emplace_back(static_cast<int32_t>(cur), m);
    ++filled;
  }
  const uint32_t serial = m_BuildSerial;
  m_LockedCells.clear();
  for (size_t i = 0; i < centres.size(); ++i)
    for (auto& [sub, m] : m_CentreOrder) {
      if (static_cast<size_t>(sub) != i) continue;
      int32_t mx = m->BoardPosX, my = m->BoardPosY;
      m->Match(*this, centres[i]);
      BoardBlock* bb = GetBlock(mx, my);
      if (!bb) {
        engine::Debug::LogError("Lock match board block " + std::to_string(mx) + " " + std::to_string(my) + " null");
        continue;
      }
      bb->Lock("MatchItem");
      m_LockedCells.push_back(CellKey(mx, my));
    }
  const BlockType org = t->ObjectType;
  for (size_t i = 0; i < centres.size(); ++i) {
    BlockType type = t->GenTypes()[i];
    switch (type) {
      case BlockType::Bomb: ++BombGenCount; break;
      case BlockType::Rocket: ++RocketGenCount; break;
      case BlockType::LightBall: ++LightballGenCount; break;
      case BlockType::Fly: ++FlyGenCount; break;
      default: break;
    }
    int32_t cx = centres[i]->BoardPosX, cy = centres[i]->BoardPosY, param = t->GenParam()[i];
    GenNewItemAfter(
        [this, serial, cx, cy, type, param, org] {
          if (m_BuildSerial != serial) return;
          if (GameBaseObject* special = GenItemAt(cx, cy, type, param, org)) special->PlayAni("Generate");
          // For the guides of a first special.
          Framework::CommonEvent made(ConstData::EventSpecialGenerated);
          Framework::EventDispatcher::Instance()->DispatchEventImmediately(made);
        },
        ConstData::ComposeFrame + 1);
  }
  // After the creations, one call per cell: small enough to stay off the heap.
  for (int32_t key : m_LockedCells)
    GenNewItemAfter(
        [this, serial, key] {
          if (m_BuildSerial == serial && key >= 0 && static_cast<size_t>(key) < m_XY2Block.size())
            if (BoardBlock* bb = m_XY2Block[static_cast<size_t>(key)]) bb->UnLock("MatchItem");
        },
        ConstData::ComposeFrame + 1);
  recycle(std::move(group));
  return true;
}

GameBaseObject* MatchGameMain::GenItemAt(int32_t x, int32_t y, BlockType gen_type, int32_t gen_param, BlockType org_type) {
  MatchDataInBlockJson data;
  data.data_content = static_cast<int32_t>(gen_type);
  switch (gen_type) {
    case BlockType::Bomb:
    case BlockType::LightBall:
    case BlockType::Fly:
      break;
    case BlockType::Rocket:
      data.data_param = gen_param;
      break;
    case BlockType::ColorBall:
      data.data_param = static_cast<int32_t>(org_type) - 200;
      break;
    default:
      engine::Debug::LogError("Unknown Item to Gen " + BlockTypeName(gen_type));
      throw std::logic_error("GenItemAt is not implemented for " + BlockTypeName(gen_type));
  }
  return m_Fac.GetGameObject(data.data_content, x, y, data, GameBaseObjectAppearState::Hold);
}

bool MatchGameMain::IsUnderDropableObject(int32_t x, int32_t y, bool restrict) const {
  for (const auto& p : m_GameObjs)
    if (p->IsAlive() && ConstData::IsDropEndTarget(p->ObjectType) && p->CurState != GameBaseObjectCurrentState::Disappearing &&
        p->BoardPosY > y && (!restrict || p->BoardPosX == x))
      return true;
  return false;
}

}  // namespace MatchGame
