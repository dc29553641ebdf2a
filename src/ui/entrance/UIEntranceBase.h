// The shared behaviour of an activity's entrance button: its two looks (resources ready with the count-down,
// downloading with a bar), the count-down refreshed once a period, hidden once the activity is over, and a tap
// that opens the activity only when its resources are on the device and otherwise starts their download.
#pragma once
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/EventDispatcher.h"
#include "ui/widgets/RedPointController.h"

class UIEntranceBase : public engine::Behaviour {
 public:
  // The tap handler.
  void OnClickCall();

  bool _useCountDown = true;
  bool _useProgress = false;
  bool _useRemind = false;
  float _delay = 1.0f;

  bool CurrentResState() const { return _currentResState; }

 protected:
  virtual std::optional<std::string> redKey() const { return _redKey; }
  virtual void SetRedKey(std::optional<std::string> key) { _redKey = std::move(key); }
  virtual std::string ActivityId() const = 0;
  void Start() override;
  void OnDestroy() override;
  void Update() override;
  virtual void OnActivityUpdate(Framework::BaseEvent& obj);
  virtual void CountDownTime();
  virtual bool IsActivityResReady() = 0;
  virtual bool IsActivityOpened(bool isDependRes) = 0;
  virtual bool IsActivityInReward(bool isDependRes) = 0;
  // Download progress of the activity's resources, 0 to 1.
  virtual float GetProgress() = 0;
  virtual void OnResStateChanged(bool state);
  virtual void SetRedValue() {}
  virtual void UpdateTime() {}
  virtual void OnClick() = 0;

  engine::Ref<engine::GameObject> _countDownGroup, _progressGroup, _downProgressGroup, reminderObj;
  engine::Ref<engine::Text> _countDownTxt, _progressTxt, _downProgressTxt;
  engine::Ref<engine::Slider> _progressValue, _downProgressValue;
  engine::Ref<RedPointController> reminder;
  float _lastTime = 0.0f;
  bool _currentResState = false;

 private:
  bool Running() { return IsActivityOpened(false) || IsActivityInReward(false); }
  void FindParts();

  std::optional<std::string> _redKey;
  int _shownPercent = -1;
  Framework::EventListener _updateListener;
  bool _listening = false;
};
