// The win streak's icon among the triple-match lobby's entrances: a ring filled by the platforms reached, the
// challenge's or the turn's count-down, a red point once a start is possible, and a tap into the main window
// (running or won) or the wait window.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "framework/core/EventDispatcher.h"
#include "ui/entrance/UIEntranceBase.h"

namespace Activity::TMWinStreak {

class UIEntrance : public UIEntranceBase {
 public:
  static constexpr const char* AssetPath = "Prefabs/UI/TMatch/Entrance/Entrance_TMatchWinStreak";
  // The registered factory: the entrance's view under `parent`, or none without its asset.
  static engine::Transform* Create(engine::Transform* parent);

  UIEntrance() {
    _delay = 1.0f;
    _useCountDown = true;
  }
  void UpdateProgress();
  void RefreshRedPoint();
  void UpdateTime() override;
  float Fill() const;
  std::string CountText() const;
  bool RedPointShown() const;

 protected:
  std::string ActivityId() const override;
  bool IsActivityResReady() override;
  bool IsActivityOpened(bool isDependRes) override;
  bool IsActivityInReward(bool isDependRes) override;
  float GetProgress() override;
  void OnClick() override;
  void OnActivityUpdate(Framework::BaseEvent& obj) override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnRefresh();
  engine::Ref<engine::Image> fill;
  engine::Ref<engine::GameObject> redPointTrans;
  Framework::EventListener refreshListener;
  bool listening = false;
  bool started = false;
};

}  // namespace Activity::TMWinStreak
