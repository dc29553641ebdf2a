// Safe-area offsets from the screen's safe rectangle.
#include "ui/UISafeArea.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"

namespace {
// An element whose transform is not a RectTransform is left as it is.
void SetOffsets(engine::Component& c, engine::Vector2 min, engine::Vector2 max) {
  auto* rt = dynamic_cast<engine::RectTransform*>(c.transform());
  if (!rt) return;
  rt->SetOffsetMin(min);
  rt->SetOffsetMax(max);
}
}  // namespace

void UISafeArea::FixSafeArea() {
  auto area = engine::Screen::safeArea();
  // The two area.x terms cancel, leaving screen width minus safe width: the left and right insets
  // together. A 2436 wide screen with a safe width of 2172 gives 264.
  int32_t inset = static_cast<int32_t>(static_cast<float>(engine::Screen::width()) - (area.x + area.width) + area.x);
  CommonUtils::Log(TextFormat::Format("-----------------safeAreaOffset1-----------------------{0}", inset));
  // With the default fixOffset of 60, 264 becomes 204, and each side then moves in by 102. An
  // inset below the offset gives 0, never an outward shift.
  int32_t trimmed = std::max(0, inset - fixOffset);
  CommonUtils::Log(TextFormat::Format("-----------------safeAreaOffset2-----------------------{0}", trimmed));
  float half = static_cast<float>(static_cast<int32_t>(trimmed * 0.5f));
  SetOffsets(*this, engine::Vector2(half, 0), engine::Vector2(-half, 0));
}

// Sets the offsets to zero, not to the values they had before FixSafeArea.
void UISafeArea::CloseSafeArea() { SetOffsets(*this, engine::Vector2(0, 0), engine::Vector2(0, 0)); }

void UITMatchSafeArea::FixSafeArea() {
  auto area = engine::Screen::safeArea();
  int32_t inset = static_cast<int32_t>(static_cast<float>(engine::Screen::height()) - (area.y + area.height) + area.y);
  CommonUtils::Log(TextFormat::Format("-------------TMatch----safeAreaOffset1-----------------------{0}", inset));
  // Here fixOffset is added, not subtracted. An inset of 178 with offset 0 lowers the top edge by
  // 89; the other edges get offset zero.
  int32_t d = std::max(0, inset + fixOffset);
  CommonUtils::Log(TextFormat::Format("-------------TMatch----safeAreaOffset2-----------------------{0}", d));
  SetOffsets(*this, engine::Vector2(0, 0), engine::Vector2(0, -static_cast<float>(static_cast<int32_t>(d * 0.5f))));
}

void UITMatchSafeArea::CloseSafeArea() { SetOffsets(*this, engine::Vector2(0, 0), engine::Vector2(0, 0)); }

ENGINE_REGISTER_COMPONENT(UISafeArea);
ENGINE_REGISTER_COMPONENT(UITMatchSafeArea);
