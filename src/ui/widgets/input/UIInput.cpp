// The home screen's touch reader.
#include "ui/widgets/input/UIInput.h"

#include <cmath>

#include "engine/core/Input.h"
#include "engine/ui/EventSystem.h"
#include "framework/utils/CommonUtilsLog.h"

// Touches are reduced to the gesture of one finger, whose id is in m_FirstFingerID, with -1 for
// none. CheckInput follows that finger from press to release and ignores the others meanwhile. The
// gesture becomes a drag once it has moved far enough sideways; otherwise its release may count as
// a click. Both kinds go to the hooked callbacks in hook order.
void UIInput::Update() {
  // No finger on the screen and none followed: nothing to read or to drop.
  if (engine::Input::touchCount() == 0 && m_FirstFingerID < 0) return;
  // A tool panel over the game (the debug console of a debug build) takes the input: the gesture is dropped.
  if (!engine::Input::captured() && IsMainOnTop && IsMainOnTop())
    CheckInput();
  else
    Clear();
}

void UIInput::CheckInput() {
  const int n = engine::Input::touchCount();
  for (int i = 0; i < n; ++i) {
    const engine::Touch t = engine::Input::GetTouch(i);
    const engine::Vector3 pos(t.position.x, t.position.y, 0.0f);
    const bool followed = t.fingerId == m_FirstFingerID;
    if (t.phase == engine::TouchPhase::Ended && followed) {
      OnPressedUp(pos);
      // Frees the slot at once, so a touch that began in this frame and comes later in the loop
      // can be followed.
      m_FirstFingerID = -1;
    } else if (t.phase == engine::TouchPhase::Canceled && followed) {
      m_FirstFingerID = -1;
      OnPressRelease();
    } else if (t.phase == engine::TouchPhase::Moved && followed) {
      OnDrag(pos);
    } else if (t.phase == engine::TouchPhase::Began && m_FirstFingerID < 0) {
      m_FirstFingerID = t.fingerId;
      OnPressed(pos);
    }
  }
}

void UIInput::OnPressed(engine::Vector3 pos) {
  m_IsDrag = false;
  m_StartPos = pos;
  // Decided at the press, so a touch that starts on an interface element gives no click wherever
  // it ends.
  m_IsClickUI = !engine::EventSystem::RaycastAll(engine::Vector2(pos.x, pos.y)).empty();
}

void UIInput::OnDrag(engine::Vector3 pos) {
  if (m_IsDrag) {
    TriggerDrag(pos, m_LastPos, false);
    m_LastPos = pos;
  } else if (std::fabs(pos.x - m_StartPos.x) > static_cast<float>(DragThreshold)) {
    m_IsDrag = true;
    // The drag starts where the threshold was passed, so that distance is not reported as a jump:
    // pressed at x 200 and moved to 310, it starts at 310, and a move to 330 reports a step of 20.
    // A move of exactly 100 is not yet a drag.
    m_StartPos = m_LastPos = pos;
  }
}

void UIInput::OnPressedUp(engine::Vector3 pos) {
  if (m_IsDrag)
    TriggerDrag(pos, m_LastPos, true);
  else if (!m_IsClickUI)
    TriggerClick(m_StartPos);
}

void UIInput::OnPressRelease() {
  // A cancelled touch still ends a running drag, with a last step of zero length, but gives no
  // click.
  if (m_IsDrag) TriggerDrag(m_LastPos, m_LastPos, true);
}

void UIInput::TriggerClick(engine::Vector3 pos) {
  CommonUtils::Log("Trigger UI Click");
  for (auto& [owner, cb] : m_ClickCB)
    if (cb(pos)) return;
}

void UIInput::TriggerDrag(engine::Vector3 now, engine::Vector3 last, bool is_end) {
  // The first callback to return true takes the event, and those hooked after it are not called.
  for (auto& [owner, cb] : m_DragCB)
    if (cb(m_StartPos, now, last, is_end)) return;
}

namespace {
// Appends a callback once per owner; a repeat gives one warning line naming the owner.
template <typename Callback>
void HookOnce(std::vector<std::pair<const void*, Callback>>& list, const void* owner, Callback cb, const char* kind) {
  if (!cb) return;
  // Hooks without an owner have no identity to compare, so they are appended every time.
  if (owner)
    for (auto& [o, hooked] : list)
      if (o == owner) {
        CommonUtils::LogError(std::string("Repeat hook ") + kind + " cb " + std::to_string(reinterpret_cast<uintptr_t>(owner)),
                              false);
        return;
      }
  list.emplace_back(owner, std::move(cb));
}
}  // namespace

void UIInput::HookClickCB(OnUserClick cb) { HookClickCB(nullptr, std::move(cb)); }
void UIInput::HookClickCB(const void* owner, OnUserClick cb) { HookOnce(m_ClickCB, owner, std::move(cb), "click"); }
void UIInput::HookDragCB(OnUserDrag cb) { HookDragCB(nullptr, std::move(cb)); }
void UIInput::HookDragCB(const void* owner, OnUserDrag cb) { HookOnce(m_DragCB, owner, std::move(cb), "drag"); }
