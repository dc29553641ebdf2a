// The diamond shop window.
#include "ui/shop/UIShopController.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/SfxNameConst.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "services/AudioManager.h"
#include "services/HapticService.h"
#include "ui/widgets/counters/UIDiamondCornerCommon.h"

// Fills the diamond shop with cells each time it opens and tears the old ones down first. Awake
// wires the fixed parts; opening clears the content, puts the active bundle's cell on top and adds
// one cell per pack row. The window owns the cell objects and passes itself to them as host,
// through which a single bundle cell can be taken out again.
void UIShopController::PrivateAwake() {
  if (auto* group = FindObj("Root/CurrencyBarDiamondGroup")) UIDiamondCornerCommon::AddOn(group->transform(), false);
  AddClickListener("Root/ButtonClose", [this] { OnCloseClicked(); });
  if (auto* root = FindObj("Root")) CommonUtils::AlignWithNotch(dynamic_cast<engine::RectTransform*>(root->transform()));
}

// Clear runs first, so a second opening doesn't stack new cells under the old ones. A missing
// content node ends the fill there.
void UIShopController::OnOpenWindow(const WindowArgs&) {
  Clear();
  auto* content = FindObj(kContent);
  if (!content) return;
  // The shop place's bundle sits on top of the packs.
  auto* strategies = StrategySubSystem::Instance();
  // The update comes before the read, so that the bundle is chosen for this opening.
  strategies->UpdateBundle(BundleShowPos::Shop);
  if (auto bundle = strategies->GetActiveBundle(BundleShowPos::Shop)) {
    if (auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>("Prefabs/UI/" + bundle->ui_path)) {
      auto go = engine::Instantiate(prefab, content->transform(), false);
      go->transform()->SetAsFirstSibling();
      auto cell = std::make_unique<ShopDiscountCoinItem>();
      cell->Init(go.get(), *bundle, this);
      m_DiscountItems.push_back(std::move(cell));
    } else {
      QuenlowSDK::DebugUtil::LogError("Shop bundle {0} has no cell at Prefabs/UI/{1}", bundle->id, bundle->ui_path);
    }
  }
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>("Prefabs/UI/Shop/ShopItem");
  // Without the pack prefab the bundle cell, if there is one, stands alone.
  if (!prefab) return;
  for (const auto& row : IapDataConfigManager::Instance()->GetAllShopItems()) {
    auto go = engine::Instantiate(prefab, content->transform(), false);
    auto cell = std::make_unique<ShopCoinItem>();
    cell->Init(go.get(), row, this);
    m_CoinItems.push_back(std::move(cell));
  }
}

void UIShopController::OnCloseClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  CloseWindowWithinUIMgr(true);
}

void UIShopController::OnCloseWindow(bool) {}

void UIShopController::RemoveDiscountItem(ShopDiscountCoinItem* item) {
  // Found by address; an item not in the list is ignored. The erase destroys the cell, so the
  // caller's pointer is dead once this returns.
  auto it = std::find_if(m_DiscountItems.begin(), m_DiscountItems.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_DiscountItems.end()) return;
  (*it)->Release();
  m_DiscountItems.erase(it);
}

void UIShopController::Clear() {
  // Bundle cells are released before their objects go, while pack cells are simply dropped. The
  // loop at the end destroys every child of the content, whoever put it there.
  for (auto& cell : m_DiscountItems) cell->Release();
  m_DiscountItems.clear();
  m_CoinItems.clear();
  if (auto* content = FindObj(kContent))
    for (auto* child : content->transform()->children()) engine::Destroy(child->gameObject());
}

ENGINE_REGISTER_COMPONENT(UIShopController, UIWindow);
