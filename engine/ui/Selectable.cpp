// Selectable state, button clicks, toggles in groups and slider values.
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Turns pointer events into widget state and value changes. Selectable tracks whether the pointer
// is down or inside, and the derived widgets act on left-button input only while active and
// interactable. Toggle and Slider send their changes through one Set each, which returns when the
// value is unchanged; toggles also consult their group there, and sliders lay out their fill and
// handle before telling listeners.
ENGINE_REGISTER_COMPONENT(Selectable);
ENGINE_REGISTER_COMPONENT(Button, Selectable);
ENGINE_REGISTER_COMPONENT(Toggle, Selectable);
ENGINE_REGISTER_COMPONENT(ToggleGroup);
ENGINE_REGISTER_COMPONENT(Slider, Selectable);

// ---- Selectable

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(transform()); }

Selectable::SelectionState Selectable::currentSelectionState() const {
  // The order is the priority: a widget that is not interactable reports Disabled even while held,
  // and a press outranks hovering.
  if (!IsInteractable()) return SelectionState::Disabled;
  if (isPointerDown_) return SelectionState::Pressed;
  if (isPointerInside_) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (IsInteractable())
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(gameObject());
  // Recorded even when not interactable, so a widget enabled in mid-press reports Pressed.
  isPointerDown_ = true;
}
void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  isPointerDown_ = false;
}
void Selectable::OnPointerEnter(PointerEventData&) { isPointerInside_ = true; }
void Selectable::OnPointerExit(PointerEventData&) { isPointerInside_ = false; }
void Selectable::OnDisable() {
  // Cleared so that a widget enabled again later does not come back pressed or highlighted.
  isPointerDown_ = false;
  isPointerInside_ = false;
}

// ---- Button

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  Press();
}

void Button::Press() {
  if (!IsActive() || !IsInteractable()) return;
  onClick.Invoke();
}

// ---- Toggle

void Toggle::OnEnable() {
  // Toggles join the group on enable and leave it on disable, so a disabled one does not count
  // towards the toggle that must stay on.
  if (group_) group_->RegisterToggle(this);
}

void Toggle::OnDisable() {
  Selectable::OnDisable();
  if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnDestroy() {
  if (group_) group_->UnregisterToggle(this);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left) return;
  if (!IsActive() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::SetIsOn(bool value) { Set(value, true); }
void Toggle::SetIsOnWithoutNotify(bool value) { Set(value, false); }

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_.get() == group) return;
  if (group_) group_->UnregisterToggle(this);
  group_ = group;
  // A toggle that is not yet enabled joins later, in OnEnable. One that joins while on switches
  // the others off.
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::Set(bool value, bool notify) {
  if (isOn_ == value) return;
  // Must be stored before the group is asked. When B goes on, NotifyToggleOn switches A off, and
  // A's own Set finds B already on and so stays off. When A is the only one on and is switched
  // off, AnyTogglesOn finds none, and A goes back on unless the group allows switching off.
  isOn_ = value;
  ToggleGroup* g = group_.get();
  if (g && g->isActiveAndEnabled() && IsActive()) {
    // The last toggle on stays on unless the group may be all off.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
      isOn_ = true;
      g->NotifyToggleOn(this, notify);
    }
  }
  // Reports the final state, so a refused switch-off still raises the event, with true. Toggles
  // switched off by the group have raised theirs by then.
  if (notify) onValueChanged.Invoke(isOn_);
}

// ---- ToggleGroup

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  // Registering twice has no effect; the order of registration decides which toggle counts as
  // first.
  for (auto& t : toggles_)
    if (t.get() == toggle) return;
  toggles_.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  // Also drops references whose toggle is gone.
  toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                [&](const Ref<Toggle>& t) { return !t || t.get() == toggle; }),
                 toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Works on a copy because listeners may enable, disable or regroup toggles, which changes
  // toggles_ during the loop.
  auto copy = toggles_;
  for (auto& t : copy) {
    if (!t || t.get() == toggle) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  for (auto& t : toggles_)
    if (t && t->isOn()) return true;
  return false;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (t && t->isOn()) out.push_back(t.get());
  return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
  auto on = ActiveToggles();
  return on.empty() ? nullptr : on.front();
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff_;
  // Lifted for the loop, since otherwise the last toggle would switch itself back on.
  allowSwitchOff_ = true;
  auto copy = toggles_;
  for (auto& t : copy) {
    if (!t) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
  if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty() && toggles_.front())
    toggles_.front()->SetIsOn(true);
  // More than one on: keep the first.
  auto on = ActiveToggles();
  // The first one is still on, so the group lets the others go off.
  for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

// ---- Slider

namespace {
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
int AxisOf(Slider::Direction d) {
  return d == Slider::Direction::LeftToRight || d == Slider::Direction::RightToLeft ? 0 : 1;
}
}  // namespace

float Slider::ClampValue(float v) const {
  // The ends may be given in either order: with minimum 10 and maximum 0, a value of 12 becomes
  // 10.
  float lo = Mathf::Min(minValue_, maxValue_), hi = Mathf::Max(minValue_, maxValue_);
  float c = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers_) c = std::round(c);
  return c;
}

