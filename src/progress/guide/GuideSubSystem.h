// The guide sub-system: step-by-step tutorials of home and of the match-3 mode, read from the guide table.
// A trigger point starts the first pending step that matches; each step opens a hint window or shows the
// overlay over a window child or board pieces; a touch in the hole runs the step's allowed action and the
// chain goes on by `nextId`; a finished guide is recorded in the save and never starts again.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Routine.h"
#include "framework/core/EventDispatcher.h"
#include "framework/core/SubSystem.h"
#include "match3/BoardBlocks.h"
#include "progress/guide/GuideOverlay.h"
#include "progress/guide/GuideStepJson.h"

namespace QuenlowSDK::Storage {
class StorageGuide;
}
namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace Quenlow {

class GuideSubSystem : public Framework::GlobalSystem<GuideSubSystem>, public Framework::IUpdatable {
 public:
  static constexpr float MaxWaitTime = 300.0f;
  // Marks a board selector in `actionParam2`: "%board/<container>#<types>".
  static constexpr const char* SceneFindKey = "%board/";
  // Where scene-component receivers live.
  static constexpr const char* ReceiverSceneObject = "MatchGame";

  // The window layer installs the overlay it draws; `Init` creates it once per run.
  using OverlayFactory = std::function<std::unique_ptr<GuideOverlay>()>;
  static void SetOverlayFactory(OverlayFactory factory);

  ~GuideSubSystem() override;

  // Builds the pending trigger lists from the table and the save record and creates the overlay once.
  void Init();
  // Destroys the overlay.
  void Release();
  // True when a guide started; false while one runs, and when nothing pending matches.
  bool TriggerGuide(GuideTriggerType type, const std::vector<int32_t>& objs);
  // Ends the step on screen and goes on with its chain; null abandons it (nothing recorded).
  void EndGuide(const GuideStepJson* data);
  void EndGuide(const GuideStepJson& data) { EndGuide(&data); }
  void HideGuide();
  // Shows one step at once, without trigger bookkeeping, delay, blocker or input pause.
  void DebugStartGuide(int32_t guide_id);
  using SubSystem::Update;  // the no-argument one stays visible beside the frame update
  void Update(float deltaTime) override;
  // From the mask (true inside the hole, `pos` the touch on the guide's canvas) and from the touch catcher
  // (always true).
  void OnTouchMaskEvent(bool isInTarget, engine::Vector2 pos);
  // The guide-canvas point of the touch that ran the step's action; an action that picks what lies under the
  // touch reads it.
  engine::Vector2 TouchPoint() const { return m_TouchPoint; }

  bool IsRunning() const { return m_IsRunning; }
  // A step's overlay is on screen (not waiting for its display, not a hint window).
  bool IsStepShown() const { return m_OverlayShown; }
  // The back key while the overlay shows a step: the overlay takes it, so that nothing opens under its mask;
  // the step goes on (a hint window takes the key as a window).
  bool OnBackKey() const { return m_OverlayShown; }
  float TickTime() const { return m_TickTime; }
  const std::shared_ptr<GuideStepJson>& CurGuideTrigger() const { return m_CurGuideTrigger; }
  const std::shared_ptr<GuideStepJson>& CurGuide() const { return m_CurGuide; }
  // How many trigger steps of that type are still pending.
  size_t PendingCount(GuideTriggerType type) const;
  GuideOverlay* Overlay() const { return m_Overlay.get(); }

  using BoardPiece = MatchGame::BoardPiece;
  // The first adjacent pair (as [j, i]) that is not two Rockets or two Flies; empty when none.
  static std::vector<BoardPiece> FindAjustBlocks(const std::vector<BoardPiece>& effComps);
  static const BoardPiece* FindAnyOfBlock(const std::vector<BoardPiece>& blocks, const std::vector<std::string>& names);
  static constexpr float getCellSize() { return 58.0f; }
  static std::string GetGuideEffKey(BlockType bt);
  // Hole scale for short screens: (long/short)/1.7777778 when long/short is at most 1.7, else 1.
  static float getRatio(engine::Vector2 screen);

 private:
  bool IsGuideTriggered(const GuideStepJson& g, const std::vector<int32_t>& objs) const;
  void DoGuide(const std::shared_ptr<GuideStepJson>& data);
  void _DoGuide(const std::shared_ptr<GuideStepJson>& data);
  static constexpr float kReadyPoll = 0.1f;
  engine::Routine ShowWhenReady(uint64_t serial, std::shared_ptr<GuideStepJson> data);
  // Shown; Abandon: the caller abandons the step; Replaced: another guide took its place.
  enum class SetUp { Shown, Abandon, Replaced };
  SetUp SetUpOverlay(GuideStepJson& step);
  SetUp FindBoardTarget(GuideStepJson& step, engine::Vector3& P, engine::Vector2& S);
  void InvokeAction();
  void StartFunnel(const GuideStepJson& data);
  void EndFunnel(const GuideStepJson& data);
  void PauseBoardInput(bool pause);
  void ResumeBoardInputLater();
  void RemovePending(GuideTriggerType type, int32_t id);

  bool m_IsRunning = false;
  bool m_OverlayShown = false;
  float m_TickTime = MaxWaitTime;
  bool _inited = false;
  std::map<GuideTriggerType, std::vector<std::shared_ptr<GuideStepJson>>> m_GuideTriggers;
  QuenlowSDK::Storage::StorageGuide* m_Storage = nullptr;
  std::shared_ptr<GuideStepJson> m_CurGuideTrigger;
  std::shared_ptr<GuideStepJson> m_CurGuide;
  engine::Ref<engine::Component> m_ActionLoaderObj;
  bool m_ActionLoaderIsWindow = false;
  engine::Vector2 m_TouchPoint{0, 0};
  std::unique_ptr<GuideOverlay> m_Overlay;
  // Bumped by every start and end, so that a delayed start of an ended step does nothing.
  uint64_t m_Serial = 0;
  // The board's events the guides follow: a special made, the level won or lost.
  std::vector<std::pair<const char*, Framework::EventListener>> m_BoardListeners;
  // The board whose input this holds paused; compared only, never dereferenced.
  const void* m_PausedBoard = nullptr;
};

}  // namespace Quenlow

using Quenlow::GuideSubSystem;
