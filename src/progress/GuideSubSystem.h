// The guide sub-system as far as the start-up and the guide windows need it: set-up and the end of a
// running guide step; the guides themselves come with level progress.
#pragma once
#include <vector>

#include "framework/core/SubSystem.h"
#include "progress/GuideStepJson.h"

enum class GuideTriggerType : int32_t { None = 0, LevelStart = 1, LevelWinBack = 2, HomeBeginPlay = 3, FixTrigger = 4 };

class GuideSubSystem : public Framework::GlobalSystem<GuideSubSystem> {
 public:
  void Init() { inited = true; }
  // Starts the first guide registered for the trigger whose argument matches; none is registered until the
  // guide table's steps are read, so none starts.
  bool TriggerGuide(GuideTriggerType type, const std::vector<int32_t>& args) {
    (void)type;
    (void)args;
    return false;
  }
  bool inited = false;
  // No guide step runs until the guide table's steps are read.
  bool IsRunning() const { return false; }
  // Ends that step of the running guide.
  void EndGuide(const GuideStepJson& step) { _endedSteps.push_back(step.id); }
  const std::vector<int32_t>& EndedSteps() const { return _endedSteps; }

 private:
  std::vector<int32_t> _endedSteps;
};
