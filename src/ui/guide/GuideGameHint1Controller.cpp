// The three-page game hint.
#include "ui/guide/GuideGameHint1Controller.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Transform.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"

namespace {
engine::RectTransform* PageRect(engine::Transform* root, const char* path) {
  engine::Transform* t = root->Find(path);
  return t ? dynamic_cast<engine::RectTransform*>(t) : nullptr;
}
}  // namespace

void GuideGameHint1Controller::PrivateAwake() {
  rt2 = PageRect(transform(), "Root/2");
  rt3 = PageRect(transform(), "Root/3");
  if (rt2) CommonUtils::AlignWithNotch(rt2.get());
  if (rt3) CommonUtils::AlignWithNotch(rt3.get());
  // Runs after the notch alignment, so on matching screens the fixed offsets have the last word.
  SetPos();
}

void GuideGameHint1Controller::SetPos() {
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  // 1200 x 1920 gives 1.6 and matches; 1080 x 1920 gives about 1.78 and does not. The width test
  // prevents a division by zero.
  const bool flag = w > 0.0f && std::fabs(h / w - 1.6f) < 0.1f;
  CommonUtils::Log(std::string("flag = ") + (flag ? "True" : "False"));
  if (!flag) return;
  if (rt2) {
    rt2->SetOffsetMax(engine::Vector2(0.0f, -30.0f));
    rt2->SetOffsetMin(engine::Vector2(-118.7f, 0.0f));
  }
  if (rt3) {
    rt3->SetOffsetMax(engine::Vector2(0.0f, -35.0f));
    rt3->SetOffsetMin(engine::Vector2(110.0f, 0.0f));
  }
}

ENGINE_REGISTER_COMPONENT(GuideGameHint1Controller, UIWindow);
