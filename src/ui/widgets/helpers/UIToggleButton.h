// An on/off switch: a button, a knob sliding between two marker positions and two optional state elements.
#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/routines/Ease.h"
#include "framework/scene/GameObjectWrapper.h"

class UIToggleButton : public Framework::Wrapper::UIGameObjectWrapper {
 public:
  struct InitInfo {
    std::string btnName;
    std::string goStateOnName;
    std::string goStateOffName;
    std::string goAnimName;
    std::function<void(bool)> onToggle;
    bool isOn = false;
    std::string goPosOff;
    std::string goPosOn;
    float animDuration = 0.2f;
    // Kept for the callers; the knob moves with the tweening default ease.
    engine::Ease easeType = engine::Ease::InQuad;
  };

  UIToggleButton(engine::GameObject* go, const InitInfo& info);
  void Toggle(bool isOn);
  bool On() const { return _on; }

 private:
  void ShowState();

  engine::Ref<engine::GameObject> _goStateOn;
  engine::Ref<engine::GameObject> _goStateOff;
  engine::Ref<engine::Transform> _transAnim;
  std::function<void(bool)> _onToggle;
  engine::Vector3 _animOnPos;
  engine::Vector3 _animOffPos;
  float _animDuration = 0.2f;
  bool _on = false;
};
