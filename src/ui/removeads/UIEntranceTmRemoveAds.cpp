// The remove-ads offer's lobby entrances.
#include "ui/removeads/UIEntranceTmRemoveAds.h"

#include <memory>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Installed.h"
#include "engine/ui/Selectable.h"
#include "monetisation/removeads/RemoveAdsModel.h"
#include "progress/entrances/ControlCenterModel.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "sdk/util/DebugUtil.h"
#include "ui/removeads/UITMNoADSController.h"

namespace RemoveAds {

namespace {

// The registry keeps its entities weakly: these are the offer's own.
struct Entities {
  // Both pointers are null until RegisterEntrances fills them, and calling it again releases this
  // hold on the earlier entities.
  std::shared_ptr<EntranceEntity> plain, discount;
};
Entities& Held() {
  static engine::Installed<Entities> held;
  return held.Get();
}

}  // namespace

// T is the component put on the new node, so one body serves both entrances. A null parent gives
// null without a log; a missing asset gives null with one.
template <typename T>
engine::Transform* UIEntranceTmRemoveAds::CreateFrom(const char* asset, engine::Transform* parent) {
  if (!parent) return nullptr;
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(asset);
  if (!prefab) {
    QuenlowSDK::DebugUtil::LogError("RemoveAds entrance: {0} is missing", asset);
    return nullptr;
  }
  auto go = engine::Instantiate(prefab, parent, false);
  if (!go) return nullptr;
  // The component is added by code, so the prefab itself need not carry it. T also settles which
  // OfferType a later tap reports.
  engine::Ref<T> view = go->template AddComponent<T>();
  if (auto button = go->template GetComponent<engine::Button>()) {
    engine::Ref<T> target = view;
    // The listener tests its Ref first, so a tap that arrives after the component is gone does
    // nothing.
    button->onClick.AddListener([target] {
      if (target) target->OnClick();
    });
  }
  return go->transform();
}

engine::Transform* UIEntranceTmRemoveAds::Create(engine::Transform* parent) {
  return CreateFrom<UIEntranceTmRemoveAds>(kAsset, parent);
}

// kAsset here is this class's own constant, which hides the inherited one. The method therefore
// needs its own body although it reads like the base version.
engine::Transform* UIEntranceTmRemoveDiscount::Create(engine::Transform* parent) {
  return CreateFrom<UIEntranceTmRemoveDiscount>(kAsset, parent);
}

bool UIEntranceTmRemoveAds::IsShow() { return Model::Instance()->CanShow(); }

void UIEntranceTmRemoveAds::RegisterEntrances() {
  auto& held = Held();
  auto make = [](const char* type, EntranceFuncCreate create, int32_t offer) {
    auto entity = std::make_shared<EntranceEntity>(type);
    // CanCreate captures the offer index by value and asks the model on each call, so an offer
    // that appears in the list after registration is still picked up.
    entity->Create = std::move(create);
    // An entrance whose offer the list lacks would open nothing.
    entity->CanCreate = [offer] { return IsShow() && Model::Instance()->ShopIdOf(offer).has_value(); };
    return entity;
  };
  // Each entity is stored before it is registered. One kept only in a local would die when this
  // function returns, and the registry's weak entry with it.
  held.plain = make(kType, &UIEntranceTmRemoveAds::Create, 0);
  held.discount = make(UIEntranceTmRemoveDiscount::kType, &UIEntranceTmRemoveDiscount::Create, 1);
  ControlCenterModel::Instance()->RegisterEntrance(held.plain);
  ControlCenterModel::Instance()->RegisterEntrance(held.discount);
}

void UIEntranceTmRemoveAds::OnClick() {
  Quenlow::AudioManager::PlaySound("sfx_ui_btn_tap");
  // OfferType is virtual: 0 for the plain entrance, 1 for the discounted one. The same number goes
  // to the window data and to BINoAdClick.
  const int32_t type = OfferType();
  auto data = std::make_shared<UITmRemoveAdsData>();
  data->type = type;
  UITMNoADSController::Open(data);
  Model::Instance()->BINoAdClick("2", type);
}

}  // namespace RemoveAds

ENGINE_REGISTER_COMPONENT(RemoveAds::UIEntranceTmRemoveAds);
ENGINE_REGISTER_COMPONENT(RemoveAds::UIEntranceTmRemoveDiscount, RemoveAds::UIEntranceTmRemoveAds);
