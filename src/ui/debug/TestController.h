// "Test/Test": a tester's check of the notch and aspect-ratio offsets of a sliding panel. The first tap slides
// the panel down, the second puts it back and slides it up, the third closes the window; each slide ends
// with a cover movement by the distance the screen's shape and notch call for.
#pragma once
#include <cstdint>

#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/ui/RectTransform.h"
#include "ui/UIWindow.h"

class TestController : public UIWindowController {
 public:
  static constexpr float kCoverTime = 0.6f;
  // ((height / width) / r - 1) * 1920 * 0.5 - |notch|, r the reference ratio of the screen's shape.
  static float UpDistance();
  // The bottom offset plus ((height / width) / r - 1) * 1920 * -0.5.
  static float DownDistance();
  int32_t clickState() const { return m_ClickState; }

  void OnTestClick();
  void OnUp();
  void OnDown();

 protected:
  void PrivateAwake() override;

 private:
  // Moves the root up by `distance` over `time`, frame by frame from the next frame on.
  engine::Routine Cover(float distance, float time);

  int32_t m_ClickState = 0;
  engine::Ref<engine::Animator> m_Ani;
  engine::Ref<engine::RectTransform> m_RootRT;
};
