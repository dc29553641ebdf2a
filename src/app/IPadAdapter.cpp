// Tablet fitting.
#include "app/IPadAdapter.h"

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/media/Animator.h"
#include "engine/media/SendMessage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "sdk/util/DebugUtil.h"

// Fits an object to tablet-shaped screens once at start: it scales it by how the screen's height
// to width compares with 4:3, moves it to match and can swap its animator controller. Other
// screens get a plain scale of one.
ENGINE_REGISTER_COMPONENT(IPadAdapter);

void IPadAdapter::Start() {
  auto* t = transform();
  if (!CommonUtils::IsLE_16_9()) {
    t->SetLocalScale({1, 1, 1});
    return;
  }
  // 1536 by 2048 gives 1, so ScalePad applies unchanged; 1200 by 1920 gives 1.2.
  float ratio = (static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width())) /
                1.3333334f;
  t->SetLocalScale({ScalePad * ratio, ScalePad * ratio, 1});
  QuenlowSDK::DebugUtil::Log("radio =  {0}", ratio);
  if (auto* rect = dynamic_cast<engine::RectTransform*>(t)) {
    auto pos = rect->anchoredPosition();
    // YAdjust is added before scaling: y 100 with YAdjust 20 and ratio 1.2 ends at 144.
    rect->SetAnchoredPosition({pos.x, (pos.y + YAdjust) * ratio});
  }
  if (!ChangeController.empty())
    if (auto animator = gameObject()->GetComponent<engine::Animator>())
      if (auto controller = engine::Resources::Load<engine::RuntimeAnimatorController>(ChangeController)) {
        animator->SetRuntimeAnimatorController(controller);
        engine::SendMessage(gameObject(), "OnAnimationEvent", "OnIPadChangeAnimator",
                            engine::SendMessageOptions::DontRequireReceiver);
      }
}
