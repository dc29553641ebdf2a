// A platform of the win streak's path.
#include "ui/winstreak/UIPlat.h"

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace Activity::TMWinStreak {

// Ties a platform's taps, animations and fail positions to its index. This must run before
// SetClickAction, which attaches no listener while there is no button.
void UIPlat::initData(int32_t index) {
  index_ = index;
  button = NodeViews::ComponentAt<engine::Button>(gameObject(), "Button");
  animator = GetComponent<engine::Animator>();
}

void UIPlat::SetClickAction(std::function<void(int32_t)> action) {
  clickAction = std::move(action);
  // The listener is added once and reads the action at tap time. Later calls just swap the action,
  // and null silences the platform.
  if (wired || !button) return;
  wired = true;
  engine::Ref<UIPlat> self(this);
  button->onClick.AddListener([self] {
    if (self) self->click();
  });
}

void UIPlat::click() {
  if (clickAction) clickAction(index_);
}

void UIPlat::playDisappearAni() {
  if (animator) animator->Play("disappear");
}

void UIPlat::playNormalLoop() {
  if (animator) animator->Play("normal_loop");
}

engine::Vector3 UIPlat::GetFailedPos(int32_t index) const {
  // Index 0 finds "FailPos1"; a missing child falls back to the platform's own position.
  engine::Transform* pos = transform()->Find("FailPos" + std::to_string(index + 1));
  return pos ? pos->position() : transform()->position();
}

void UIPlat::Show() { gameObject()->SetActive(true); }
void UIPlat::Hide() { gameObject()->SetActive(false); }

}  // namespace Activity::TMWinStreak

ENGINE_REGISTER_COMPONENT(Activity::TMWinStreak::UIPlat);
