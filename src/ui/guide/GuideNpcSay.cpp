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

void GuideTouchAnywhere::OnPointerDown(engine::PointerEventData&) { OnTouchMaskEvent.Invoke(true, engine::Vector2(0, 0)); }
void GuideTouchAnywhere::SetActive(bool b) {
  if (gameObject()->activeSelf() != b) gameObject()->SetActive(b);
}
void GuideTouchAnywhere::Hide() { SetActive(false); }

ENGINE_REGISTER_COMPONENT(GuideNpcSay);
ENGINE_REGISTER_COMPONENT(GuideTouchAnywhere);
