// Spinner window.
#include "ui/windows/WaitingController.h"

#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Canvas.h"
#include "framework/utils/CommonUtilsLog.h"

namespace {
// Shows a spinner after a delay and closes at a time-out, both read from untyped window arguments.
// OnOpenWindow resets the clock and hides the visuals, ShowAfterDelay brings them back, and Update
// turns the spinner and counts the time.
float NumberArg(const WindowArgs& args, size_t index, float fallback) {
  if (args.size() <= index) return fallback;
  const std::any& a = args[index];
  // Each cast matches one exact type, so 30.0f, 30.0 and 30 need a branch each; other types give
  // the fallback.
  if (auto* f = std::any_cast<float>(&a)) return *f;
  if (auto* d = std::any_cast<double>(&a)) return static_cast<float>(*d);
  if (auto* i = std::any_cast<int>(&a)) return static_cast<float>(*i);
  return fallback;
}
}  // namespace

void WaitingController::PrivateAwake() {
  isPlayDefaultOpenAudio = false;
  isPlayDefaultCloseAudio = false;
  if (auto* spinner = FindObj("Image")) image_ = spinner->GetComponent<engine::Image>();
  for (auto& canvas : gameObject()->GetComponentsInChildren<engine::Canvas>(true)) canvas->SetSortingOrder(9);
  bg = gameObject()->GetComponent<engine::Image>();
  if (bg) OriginAlpha = bg->color().a;
}

void WaitingController::OnOpenWindow(const WindowArgs& args) {
  Tick = 0;
  finished_ = false;
  TimeOut = NumberArg(args, 0, 30);
  Delay = NumberArg(args, 1, 0);
  if (image_) image_->gameObject()->SetActive(false);
  // Without a delay the background keeps its alpha and just the spinner waits for the coroutine.
  if (Delay > 0 && bg) {
    auto c = bg->color();
    c.a = 0;
    bg->SetColor(c);
  }
  StartCoroutine(ShowAfterDelay(Delay));
}

engine::Routine WaitingController::ShowAfterDelay(float delay) {
  co_await engine::WaitForSecondsRealtime{delay};
  if (image_) image_->gameObject()->SetActive(true);
  if (bg) {
    auto c = bg->color();
    c.a = OriginAlpha;
    bg->SetColor(c);
  }
  CommonUtils::Log("Waiting Show");
}

void WaitingController::Update() {
  float dt = engine::Time::deltaTime();
  if (image_) image_->transform()->Rotate(Axis * (-200.0f * dt));
  // Counting starts at opening, so the delay is part of the time-out: at normal speed, 30 with a
  // delay of 2 leaves about 28 seconds of visible spinner.
  Tick += dt;
  if (finished_ || Tick < TimeOut) return;
  // The close does not ask for destruction, so this flag keeps FinishAction from running again
  // until the next opening.
  finished_ = true;
  if (FinishAction) FinishAction();
  CloseWindowWithinUIMgr(false);
}

ENGINE_REGISTER_COMPONENT(WaitingController, UIWindow);