float Slider::value() const { return wholeNumbers_ ? std::round(value_) : value_; }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  float n = ClampValue(v);
  if (value_ == n) return;
  value_ = n;
  UpdateVisuals();
  // The visuals are already up to date when listeners run, and they receive the clamped value.
  if (notify) onValueChanged.Invoke(n);
}

float Slider::normalizedValue() const {
  // An empty range has no position to report and would divide by zero.
  if (Mathf::Approximately(minValue_, maxValue_)) return 0.0f;
  return Mathf::InverseLerp(minValue_, maxValue_, value());
}
void Slider::SetNormalizedValue(float v) { SetValue(Mathf::Lerp(minValue_, maxValue_, v)); }

void Slider::SetMinValue(float v) {
  minValue_ = v;
  // Fits the value into the new range, telling listeners if that changes it. The layout is then
  // redone because Set returns early on an unchanged value although its share of the range may
  // have moved: at 0.5, raising the maximum from 1 to 2 takes the fill from a half to a quarter.
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

// Positions both parts through anchors, as fractions of their parent. At a normalised 0.25 the
// fill spans 0 to 0.25 and the handle sits at 0.25; in a reversed direction they are 0.75 to 1 and
// 0.75. A Filled image spans its whole parent and shows the value by its fill amount.
void Slider::UpdateVisuals() {
  int axis = AxisOf(direction_);
  bool reverse = Reversed(direction_);
  float nv = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    if (auto image = fill->gameObject()->GetComponent<Image>(); image && image->type == Image::Type::Filled)
      image->SetFillAmount(nv);
    else if (reverse)
      mn[axis] = 1.0f - nv;
    else
      mx[axis] = nv;
    fill->SetAnchorMin(mn);
    fill->SetAnchorMax(mx);
  }
  if (RectTransform* handle = handleRect.get()) {
    Vector2 mn = Vector2::zero(), mx = Vector2::one();
    mn[axis] = mx[axis] = reverse ? 1.0f - nv : nv;
    handle->SetAnchorMin(mn);
    handle->SetAnchorMax(mx);
  }
}

// The parent is the right area because the anchors are fractions of it. The handle's is preferred,
// then the fill's; with neither, dragging does nothing.
RectTransform* Slider::DragContainer() const {
  if (RectTransform* h = handleRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(h->parent())) return p;
  if (RectTransform* f = fillRect.get())
    if (auto* p = dynamic_cast<RectTransform*>(f->parent())) return p;
  return nullptr;
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
  RectTransform* area = DragContainer();
  if (!area) return;
  Rect r = area->rect();
  int axis = AxisOf(direction_);
  float size = axis == 0 ? r.width : r.height;
  if (size <= 0.0f) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, eventData.position, eventData.pressEventCamera(),
                                                                local))
    return;
  // Distance from the area's low edge as a share of its size: with x at -100 and width 200, a
  // local x of -50 gives 0.25, or 0.75 when the direction is reversed. Pointers beyond the ends
  // are held at 0 or 1.
  float offset = (axis == 0 ? local.x - r.x : local.y - r.y) / size;
  float v = Mathf::Clamp01(offset);
  SetNormalizedValue(Reversed(direction_) ? 1.0f - v : v);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsActive() || !IsInteractable() || eventData.button != PointerButton::Left) return;
  // A press alone moves the value to the pointer, without waiting for a drag.
  UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
  if (!IsActive() || !IsInteractable() || eventData.button != PointerButton::Left) return;
  UpdateDrag(eventData);
}

// Without the threshold the handle follows from the first small movement.
void Slider::OnInitializePotentialDrag(PointerEventData& eventData) { eventData.useDragThreshold = false; }

}  // namespace engine
