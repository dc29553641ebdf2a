#include <cmath>
#include <algorithm>
#include "ui/guide/GuideNpcSay.h"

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

void GuideNpcSay::NpcSay(const std::string& key, engine::Vector2 canvasPoint, bool showNext, int32_t npc_type) {
  (void)npc_type;
  if (engine::Transform* t = transform()->Find("Root/Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>())
      text->SetText(LocalizationManager::Instance()->GetLocalizedString(key));
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform()))
    rt->SetAnchoredPosition(CommonUtils::IsLE_16_9() ? canvasPoint * 0.75f : canvasPoint);
  if (engine::Transform* next = transform()->Find("Root/ButtonNext")) next->gameObject()->SetActive(showNext);
  Show();
  if (auto animator = GetComponent<engine::Animator>()) animator->Play("");
}

void GuideNpcSay::KeepOffHole(engine::Vector2 hole, float radius) {
  auto* rt = dynamic_cast<engine::RectTransform*>(transform());
  if (!rt || radius <= 0.0f) return;
  const engine::Vector2 at = rt->anchoredPosition();
  const engine::Vector3 scale = rt->localScale();
  const float halfW = rt->rect().width * 0.5f * std::fabs(scale.x), halfH = rt->rect().height * 0.5f * std::fabs(scale.y);
  const float dx = std::max(std::fabs(hole.x - at.x) - halfW, 0.0f), dy = std::max(std::fabs(hole.y - at.y) - halfH, 0.0f);
  if (dx * dx + dy * dy >= radius * radius) return;
  // Below a hole in the upper half, above one in the lower half.
  constexpr float kGap = 20.0f;
  const float y = hole.y > 0.0f ? hole.y - radius - kGap - halfH : hole.y + radius + kGap + halfH;
  rt->SetAnchoredPosition(engine::Vector2(at.x, y));
}

void GuideTouchAnywhere::OnPointerDown(engine::PointerEventData&) { OnTouchMaskEvent.Invoke(true, engine::Vector2(0, 0)); }
void GuideTouchAnywhere::SetActive(bool b) {
  if (gameObject()->activeSelf() != b) gameObject()->SetActive(b);
}
void GuideTouchAnywhere::Hide() { SetActive(false); }

ENGINE_REGISTER_COMPONENT(GuideNpcSay);
ENGINE_REGISTER_COMPONENT(GuideTouchAnywhere);
