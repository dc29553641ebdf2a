// The hidden tap series that opens the asset check.
#include "debug/EnterAssetCheck.h"

#include "debug/AssetCheck.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Graphic.h"

namespace QuenlowSDK::Asset {

// Awake puts a listener on each control's button; a tap raises that side's counter and goes on to
// Enter, which compares both. With loopTime at 1, five taps on each side clear the counters and
// lower loopTime to 0, and the next five on each side start the check: twenty taps in all.
ENGINE_REGISTER_COMPONENT(EnterAssetCheck);

void EnterAssetCheck::Awake() {
  auto bind = [this](const char* path, void (EnterAssetCheck::*onClick)()) {
    engine::Transform* control = transform()->Find(path);
    if (!control) return;
    // A label takes taps once it is a raycast target with a button of its own.
    if (auto graphic = control->gameObject()->GetComponent<engine::Graphic>()) graphic->raycastTarget = true;
    auto button = control->gameObject()->GetComponent<engine::Button>();
    if (!button) button = control->gameObject()->AddComponent<engine::Button>();
    // The button sits on another object, so its listener keeps a Ref and tests it on each tap
    // rather than holding a bare this.
    engine::Ref<EnterAssetCheck> self(this);
    button->onClick.AddListener([self, onClick] {
      if (self) (self.get()->*onClick)();
    });
  };
  bind(kLeftControl, &EnterAssetCheck::LeftOnClick);
  bind(kRightControl, &EnterAssetCheck::RightOnClick);
}

void EnterAssetCheck::LeftOnClick() {
  ++leftCnt;
  Enter();
}

void EnterAssetCheck::RightOnClick() {
  ++rightCnt;
  Enter();
}

void EnterAssetCheck::Enter() {
  // Equality, not a minimum: a sixth tap on one side before the other has its five no longer
  // matches.
  if (enter || leftCnt != kTapTarget || rightCnt != kTapTarget) return;
  if (loopTime < 1) {
    enter = true;
    AssetCheck::CheckStart();
    return;
  }
  --loopTime;
  leftCnt = rightCnt = 0;
}

}  // namespace QuenlowSDK::Asset
