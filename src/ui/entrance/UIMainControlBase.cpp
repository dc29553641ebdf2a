// A clickable control of the main screen.
#include "ui/entrance/UIMainControlBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/scene/ComponentUtils.h"

void UIMainControlBase::Awake() {
  isUnlock = true;
  isShow = true;
  // Either flag alone would keep the control active, and both were just set.
  gameObject()->SetActive(isUnlock || isShow);
  btn = GetComponent<engine::Button>();
  // A control without a Button gets no click handler, and the rest of the set-up stands.
  if (btn) {
    engine::Ref<UIMainControlBase> self(this);
    Framework::ButtonUtils::Add(btn.get(), [self] {
      if (self) self->OnClickButton();
    });
  }
}

ENGINE_REGISTER_COMPONENT(UIMainControlBase);
