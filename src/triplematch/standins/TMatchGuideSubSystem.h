// Stand-in for the mode's tutorial system: no guide is ever shown and none is finished unless a test marks
// it; the targets registered are kept so they can be looked up, and every call is recorded.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Transform.h"
#include "framework/core/StandInCalls.h"
#include "framework/core/SubSystem.h"

enum class GuideTargetType : int32_t {
  MatchItemTripleOfOne = 7,
  MatchItemTripleOfTwo = 8,
  MatchItemTripleOfThree = 9,
  MatchItemGlodenHatter = 13,
  MatchItemWeeklyChallenge = 15,
};
enum class GuideTrigger : int32_t { MatchGameStart = 4 };

class TMatchGuideSubSystem : public Framework::GlobalSystem<TMatchGuideSubSystem>, public Framework::IInitable {
 public:
  void Init() override { Framework::StandInCalls::Note("TMatchGuideSubSystem.Init"); }
  void Release() override { Framework::StandInCalls::Note("TMatchGuideSubSystem.Release"); }
  bool IsFinished(const std::string& guideId, bool checkSave) const {
    (void)checkSave;
    return finished.count(guideId) > 0;
  }
  void RegisterTarget(GuideTargetType type, engine::Transform* target, const std::string& param) {
    Framework::StandInCalls::Note("TMatchGuideSubSystem.RegisterTarget " + std::to_string(static_cast<int>(type)) +
                                  " " + param);
    targets[{type, param}] = target;
  }
  engine::Transform* GetTarget(GuideTargetType type, const std::string& param) const {
    auto it = targets.find({type, param});
    return it == targets.end() ? nullptr : it->second;
  }
  void FinishCurrent(GuideTargetType type) {
    Framework::StandInCalls::Note("TMatchGuideSubSystem.FinishCurrent " + std::to_string(static_cast<int>(type)));
  }
  void Trigger(GuideTrigger position, const std::string& param) {
    Framework::StandInCalls::Note("TMatchGuideSubSystem.Trigger " + std::to_string(static_cast<int>(position)) + " " +
                                  param);
  }
  bool IsShowingGuide() const { return !showingGuide.empty(); }
  const std::string& GetCurGuideId() const { return showingGuide; }
  void ClearCacheFinishedGuide() { Framework::StandInCalls::Note("TMatchGuideSubSystem.ClearCacheFinishedGuide"); }

  std::set<std::string> finished;  // guides taken as finished
  std::string showingGuide;        // the guide on screen; empty: none
  std::map<std::pair<GuideTargetType, std::string>, engine::Transform*> targets;
};
