// A rewarded-video shop step.
#include "ui/shop/RVShopOneUIItem.h"

#include "engine/ui/Selectable.h"
#include "framework/core/ConstDefine.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsTween.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "services/LocalizationManager.h"
#include "ui/shop/ShopRewardCell.h"
#include "ui/widgets/helpers/NodeViews.h"
#include "ui/windows/UITextHintController.h"

namespace {
// Asks anew on each call, so the answer follows the ad's current readiness.
bool AdReady() { return AdSubSystem::Instance()->CanPlayRV(ConstDefine::RVShop); }
void Tip(const char* key) { UITextHintController::ShowTip(LocalizationManager::Instance()->GetLocalizedString(key)); }
}  // namespace

// The node, index and host are stored before UpdateState() runs, because it reads the node and may
// start a routine on the host.
void RVShopOneUIItem::Init(engine::GameObject* go, const RVShopItem& rvs, int32_t state, int32_t index,
                           IRVShopWindowHost* parent) {
  _go = engine::Ref<engine::GameObject>(go);
  _data = rvs;
  _index = index;
  _parent = parent;
  NodeViews::Show(go, "UIBg1", !rvs.is_purple);
  NodeViews::Show(go, "UIBg2", rvs.is_purple);
  // Both listeners hold a bare `this`; Release() removes them and must run before the item goes.
  if (auto b = NodeViews::ComponentAt<engine::Button>(go, "ButtonWatch/Root"))
    b->onClick.AddListener([this] { OnWatchAdClicked(); });
  if (auto b = NodeViews::ComponentAt<engine::Button>(go, "ButtonLoading/Root"))
    b->onClick.AddListener([this] { OnLoadingClicked(); });
  UpdateState(state);
  if (auto* group = NodeViews::Node(go, "RewardGroup")) {
    // Hides the whole group first, so only cells that match a bonus are visible: two bonuses show
    // two cells.
    for (auto* child : group->transform()->children()) child->gameObject()->SetActive(false);
    for (size_t i = 0; i < rvs.bonus.size(); ++i) {
      auto* cell = ShopRewardCell::NthItem(group, i);
      if (!cell) continue;
      cell->SetActive(true);
      if (auto rd = Quenlow::AdDataConfigManager::Instance()->GetBonus(rvs.bonus[i])) ShopRewardCell::Fill(cell, *rd);
    }
  }
  if (parent && parent->RoutineHost()) {
    // The weak token stops the delayed animation once the item is released. Step 4 starts 0.4
    // after the call, step 0 without delay.
    std::weak_ptr<int> alive = _alive;
    engine::Ref<engine::GameObject> step = _go;
    parent->RoutineHost()->StartCoroutine(CommonUtils::DelayWork(_index * 0.1f, [alive, step] {
      if (!alive.expired() && step) ShopRewardCell::PlayIfAnimated(step.get(), "Appear");
    }));
  }
}

// State 0 can be watched, 1 is locked and 2 is finished. Another value changes no node but is
// still stored.
void RVShopOneUIItem::UpdateState(int32_t state) {
  engine::GameObject* go = _go.get();
  // Compares with the previous state, so it must be worked out before _state is overwritten at the
  // end. Only a change from 1 to 0 counts; a repeated 0 does not replay the effect.
  const bool unlocked = state == 0 && _state == 1;
  switch (state) {
    case 0:
      if (unlocked && AdReady()) {
        NodeViews::Show(go, "ButtonWatch/ep_LockBroken", true);
        // The routine captures the effect node rather than `this`, so the effect is switched off
        // even if the item has been released meanwhile.
        engine::Ref<engine::GameObject> effect(NodeViews::Node(go, "ButtonWatch/ep_LockBroken"));
        if (_parent && _parent->RoutineHost())
          _parent->RoutineHost()->StartCoroutine(CommonUtils::DelayWork(kUnlockEffectTime, [effect] {
            if (effect) effect->SetActive(false);
          }));
      }
      NodeViews::Show(go, "UIFinish", false);
      // An open step without a ready ad shows the loading button, whose tap only gives a hint.
      // Another UpdateState(0) is needed to swap it for the watch button once an ad is ready.
      if (AdReady()) {
        NodeViews::Show(go, "ButtonWatch", true);
        NodeViews::Show(go, "ButtonLoading", false);
        _lock = false;
        NodeViews::Show(go, "ButtonWatch/Root/UILock", false);
      } else {
        NodeViews::Show(go, "ButtonWatch", false);
        NodeViews::Show(go, "ButtonLoading", true);
      }
      break;
    case 1:
      NodeViews::Show(go, "UIFinish", false);
      NodeViews::Show(go, "ButtonWatch", true);
      NodeViews::Show(go, "ButtonLoading", false);
      _lock = true;
      NodeViews::Show(go, "ButtonWatch/Root/UILock", true);
      break;
    case 2:
      NodeViews::Show(go, "UIFinish", true);
      NodeViews::Show(go, "ButtonWatch", false);
      NodeViews::Show(go, "ButtonLoading", false);
      break;
    default: break;
  }
  _state = state;
}

// Vibration and sound come before the lock check, so a locked step also responds to the tap. An
// open one passes its index to the host, which plays the ad.
void RVShopOneUIItem::OnWatchAdClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  if (_lock) {
    Tip("UI_RV_shop_lock_hint");
    return;
  }
  if (_parent) _parent->OnWatchRVShop(_index);
}

void RVShopOneUIItem::OnLoadingClicked() { Tip("UI_loading_ADS"); }

void RVShopOneUIItem::FlyOut() {
  if (_go) ShopRewardCell::PlayIfAnimated(_go.get(), "Close");
}

// Replacing the token destroys the old one, so weak copies held by delayed work expire, while a
// later Init() has a valid token to hand out.
void RVShopOneUIItem::Release() {
  _alive = std::make_shared<int>(0);
  for (const char* path : {"ButtonWatch/Root", "ButtonLoading/Root"})
    if (auto b = NodeViews::ComponentAt<engine::Button>(_go.get(), path)) b->onClick.RemoveAllListeners();
}
