// The guide sub-system: step-by-step tutorials of home and of the match-3 mode.
#include "progress/guide/GuideSubSystem.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include "analytics/QLBI.h"
#include "engine/core/GameObject.h"
#include "engine/core/Installed.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/routines/Wait.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/EventDispatcher.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTween.h"
#include "match3/ConstData.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchGameMain.h"
#include "progress/guide/GuideActionRegistry.h"
#include "progress/guide/GuideDataConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageMain.h"

namespace Quenlow {
namespace {

using QuenlowSDK::Storage::StorageMain;
using QuenlowSDK::Storage::StorageManager;

// The window layer installs its overlay at start-up; a test's own is undone by the reset.
engine::Installed<GuideSubSystem::OverlayFactory>& InstalledFactory() {
  static engine::Installed<GuideSubSystem::OverlayFactory> factory;
  return factory;
}
const GuideSubSystem::OverlayFactory& Factory() { return InstalledFactory().Get(); }

// Empty pieces are kept: "a||b" gives "a", "" and "b", and an empty string gives one empty piece.
std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    const size_t end = s.find(sep, start);
    parts.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// The default float text: whole-number board positions read as integers.
std::string FloatText(float v) {
  // The 1e9 bound keeps the cast in range. 3.0 reads "3", while 2.5 reads "2.500000".
  if (v == std::floor(v) && std::fabs(v) < 1e9f) return std::to_string(static_cast<int64_t>(v));
  return std::to_string(v);
}

int32_t ReadWholeNumber(const std::string& text) {
  size_t used = 0;
  const int32_t v = std::stoi(text, &used);
  // std::stoi stops at the first character it can't use, so "12a" would pass as 12; comparing the
  // consumed length rejects it. Text with no number, or one out of range, already throws inside
  // stoi.
  if (used != text.size()) throw std::invalid_argument("not a whole number: \"" + text + "\"");
  return v;
}

// No guide starts or shows once the level on the board is decided.
bool LevelDecided() { return MatchGame::LevelOutcome::Instance()->IsDecided(); }

}  // namespace

// A factory set after Init has run is first used by the Init that follows a Release; an overlay
// already made stays.
void GuideSubSystem::SetOverlayFactory(OverlayFactory factory) { InstalledFactory().Set(std::move(factory)); }

GuideSubSystem::~GuideSubSystem() = default;

// Rebuilds the pending triggers from the table, minus the ids stored as finished. It may run
// again: the overlay is made only while _inited is false, and the board listeners of the earlier
// call are removed before new ones are added, so an event is not handled twice.
void GuideSubSystem::Init() {
  m_GuideTriggers.clear();
  m_Storage = &StorageManager::Instance()->GetStorage<StorageMain>()->Guide();
  const auto& finished = m_Storage->FinishedGuideStep();
  int32_t count = 0;
  for (const auto& step : GuideDataConfigManager::Instance()->AllGuideSteps()) {
    // A step with trigger 0 is never pending, but can still run as the nextId of another step.
    if (step->TriggerType() == GuideTriggerType::None) continue;
    if (std::find(finished.begin(), finished.end(), step->id) != finished.end()) continue;
    m_GuideTriggers[step->TriggerType()].push_back(step);
    ++count;
  }
  CommonUtils::Log("Has " + std::to_string(count) + " guide trigger to work", ColorOfLog::magenta);
  if (!_inited && Factory()) m_Overlay = Factory()();
  _inited = true;
  auto* bus = Framework::EventDispatcher::Instance();
  for (auto& [type, listener] : m_BoardListeners) bus->RemoveEventListener(type, listener);
  m_BoardListeners.clear();
  // The board's first special starts its guide: the single one, else the combining one.
  m_BoardListeners.emplace_back(MatchGame::ConstData::EventSpecialGenerated, [](Framework::BaseEvent&) {
    auto* guides = GuideSubSystem::Instance();
    if (!guides->TriggerGuide(GuideTriggerType::FixTrigger, {102010}))
      guides->TriggerGuide(GuideTriggerType::FixTrigger, {103010});
  });
  // The result's windows come over the board: a step of the level gives way, to start again another time.
  for (const char* decided : {MatchGame::ConstData::EventGameWin, MatchGame::ConstData::EventGameLose})
    m_BoardListeners.emplace_back(decided, [](Framework::BaseEvent&) {
      auto* guides = GuideSubSystem::Instance();
      if (guides->IsRunning()) guides->EndGuide(nullptr);
    });
  for (auto& [type, listener] : m_BoardListeners) bus->AddEventListener(type, listener);
  HideGuide();
}

void GuideSubSystem::Release() {
  if (m_Overlay) m_Overlay->Release();
  m_Overlay.reset();
  _inited = false;
}

size_t GuideSubSystem::PendingCount(GuideTriggerType type) const {
  auto it = m_GuideTriggers.find(type);
  return it == m_GuideTriggers.end() ? 0 : it->second.size();
}

// Starts the first pending step of the type, in table order, that matches, and keeps it in
// m_CurGuideTrigger as the head of its chain; EndGuide later stores that head as finished. One
// guide runs at a time: a trigger during a run is refused, not queued.
bool GuideSubSystem::TriggerGuide(GuideTriggerType type, const std::vector<int32_t>& objs) {
  auto it = m_GuideTriggers.find(type);
  if (it == m_GuideTriggers.end() || m_IsRunning || LevelDecided()) return false;
  for (const auto& step : it->second) {
    if (!IsGuideTriggered(*step, objs)) continue;
    m_CurGuideTrigger = step;
    DoGuide(step);
    return true;
  }
  return false;
}

// Only the first argument counts. Level and home triggers compare it with triggerParam read as a
// whole number, so "12" matches {12}; FixTrigger compares it with the step's id. An empty list or
// an unreadable parameter throws, and the catch turns that into a warning and false, so one bad
// row does not stop TriggerGuide's search.
bool GuideSubSystem::IsGuideTriggered(const GuideStepJson& g, const std::vector<int32_t>& objs) const {
  try {
    if (objs.empty()) throw std::invalid_argument("the trigger gave no argument");
    switch (g.TriggerType()) {
      case GuideTriggerType::LevelStart:
      case GuideTriggerType::LevelWinBack:
      case GuideTriggerType::HomeBeginPlay: return ReadWholeNumber(g.triggerParam) == objs.front();
      case GuideTriggerType::FixTrigger: return g.id == objs.front();
      default:
        CommonUtils::LogWarning("Unknown guide trigger " + std::to_string(g.id) + " " + std::to_string(g.trigger));
        return false;
    }
  } catch (const std::exception& e) {
    CommonUtils::LogWarning("Guide " + std::to_string(g.id) + " got check trigger error " + e.what());
    return false;
  }
}

// Repeated calls with the same value do nothing. When another board has replaced the paused one,
// held is false: a pause then takes hold of the new board, and a resume leaves it alone because it
// was not paused from here.
void GuideSubSystem::PauseBoardInput(bool pause) {
  // The board exists only in the match-3 scene; one hold at most, on the board of the moment.
  auto* board = MatchGame::MatchGameMain::Instance();
  const bool held = board && board == m_PausedBoard;
  if (pause == held) return;
  if (board) board->PauseInput(pause, "GuideSubSystem");
  m_PausedBoard = pause ? board : nullptr;
}

void GuideSubSystem::ResumeBoardInputLater() {
  // The touch that ended the step is still down; the board must not take it when it lifts.
  Framework::CoroutineManager::Instance()->StartCoroutine(CommonUtils::DelayWorkFrame(3, [this] {
    // A next step started within the delay has set m_IsRunning again, so the board stays held
    // between the steps of a chain.
    if (!m_IsRunning) PauseBoardInput(false);
  }));
}

// Queues a step rather than showing it: touches are blocked and the board is held at once, and the
// step appears through ShowWhenReady after delayStartTime. m_IsRunning is already set during the
// delay, so other triggers are refused meanwhile.
void GuideSubSystem::DoGuide(const std::shared_ptr<GuideStepJson>& data) {
  if (m_Overlay) m_Overlay->ShowTouchBlocker();
  m_IsRunning = true;
  PauseBoardInput(true);
  // DoGuide and EndGuide both raise m_Serial; a delayed job that finds a number other than its own
  // belongs to a step since ended or replaced, and must not show it.
  const uint64_t serial = ++m_Serial;
  auto job = [this, serial, data] {
    if (m_Overlay) m_Overlay->HideTouchBlocker();  // every blocker shown is hidden once
    if (serial != m_Serial) return;                  // ended or replaced meanwhile
    Framework::CoroutineManager::Instance()->StartCoroutine(ShowWhenReady(serial, data));
  };
  Framework::CoroutineManager::Instance()->StartCoroutine(CommonUtils::DelayWork(data->delayStartTime, job));
}

// Polls until the overlay is ready, the level is decided or MaxWaitTime has been waited; after the
// time limit the step is shown anyway. The row is taken by value because the coroutine outlives
// its caller's variables, and the serial is checked again after each wait because the guide may
// have ended meanwhile.
engine::Routine GuideSubSystem::ShowWhenReady(uint64_t serial, std::shared_ptr<GuideStepJson> data) {
  // A step whose screen is still busy (a story, a flight, its window or target not shown yet) waits for it,
  // as long as a step waits for a touch at most.
  for (float waited = 0; m_Overlay && !m_Overlay->ReadyFor(*data) && !LevelDecided() && waited < MaxWaitTime;
       waited += kReadyPoll) {
    co_await engine::WaitForSeconds{kReadyPoll};
    if (serial != m_Serial) co_return;
  }
  if (serial != m_Serial) co_return;
  // The level was decided meanwhile: its result's windows hold the screen, and the step has nothing to point at.
  if (LevelDecided()) {
    EndGuide(nullptr);
    co_return;
  }
  try {
    _DoGuide(data);
  } catch (const std::exception& e) {
    // Without this catch a throw during the set-up would leave m_IsRunning set and the board held.
    CommonUtils::LogError(e.what());
    EndGuide(nullptr);
  }
}

// Shows the step now, with no delay or readiness check. A step with a customGuideWindow goes to
// that hint window and leaves m_TickTime alone; after HideGuide that stands at MaxWaitTime, so
// Update does not time such a step out.
void GuideSubSystem::_DoGuide(const std::shared_ptr<GuideStepJson>& data) {
  m_CurGuide = data;
  CommonUtils::Log("Do Guide " + std::to_string(data->id), ColorOfLog::lightblue);
  StartFunnel(*data);
  if (!data->customGuideWindow.empty()) {
    if (!m_Overlay || !m_Overlay->OpenHintWindow(data->customGuideWindow, *data)) {
      CommonUtils::LogError("Can't open guide window Story/" + data->customGuideWindow);
      EndGuide(nullptr);
    }
    return;
  }
  const SetUp shown = SetUpOverlay(*data);
  // Replaced needs nothing here: FindBoardTarget has already ended this step and may have started
  // another, which a second EndGuide would cancel.
  if (shown == SetUp::Abandon) EndGuide(nullptr);
  if (shown == SetUp::Shown) m_OverlayShown = true;
}

// Finds the receiver and the point P to show, then sets up mask, arrow and panel. P comes from the
// child actionParam2 of a window, or from FindBoardTarget when actionParam2 starts with
// SceneFindKey; only the latter can set S, the target's size. Without actionParam1 both stay zero.
GuideSubSystem::SetUp GuideSubSystem::SetUpOverlay(GuideStepJson& step) {
  engine::Vector3 P(0, 0, 0);
  engine::Vector2 S(0, 0);
  m_ActionLoaderObj = engine::Ref<engine::Component>();
  m_ActionLoaderIsWindow = false;
  if (!step.actionParam1.empty()) {
    // "UIRoomDecor", for example, is looked up as the window class "UIRoomDecorController". When
    // no such class exists the scene object is tried, where only "MatchGameMain" leads to a
    // receiver.
    const std::string windowClass = step.actionParam1 + "Controller";
    engine::Component* receiver = nullptr;
    if (m_Overlay && m_Overlay->WindowClassExists(windowClass)) {
      receiver = m_Overlay->OpenedWindow(windowClass);
      if (!receiver) {
        CommonUtils::LogWarning("Can't find windows controller " + windowClass);
        return SetUp::Abandon;
      }
      m_ActionLoaderIsWindow = true;
    } else if (auto game = engine::GameObject::Find(ReceiverSceneObject)) {
      if (step.actionParam1 == "MatchGameMain") receiver = game->GetComponent<MatchGame::MatchGameMain>().get();
    }
    // An operation outside the fixed list is never looked up.
    if (!step.actionParam3.empty() &&
        !GuideActionRegistry::IsAllowed(m_ActionLoaderIsWindow ? GuideActionRegistry::AnyWindow : step.actionParam1,
                                        step.actionParam3) &&
        !GuideActionRegistry::IsAllowed(step.actionParam1, step.actionParam3)) {
      CommonUtils::LogError("Guide " + std::to_string(step.id) + " names an action that is not allowed: " +
                            step.actionParam1 + "." + step.actionParam3);
      return SetUp::Abandon;
    }
    // The receiver can be null here: a board step is still shown, and InvokeAction then does
    // nothing.
    m_ActionLoaderObj = engine::Ref<engine::Component>(receiver);

    if (step.actionParam2.rfind(SceneFindKey, 0) != 0) {
      engine::Transform* child = m_ActionLoaderIsWindow && receiver ? receiver->transform()->Find(step.actionParam2) : nullptr;
      if (!child) {
        CommonUtils::LogError("Can't find target " + step.actionParam2 + " on window " + step.actionParam1 +
                              ", error: " + (m_ActionLoaderIsWindow ? "no such child" : "the receiver is not a window"));
        return SetUp::Abandon;
      }
      P = child->position();
    } else {
      if (const SetUp found = FindBoardTarget(step, P, S); found != SetUp::Shown) return found;
      if (!step.objectCamera.empty()) {
        try {
          if (!m_Overlay) throw std::runtime_error("no overlay");
          P = m_Overlay->ToUiWorld(step.objectCamera, P);
          if (step.dialogPos.size() < 2) step.dialogPos.resize(2, 0);
          const int32_t y = static_cast<int32_t>(P.y);
          // Moves the panel 220 from the target towards y 0, and past it for near targets: 300
          // gives 80, -300 gives -80, 100 gives -120.
          step.dialogPos[1] = P.y > 0 ? y - 220 : y + 220;
        } catch (const std::exception& e) {
          CommonUtils::LogError("Error In Get Camera " + step.objectCamera + " " + e.what());
        }
      }
    }
  }
  // Nothing is drawn without an overlay, but the zeroed clock lets Update end the step after
  // MaxWaitTime, so the board is not held for good.
  if (!m_Overlay) {
    m_TickTime = 0.0f;
    return SetUp::Shown;
  }
  const float ratio = getRatio(m_Overlay->ScreenSize());
  if (step.hasMask) {
    if (step.useRectMask == 1) {
      // A size found on the board wins; rectMaskLen serves only while S is still zero.
      if (S.x * S.x + S.y * S.y < 1e-10f)
        S = engine::Vector2(static_cast<float>(GuideStepJson::At(step.rectMaskLen, 0)),
                            static_cast<float>(GuideStepJson::At(step.rectMaskLen, 1)));
      m_Overlay->MaskRect(P, engine::Vector2(S.x * ratio, S.y * ratio),
                          engine::Vector2(static_cast<float>(GuideStepJson::At(step.rectMaskGradient, 0)),
                                          static_cast<float>(GuideStepJson::At(step.rectMaskGradient, 1))));
    } else {
      CommonUtils::Log("Guide InitMask target pos " + FloatText(P.x) + " " + FloatText(P.y), ColorOfLog::black);
      m_Overlay->MaskRound(P, step.holeRadius * ratio, static_cast<float>(step.holeGradient));
    }
  } else {
    m_Overlay->ShowTouchAnywhere();
    m_Overlay->HideMask();
  }
  if (step.hasArrow) {
    m_Overlay->PointTo(P, engine::Vector2(static_cast<float>(step.offsetX), static_cast<float>(step.offsetY)),
                       step.flip == 0, static_cast<float>(step.rotation));
    if (step.ActionType() == GuideActionType::Drag)
      m_Overlay->Drag(engine::Vector2(static_cast<float>(GuideStepJson::At(step.dragOffset, 0)),
                                      static_cast<float>(GuideStepJson::At(step.dragOffset, 1))));
  } else {
    m_Overlay->HideArrow();
  }
  m_TickTime = 0.0f;
  if (step.dialogKey.empty())
    m_Overlay->HideNpc();
  else
    m_Overlay->NpcSay(step.dialogKey,
                      engine::Vector2(static_cast<float>(GuideStepJson::At(step.dialogPos, 0)),
                                      static_cast<float>(GuideStepJson::At(step.dialogPos, 1))),
                      step.showNext, step.npcType);
  return SetUp::Shown;
}

// Reads the text after SceneFindKey as container#types, where "A|B" asks for a piece of either
// type and "A&B" for two neighbours among those types. With neither sign, P and S stay as they
// came and the result is Shown. The positions found go into actionParam4, the text InvokeAction
// passes on.
GuideSubSystem::SetUp GuideSubSystem::FindBoardTarget(GuideStepJson& step, engine::Vector3& P, engine::Vector2& S) {
  const std::string rest = step.actionParam2.substr(std::string(SceneFindKey).size());
  const size_t hash = rest.find('#');
  const std::string container = rest.substr(0, hash);
  const std::string types = hash == std::string::npos ? std::string() : rest.substr(hash + 1);
  const std::vector<BoardPiece> candidates = MatchGame::PiecesUnder(container);
  const float cell = getCellSize();
  if (types.find('|') != std::string::npos) {
    std::vector<BoardPiece> found;
    const BoardPiece* target = nullptr;
    for (const std::string& name : Split(types, '|'))
      for (const BoardPiece& c : candidates)
        if (MatchGame::BlockTypeName(c.type) == name) {
          found.push_back(c);
          // Each match replaces the one before, so with "A|B" the last B piece is taken, and an A
          // piece only when there is no B. The pointer leads into candidates, which must outlive
          // its use below.
          target = &c;
        }
    if (FindAjustBlocks(found).size() == 2) {
      // Two specials side by side: the combining guide instead, when it is still pending.
      EndGuide(nullptr);
      // EndGuide has to come first, since TriggerGuide refuses while m_IsRunning is set. Ended
      // with null, the single guide stays pending.
      TriggerGuide(GuideTriggerType::FixTrigger, {103010});
      return SetUp::Replaced;
    }
    if (!target) return SetUp::Abandon;
    P = target->pos;
    S = engine::Vector2(cell, cell);
    step.actionParam4 = FloatText(P.x) + "_" + FloatText(P.y);
    step.dialogKey = GetGuideEffKey(target->type);
  } else if (types.find('&') != std::string::npos) {
    std::vector<BoardPiece> found;
    for (const std::string& name : Split(types, '&'))
      for (const BoardPiece& c : candidates)
        if (MatchGame::BlockTypeName(c.type) == name) found.push_back(c);
    if (found.size() < 2) return SetUp::Abandon;
    const std::vector<BoardPiece> pair = FindAjustBlocks(found);
    if (pair.size() != 2) return SetUp::Abandon;
    // The pair's first piece is the one met first in the found list.
    const BoardPiece& A = pair[1];
    const BoardPiece& B = pair[0];
    // With A at (3, 4) and B at (4, 4) the text is "3_4_4_4", P lies midway at x 3.5, and S is two
    // cells wide and one high; a pair in one column gets one wide and two high.
    step.actionParam4 = FloatText(A.pos.x) + "_" + FloatText(A.pos.y) + "_" + FloatText(B.pos.x) + "_" + FloatText(B.pos.y);
    step.dialogKey = "&key.UI_guide_20243115";
    P = (A.pos + B.pos) * 0.5f;
    S = A.pos.x != B.pos.x ? engine::Vector2(cell * 2, cell) : engine::Vector2(cell, cell * 2);
  }
  return SetUp::Shown;
}

// Returns the first two pieces that differ by exactly 1 on one axis and by 0 on the other, or an
// empty list. The outer loop's piece comes second in the result, hence the swapped reading in
// FindBoardTarget. A piece compared with itself differs by 0 and drops out without a check of its
// own.
std::vector<GuideSubSystem::BoardPiece> GuideSubSystem::FindAjustBlocks(const std::vector<BoardPiece>& effComps) {
  for (size_t i = 0; i < effComps.size(); ++i)
    for (size_t j = 0; j < effComps.size(); ++j) {
      const engine::Vector3 a = effComps[i].pos, b = effComps[j].pos;
      const bool adjacent = (std::fabs(a.x - b.x) == 1.0f && a.y == b.y) || (std::fabs(a.y - b.y) == 1.0f && a.x == b.x);
      if (!adjacent) continue;
      const BlockType t = effComps[i].type;
      // Two Rockets or two Flys side by side are passed over and the search goes on; a Rocket
      // beside a Fly, or two Bombs, count.
      if (t == effComps[j].type && (t == BlockType::Rocket || t == BlockType::Fly)) continue;
      return {effComps[j], effComps[i]};
    }
  return {};
}

// The order of names decides, not that of the blocks. The result points into blocks and is valid
// only as long as that list.
const GuideSubSystem::BoardPiece* GuideSubSystem::FindAnyOfBlock(const std::vector<BoardPiece>& blocks,
                                                                 const std::vector<std::string>& names) {
  for (const std::string& name : names)
    for (const BoardPiece& b : blocks)
      if (MatchGame::BlockTypeName(b.type) == name) return &b;
  return nullptr;
}

std::string GuideSubSystem::GetGuideEffKey(BlockType bt) {
  switch (bt) {
    case BlockType::Bomb: return "&key.UI_guide_20243113";
    case BlockType::Rocket: return "&key.UI_guide_20243112";
    case BlockType::LightBall: return "&key.UI_guide_20243114";
    case BlockType::Fly: return "&key.UI_guide_20243111";
    default: return {};
  }
}

// Shrinks mask sizes on squarer screens, in either orientation: 2048 by 1536 gives r 1.333 and the
// factor 0.75, while 1920 by 1080 lies above the 1.7 limit and gives 1. A short side of zero also
// gives 1, which avoids the division.
float GuideSubSystem::getRatio(engine::Vector2 screen) {
  const float longSide = std::max(screen.x, screen.y), shortSide = std::min(screen.x, screen.y);
  if (!(shortSide > 0.0f)) return 1.0f;
  const float r = longSide / shortSide;
  return r <= 1.7f ? r / 1.7777778f : 1.0f;
}

// A touch on the target runs the action and finishes the step; a touch elsewhere finishes it only
// if it has no action. InvokeAction must precede EndGuide, which clears both m_CurGuide and the
// receiver.
void GuideSubSystem::OnTouchMaskEvent(bool isInTarget, engine::Vector2 pos) {
  if (!m_CurGuide) return;
  if (isInTarget) {
    m_TouchPoint = pos;
    InvokeAction();
    EndGuide(m_CurGuide.get());
  } else if (m_CurGuide->actionParam3.empty()) {
    EndGuide(m_CurGuide.get());
  }
}

// Runs the bound code on the receiver that SetUpOverlay kept. A missing receiver, an unbound pair
// or a std::exception from the action goes no further than here, so the touch still finishes the
// step.
void GuideSubSystem::InvokeAction() {
  if (!m_CurGuide || m_CurGuide->actionParam3.empty() || !m_ActionLoaderObj) return;
  const GuideActionRegistry::Action* action =
      GuideActionRegistry::Find(m_CurGuide->actionParam1, m_CurGuide->actionParam3, m_ActionLoaderIsWindow);
  if (!action) {
    CommonUtils::LogError("Guide action " + m_CurGuide->actionParam1 + "." + m_CurGuide->actionParam3 + " is not bound");
    return;
  }
  try {
    (*action)(*m_ActionLoaderObj, m_CurGuide->actionParam4);
  } catch (const std::exception& e) {
    CommonUtils::LogError("Guide action " + m_CurGuide->actionParam3 + " failed: " + e.what());
  }
}

void GuideSubSystem::RemovePending(GuideTriggerType type, int32_t id) {
  auto it = m_GuideTriggers.find(type);
  if (it == m_GuideTriggers.end()) return;
  auto& list = it->second;
  list.erase(std::remove_if(list.begin(), list.end(), [id](const auto& s) { return s->id == id; }), list.end());
}

// Null means broken off: the step disappears and its trigger stays pending. A row means done: the
// chain goes on with nextId or, at its end, the head in m_CurGuideTrigger and its
// addtionalFinishTrigger ids are stored as finished. A chain broken off midway therefore starts
// again from its head.
void GuideSubSystem::EndGuide(const GuideStepJson* data) {
  ++m_Serial;
  m_IsRunning = false;
  ResumeBoardInputLater();
  HideGuide();
  m_CurGuide.reset();
  if (!data) return;
  // The caller's row may be the one this clears; work on a copy.
  const GuideStepJson step = *data;
  EndFunnel(step);
  // A nextId that names no row falls through and ends the chain, as 0 does.
  if (step.nextId > 0)
    if (auto next = GuideDataConfigManager::Instance()->GetGuideStep(step.nextId)) {
      DoGuide(next);
      return;
    }
  if (!m_CurGuideTrigger) return;
  auto& finished = m_Storage ? m_Storage->FinishedGuideStep()
                             : StorageManager::Instance()->GetStorage<StorageMain>()->Guide().FinishedGuideStep();
  // Removal from the pending list stops the trigger now; the stored id keeps it out at the next
  // Init.
  RemovePending(m_CurGuideTrigger->TriggerType(), m_CurGuideTrigger->id);
  finished.Add(m_CurGuideTrigger->id);
  for (int32_t id : m_CurGuideTrigger->addtionalFinishTrigger) {
    // The row is needed only for its trigger type, by which the pending lists are keyed; an id
    // without a row is stored all the same.
    if (auto extra = GuideDataConfigManager::Instance()->GetGuideStep(id)) RemovePending(extra->TriggerType(), id);
    finished.Add(id);
  }
  m_CurGuideTrigger.reset();
}

void GuideSubSystem::HideGuide() {
  if (m_Overlay) m_Overlay->HideAll();
  m_ActionLoaderObj = engine::Ref<engine::Component>();
  m_IsRunning = false;
  m_OverlayShown = false;
  // At MaxWaitTime Update returns early, so the clock stands until SetUpOverlay puts it back to 0.
  m_TickTime = MaxWaitTime;
}

// Goes past DoGuide: no delay, no board hold, and m_IsRunning is not set. An exception from the
// set-up reaches the caller.
void GuideSubSystem::DebugStartGuide(int32_t guide_id) {
  if (auto step = GuideDataConfigManager::Instance()->GetGuideStep(guide_id)) _DoGuide(step);
}

// Ends a shown step that has waited MaxWaitTime. The row is passed on, so a timeout counts as
// done: the chain continues or its trigger is stored as finished.
void GuideSubSystem::Update(float deltaTime) {
  (void)deltaTime;
  if (!m_IsRunning || m_TickTime >= MaxWaitTime) return;
  m_TickTime += engine::Time::deltaTime();
  if (m_TickTime >= MaxWaitTime) {
    CommonUtils::Log("EndGuide By MaxWaitTime", ColorOfLog::magenta);
    EndGuide(m_CurGuide.get());
  }
}

void GuideSubSystem::StartFunnel(const GuideStepJson& data) {
  switch (data.id) {
    case 101010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide101010Show); break;
    case 102010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide102010Show); break;
    case 103010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide103010Show); break;
    case 104010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide104010Show); break;
    case 105010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide105010Show); break;
    case 201010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide201010Show); break;
    case 201011: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide201011Show); break;
    case 201012: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide201012Show); break;
    default: break;
  }
}

// Called only when EndGuide gets a row, so a step broken off reports no success. The ids are
// listed apart from those in StartFunnel; one to be reported at both ends needs a case in each.
void GuideSubSystem::EndFunnel(const GuideStepJson& data) {
  switch (data.id) {
    case 101010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide101010Success); break;
    case 102010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide102010Success); break;
    case 103010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide103010Success); break;
    case 104010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide104010Success); break;
    case 105010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide105010Success); break;
    case 201010: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide201010Success); break;
    case 201011: QLBI::SendFunnelGameEvent(GameEventType::GameEventFunnelGuide201011Success); break;
    default: break;
  }
}

}  // namespace Quenlow
