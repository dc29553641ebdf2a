// Base of the tutorial windows: numbered hint pages ("Root/1", "Root/2", ...) behind a Next button, which
// may also drive the real game through the guide step's registered action.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/routines/Routine.h"
#include "progress/guide/GuideStepJson.h"
#include "ui/UIWindow.h"

class UICustomeGuideBase : public UIWindow {
 public:
  virtual void SetGuideStep(const GuideStepJson& step);
  void DoInGameHint(int32_t pages);
  void OnNextClicked();
  int32_t CurHint() const { return m_CurHint; }
  engine::Component* SimTarget() const { return m_SimObj.get(); }

 protected:
  void OnCloseWindow(bool destroy) override;
  void Update() override;

  std::optional<GuideStepJson> m_CurGuideTrigger;
  std::map<int32_t, std::string> m_SimClickParam;
  engine::Ref<engine::Component> m_SimObj;
  int32_t m_CurHint = 0;
  float time = 0.0f;
  float interval = 0.8f;

 private:
  static engine::Routine ShowNext(engine::Ref<UICustomeGuideBase> self);
  engine::GameObject* Page(int32_t page) const;
  void ResolveTarget(const GuideStepJson& step);
  void ParsePageArguments(const std::string& entries);
};
