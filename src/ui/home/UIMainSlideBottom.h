// The home screen's bottom page bar: three page buttons, a highlight block under the current one, and finger
// drags that move the pages and snap to one when the finger lifts.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"
#include "engine/routines/Tween.h"
#include "engine/ui/RectTransform.h"
#include "ui/widgets/input/SlideButton.h"
#include "ui/widgets/input/UIInput.h"

class UIMainSlideBottom : public engine::Behaviour {
 public:
  static constexpr float SlideTime = 0.4f;
  static inline const char* ButtonPaths[3] = {"ButtonGroup/ButtonArea", "ButtonGroup/ButtonHome",
                                              "ButtonGroup/ButtonSet"};

  int32_t CurPage() const { return m_CurClicked; }
  bool IsSliding() const { return m_IsSliding; }
  int32_t ButtonCount() const { return static_cast<int32_t>(m_Buttons.size()); }

  // Hooks the drag callback into the home screen's touch reader; `pauseScroll` stops and resumes the
  // scrolling of the side pages while a drag runs.
  void HookInput(UIInput* input, std::function<void(bool)> pauseScroll);
  // While it answers false (the decoration view is busy) drags are not used.
  std::function<bool()> CanDrag;

  template <typename T>
  T* Bind(engine::RectTransform* page, const std::string& path, int32_t index) {
    if (index < 0 || index >= ButtonCount()) return nullptr;
    return m_Buttons[index]->Bind<T>(page, path);
  }
  void BindPage(engine::RectTransform* page, int32_t index) {
    if (index >= 0 && index < ButtonCount()) m_Buttons[index]->Bind(page);
  }
  void AddCompanion(int32_t index, std::shared_ptr<SlideCompanion> companion);
  void BindDone();
  void OnButtonClicked(int32_t index);
  void Reset2Center() { OnButtonClicked(1); }
  void SlideToRoomChoose() { OnButtonClicked(0); }
  bool OnDragUI(engine::Vector3 start, engine::Vector3 current, engine::Vector3 previous, bool is_end);
  void UpdateSlidePos(int32_t index, float duration, bool instantly);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void ResetBtns();
  void SlidePiece(int32_t start, float ratio);
  float RestX(int32_t index) const;
  void PauseScroll(bool p) {
    if (pauseScroll_) pauseScroll_(p);
  }

  int32_t m_CurClicked = 1;
  std::vector<std::unique_ptr<SlideButton>> m_Buttons;
  bool m_IsSliding = false;
  float m_StartTime = 0.0f;
  engine::Ref<engine::RectTransform> m_SlidePiece;
  std::vector<engine::Ref<engine::RectTransform>> m_SlidePos;
  engine::TweenPtr m_SlideTween;
  std::function<void(bool)> pauseScroll_;
};
