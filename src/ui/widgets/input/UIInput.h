// Touches on the home screen turned into taps behind the user interface and horizontal drags, handed to the
// hooked callbacks in order until one takes them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Vector3.h"

class UIInput {
 public:
  using OnUserClick = std::function<bool(engine::Vector3 screen_pos)>;
  using OnUserDrag = std::function<bool(engine::Vector3 start_pos, engine::Vector3 screen_now,
                                        engine::Vector3 screen_last, bool is_end)>;
  static constexpr int32_t DragThreshold = 100;

  // Gestures are read only while the home screen is on top; the owner says when it is.
  std::function<bool()> IsMainOnTop;

  void Init() { m_Init = true; }
  // Once a frame: reads the frame's touches while the home screen is on top and no tool panel takes the
  // input, else drops the followed finger.
  void Update();
  void Clear() { m_FirstFingerID = -1; }
  // A callback already hooked is not hooked twice (one warning line).
  void HookClickCB(OnUserClick cb);
  // Identity of a hooked callback, for the repeat check: the owner passes one per hook.
  void HookClickCB(const void* owner, OnUserClick cb);
  void HookDragCB(OnUserDrag cb);
  // Identity of a hooked callback, for the repeat check: the owner passes one per hook.
  void HookDragCB(const void* owner, OnUserDrag cb);

  bool IsDrag() const { return m_IsDrag; }

 private:
  void CheckInput();
  void OnPressed(engine::Vector3 pos);
  void OnDrag(engine::Vector3 pos);
  void OnPressedUp(engine::Vector3 pos);
  void OnPressRelease();
  void TriggerClick(engine::Vector3 pos);
  void TriggerDrag(engine::Vector3 now, engine::Vector3 last, bool is_end);

  int32_t m_FirstFingerID = -1;
  bool m_Init = false;
  engine::Vector3 m_StartPos;
  engine::Vector3 m_LastPos;
  bool m_IsDrag = false;
  bool m_IsClickUI = false;
  std::vector<std::pair<const void*, OnUserClick>> m_ClickCB;
  std::vector<std::pair<const void*, OnUserDrag>> m_DragCB;
};
