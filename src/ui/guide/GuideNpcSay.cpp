// The guide's NPC speech panel and its full-screen touch catcher for steps without a mask.
#include "ui/guide/GuideNpcSay.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "services/LocalizationManager.h"

void GuideNpcSay::Show() {
  if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
}
void GuideNpcSay::Hide() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

namespace {
constexpr int32_t kSmallestLine = 28;  // font size, still read at arm's length
}  // namespace

void GuideNpcSay::NpcSay(const std::string& key, engine::Vector2 canvasPoint, bool showNext, int32_t npc_type) {
  (void)npc_type;
  if (engine::Transform* t = transform()->Find("Root/Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) {
      // A long line in a wordier language shrinks to fit the panel rather than lose its end.
      if (!text->resizeTextForBestFit) {
        text->resizeTextForBestFit = true;
        text->resizeTextMaxSize = text->fontSize();
        text->resizeTextMinSize = std::min(kSmallestLine, text->fontSize());
      }
      text->SetText(LocalizationManager::Instance()->GetLocalizedString(key));
    }
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
    rt->SetAnchoredPosition(CommonUtils::IsLE_16_9() ? canvasPoint * 0.75f : canvasPoint);
  if (engine::Transform* next = transform()->Find("Root/ButtonNext")) next->gameObject()->SetActive(showNext);
  Show();
  if (auto animator = GetComponent<engine::Animator>()) animator->Play("");
}

namespace {
engine::Rect Bounds(engine::Vector2 a, engine::Vector2 b) {
  return engine::Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}
float Overlap(const engine::Rect& a, const engine::Rect& b) {
  const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
  const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
  return w > 0.0f && h > 0.0f ? w * h : 0.0f;
}
// The shift that brings [lo, hi] inside [min, max] (its low end first when it is longer).
float Into(float lo, float hi, float min, float max) {
  if (lo < min) return min - lo;
  if (hi > max) return std::max(max - hi, min - lo);
  return 0.0f;
}
}  // namespace

void GuideNpcSay::KeepClearOf(const std::vector<engine::Rect>& screenRects) {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  auto* parent = rt ? dynamic_cast<engine::RectTransform*>(rt->parent()) : nullptr;
  if (!parent) return;
  // All in the parent's canvas units, where the anchored position moves.
  engine::Vector3 c[4];
  rt->GetWorldCorners(c);
  const engine::Rect tip = Bounds(CommonUtils::WorldToCanvasPos(parent, c[0]), CommonUtils::WorldToCanvasPos(parent, c[2]));
  std::vector<engine::Rect> clear;
  for (const engine::Rect& s : screenRects)
    clear.push_back(Bounds(CommonUtils::ScreenToCanvasPos(parent, s.min()), CommonUtils::ScreenToCanvasPos(parent, s.max())));
  const engine::Rect screen = parent->rect();
  const float dx = Into(tip.xMin(), tip.xMax(), screen.xMin(), screen.xMax());
  // Where it was put, or just above or below one of the rectangles (with a gap, or touching where no gap fits),
  // each kept on the screen: the one that covers least, then keeps a gap, then moves least.
  constexpr float kGap = 20.0f;
  std::vector<float> moves{0.0f};
  for (const engine::Rect& r : clear)
    for (float gap : {kGap, 0.0f}) {
      moves.push_back(r.yMax() + gap - tip.yMin());
      moves.push_back(r.yMin() - gap - tip.yMax());
    }
  float best = 0.0f, bestCovered = -1.0f;
  bool bestCramped = true;
  for (float dy : moves) {
    dy += Into(tip.yMin() + dy, tip.yMax() + dy, screen.yMin(), screen.yMax());
    const engine::Rect at(tip.x + dx, tip.y + dy, tip.width, tip.height);
    const engine::Rect around(at.x - kGap + 1.0f, at.y - kGap + 1.0f, at.width + 2 * kGap - 2.0f, at.height + 2 * kGap - 2.0f);
    float covered = 0.0f;
    bool cramped = false;
    for (const engine::Rect& r : clear) {
      covered += Overlap(at, r);
      cramped = cramped || Overlap(around, r) > 0.0f;
    }
    const bool better = bestCovered < 0.0f || covered < bestCovered ||
                        (covered == bestCovered && (cramped < bestCramped ||
                                                    (cramped == bestCramped && std::fabs(dy) < std::fabs(best))));
    if (better) best = dy, bestCovered = covered, bestCramped = cramped;
  }
  if (dx != 0.0f || best != 0.0f) rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vector2(dx, best));
}

void GuideTouchAnywhere::OnPointerDown(engine::PointerEventData&) { OnTouchMaskEvent.Invoke(true, engine::Vector2(0, 0)); }
void GuideTouchAnywhere::SetActive(bool b) {
  if (gameObject()->activeSelf() != b) gameObject()->SetActive(b);
}
void GuideTouchAnywhere::Hide() { SetActive(false); }

ENGINE_REGISTER_COMPONENT(GuideNpcSay);
ENGINE_REGISTER_COMPONENT(GuideTouchAnywhere);
