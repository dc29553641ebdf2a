// An on/off switch with a sliding knob.
#include "ui/widgets/helpers/UIToggleButton.h"

#include "engine/routines/TweenShortcuts.h"

// The constructor looks up the elements by name, takes the knob's two rest positions from the
// marker elements and puts the knob in place at once, with no tween and no callback. From then on
// the button and outside callers both go through Toggle, which keeps _on, the knob and the state
// elements in step.
UIToggleButton::UIToggleButton(engine::GameObject* go, const InitInfo& info) : UIGameObjectWrapper(go) {
  if (!info.goStateOnName.empty()) _goStateOn = TryGetItem(info.goStateOnName);
  if (!info.goStateOffName.empty()) _goStateOff = TryGetItem(info.goStateOffName);
  BindButton(info.btnName, [this] { Toggle(!_on); });
  _onToggle = info.onToggle;
  _on = info.isOn;
  if (engine::GameObject* off = GetItem(info.goPosOff)) _animOffPos = off->transform()->localPosition();
  if (engine::GameObject* on = GetItem(info.goPosOn)) _animOnPos = on->transform()->localPosition();
  _animDuration = info.animDuration;
  if (engine::GameObject* knob = GetItem(info.goAnimName)) _transAnim = knob->transform();
  if (_transAnim) _transAnim->SetLocalPosition(_on ? _animOnPos : _animOffPos);
  ShowState();
}

void UIToggleButton::Toggle(bool isOn) {
  // Asking for the current state is a no-op: no callback and no tween.
  if (isOn == _on) return;
  _on = isOn;
  // _on is already updated here, so a callback that reads On() gets the new state.
  if (_onToggle) _onToggle(isOn);
  if (_transAnim) engine::tween::DOLocalMove(_transAnim.get(), _on ? _animOnPos : _animOffPos, _animDuration);
  ShowState();
}

void UIToggleButton::ShowState() {
  if (_goStateOn) _goStateOn->SetActive(_on);
  if (_goStateOff) _goStateOff->SetActive(!_on);
}
