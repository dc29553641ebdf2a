// The mode's tutorial guides: picks a guide for a trigger, waits for its target, opens the guide window and
// records finished guides in memory and, when the row says so, in the save data. In a level the wait, the
// opening and the countdown's pause while a step shows run on the level's logic frames, so that a step shows
// and is answered at the same logic frames at any frame rate.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/tables/TMGuideConfigManager.h"
#include "engine/core/Transform.h"
#include "engine/routines/Routine.h"
#include "framework/core/SubSystem.h"

enum class GuideTargetType : int32_t {
  None = 0,
  MatchItemTripleOfOne = 7,
  MatchItemTripleOfTwo = 8,
  MatchItemTripleOfThree = 9,
  MatchTaskList = 10,
  LevelPrepareBoost = 11,
  MatchBoost = 12,
  MatchItemGlodenHatter = 13,
  LobbyLevelButton = 14,
  MatchItemWeeklyChallenge = 15,
  MatchCenter = 16,
  GoldenPassGateView = 27,
  GoldenPassFreeIcon = 28,
  GoldenPassProgress = 29,
  GoldenPassPayReward = 30,
};

enum class GuideTrigger : int32_t {
  GuideEnd = 2,
  MatchGameStart = 4,
  LevelPrepareOpen = 5,
  AfterAddResources = 6,
  GoldenPass = 15,
  HVBattlePass = 16,
};

class TMatchGuideSubSystem : public Framework::GlobalSystem<TMatchGuideSubSystem>, public Framework::IInitable {
 public:
  using Guide = Quenlow::Config::TMGuide::Guide;
  static inline const std::string TARGET_DEFAULT_KEY = "Empty";
  static inline const std::string kSpecialFlagKey = "TMatchGuide";
  static inline const std::string kRoutineGroup = "TMatch_Guide";

  // The guide window, served by the window layer; unserved, no window opens and none counts as open.
  struct Window {
    std::function<void(const Guide&)> open;
    std::function<void()> close;
    std::function<bool()> isOpen;
  };
  static Window& Served();

  TMatchGuideSubSystem();
  void Init() override {}
  void Release() override;

  bool Trigger(GuideTrigger position, const std::string& param);
  bool Trigger(const Guide* config);
  bool CanTriggerGuide(GuideTrigger position, const std::string& param);
  std::vector<const Guide*> FindMatchConfigList(GuideTrigger position, const std::string& param);
  const Guide* FindMatchConfig(GuideTrigger position, const std::string& param);
  bool IsConditionMatch(const std::string& triggerCondition) const;
  bool IsPreGuideConditionMatch(const std::string& preGuidId) const;

  void RegisterTarget(GuideTargetType targetType, engine::Transform* targetTransform, const std::string& targetParam);
  engine::Transform* GetTarget(GuideTargetType targetType, const std::string& param) const;
  bool IsCheckGuide(engine::Transform* target) const;
  bool NeedToWaitForGuide(engine::Transform*) const { return true; }

  void FinishCurrent(GuideTargetType sourceTarget);
  bool IsFinished(const std::string& guideId, bool checkSave) const;
  bool IsShowingGuide() const;
  std::string GetCurGuideId() const { return _currentConfig ? _currentConfig->GuideId : std::string(); }
  const Guide* CurrentConfig() const { return _currentConfig.get(); }
  void ClearCacheFinishedGuide() { _cacheGuideFinished.clear(); }
  void SaveGuideData(const std::vector<std::string>& addGuides);
  bool IsCanSendBI() const;
  void SendBI();

  // Named trigger conditions; none are registered by the game.
  std::unordered_map<std::string, std::function<bool()>>& ConditionHandlers() { return _conditionHandlerDic; }
  // The row of guides to choose from; by default the design table's list.
  std::function<const std::vector<Guide>&()> guideList;

 private:
  engine::Routine ShowGuide();
  // The level's logic frame: opens the step once its target is there, else looks again at the next one.
  void ShowInLevel(uint64_t serial);
  bool TargetReady() const;
  void OpenWindow();
  void PauseLevelClock(bool pause);
  void SetFinished(const Guide& config);

  std::unordered_map<std::string, std::string> _cacheGuideFinished;
  std::map<GuideTargetType, std::unordered_map<std::string, engine::Ref<engine::Transform>>> _targetCacheDic;
  std::unordered_map<std::string, std::function<bool()>> _conditionHandlerDic;
  std::shared_ptr<Guide> _currentConfig;
  engine::Coroutine showing_;
  uint64_t openedWindows_ = 0;
  uint64_t serial_ = 0;  // the current step's, so a wait for a step that was replaced stops
  bool clockPaused_ = false;
};
