// The notch test window.
#include "ui/debug/TestController.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Selectable.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "framework/utils/TextFormat.h"
#include "services/HapticService.h"

// Counts taps to decide which slide to play, and lets the animation report back through the
// messages "Up" and "Down". Each message computes a distance from the screen's shape and starts
// Cover, which shifts the root frame by frame.
ENGINE_REGISTER_COMPONENT(TestController, UIWindow);

namespace {
float Aspect() {
  // Both sides are cast first, as an integer division would turn 2400 / 1080 into 2.
  return static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
}
float Reference() { return CommonUtils::IsLE_16_9() ? 4.0f / 3.0f : 16.0f / 9.0f; }
}  // namespace

// On a 1080 x 2400 screen with the 16:9 reference the ratio is 1.25, so the result is 0.25 * 960 =
// 240, less the notch: a notch of 80 leaves 160.
float TestController::UpDistance() {
  return (Aspect() / Reference() - 1.0f) * 1920.0f * 0.5f - std::fabs(CommonUtils::NotchSize());
}

float TestController::DownDistance() {
  return CommonUtils::BottomUpSize() + (Aspect() / Reference() - 1.0f) * 1920.0f * -0.5f;
}

void TestController::PrivateAwake() {
  if (auto* button = GetItem<engine::Button>("Root/ButtonTest"))
    button->onClick.AddListener([this] { OnTestClick(); });
  engine::GameObject* root = GetItem("Root");
  // Without a root the button still counts taps, and the third still closes the window.
  if (!root) return;
  if (auto* animator = GetItem<engine::Animator>(root)) {
    m_Ani = engine::Ref<engine::Animator>(animator);
    auto* receiver = CommonUtils::GetOrAddComponent<CommonMessageReceiver>(root);
    receiver->HookAniCB("Up", [this] { OnUp(); });
    receiver->HookAniCB("Down", [this] { OnDown(); });
  }
  m_RootRT = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(root->transform()));
}

void TestController::OnTestClick() {
  HapticService::Vibrate();
  // Holds the count before this tap: 0 slides down, 1 slides up, 2 or more closes.
  const int32_t before = m_ClickState++;
  if (before == 0) {
    if (m_Ani) m_Ani->Play("FlyDown");
  } else if (before == 1) {
    // Cover adds to the position, so the shift left by the first slide has to be cleared before
    // the second begins.
    if (m_RootRT) m_RootRT->SetAnchoredPosition(engine::Vector2(0, 0));
    if (m_Ani) m_Ani->Play("FlyUp");
  } else {
    CloseWindowWithinUIMgr(true);
  }
}

void TestController::OnUp() {
  const float distance = UpDistance();
  CommonUtils::Log(TextFormat::Format("final up size is {0}", distance), ColorOfLog::magenta);
  StartCoroutine(Cover(distance, kCoverTime));
}

void TestController::OnDown() {
  const float distance = DownDistance();
  CommonUtils::Log(TextFormat::Format("final down size is {0}", distance), ColorOfLog::magenta);
  StartCoroutine(Cover(distance, kCoverTime));
}

engine::Routine TestController::Cover(float distance, float time) {
  float covered = 0.0f;
  co_await engine::NextFrame{};
  while (true) {
    // With a distance of 240, a time of 0.6 and frames of 0.02 s, a step is 8, so the way takes 30
    // frames.
    float step = engine::Time::deltaTime() / time * distance;
    // Cuts the last step so that a long frame can't carry the panel past its goal.
    if (covered + step > distance) step = distance - covered;
    if (m_RootRT) CommonUtils::AddPos(m_RootRT.get(), engine::Vector2(0, step));
    covered += step;
    // The 0.01 tolerance ends the loop even if rounding leaves the sum just short of the distance.
    if (covered - distance > -0.01f) co_return;
    co_await engine::NextFrame{};
  }
}
