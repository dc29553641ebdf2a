// The win streak's bubble.
#include "ui/winstreak/UITips.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "services/LocalizationManager.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace Activity::TMWinStreak {

namespace {
// Places and toggles the bubble. ShowTip and ShowRewardTips choose the text, arrow and offset and
// pass them to Show, which sets the parts up on first use through WakeUp.
struct Place {
  int32_t arrow;
  float x, y;
};
constexpr Place kPlaces[] = {{2, -100, 180}, {2, -100, 180}, {1, 140, 180}, {1, 140, 180}, {2, -100, 180},
                             {2, -100, 180}, {1, 140, 170},  {1, 100, 170}};
}  // namespace

void UITips::WakeUp() {
  if (isAwake) return;
  isAwake = true;
  auto* go = gameObject();
  bubbleText = NodeViews::ComponentAt<engine::Text>(go, "Text");
  left = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Left"));
  right = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Right"));
  up = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Up"));
  if (bubbleText) bubbleText->SetText("");
  // Ends the setup hidden, so the first Show finds the bubble closed and opens it, even if the
  // template was active.
  go->SetActive(false);
}

bool UITips::IsShown() const { return gameObject()->activeSelf(); }

void UITips::Show(const std::string& textStr, engine::Vector3 position, int32_t showArrow, float offsetX,
                  float offsetY) {
  WakeUp();
  auto* go = gameObject();
  // A visible bubble only closes, even when the call is for another platform; the next call opens
  // it there.
  if (go->activeSelf()) {
    go->SetActive(false);
    return;
  }
  transform()->SetPosition(position);
  if (bubbleText) bubbleText->SetText(textStr);
  if (left) left->SetActive(showArrow == 1);
  if (right) right->SetActive(showArrow == 2);
  if (up) up->SetActive(showArrow == 3);
  // The position is in world space but the offset is in the parent's units, so it is added to the
  // local position afterwards.
  if (offsetX != 0.0f || offsetY != 0.0f)
    transform()->SetLocalPosition(transform()->localPosition() + engine::Vector3(offsetX, offsetY, 0.0f));
  go->SetActive(true);
}

void UITips::ShowTip(int32_t index, engine::Transform* target, const std::string& textStr) {
  if (!target) return;
  // Index 6 gives arrow 1 and offset (140, 170); an index outside 0 to 7 gets arrow 2 and a place
  // 150 above the target.
  Place p = index >= 0 && index < 8 ? kPlaces[index] : Place{2, 0, 150};
  Show(textStr, target->position(), p.arrow, p.x, p.y);
}

void UITips::ShowRewardTips(engine::Transform* reward) {
  if (!reward) return;
  Show(LocalizationManager::Instance()->GetLocalizedString("UI_lava_explain1"), reward->position(), 3, 0, -30);
}

}  // namespace Activity::TMWinStreak

ENGINE_REGISTER_COMPONENT(Activity::TMWinStreak::UITips);
