// The attachable diamond counter.
#include "ui/widgets/counters/UIDiamondCornerCommon.h"

#include "services/HapticService.h"
#include "economy/DiamondModel.h"
#include "monetisation/PurchaseSubSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "economy/UserData.h"

UIDiamondCornerCommon* UIDiamondCornerCommon::AddOn(engine::Transform* t, bool show_add) {
  if (!t) return nullptr;
  auto* counter = CommonUtils::GetOrAddComponent<UIDiamondCornerCommon>(t);
  if (auto* add = t->Find("ButtonAdd")) add->gameObject()->SetActive(show_add);
  counter->Refresh();
  return counter;
}

void UIDiamondCornerCommon::Awake() {
  if (auto button = gameObject()->GetComponent<engine::Button>())
    button->onClick.AddListener([this] { OnClicked(); });
  if (auto* add = transform()->Find("ButtonAdd"))
    if (auto button = add->gameObject()->GetComponent<engine::Button>())
      button->onClick.AddListener([this] { OnClicked(); });
  onDiamond_ = Framework::EventListener([this](Framework::BaseEvent&) { Refresh(); });
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::DiamondChangedEventd::Type, onDiamond_);
}

void UIDiamondCornerCommon::OnDestroy() {
  if (Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::DiamondChangedEventd::Type, onDiamond_);
}

void UIDiamondCornerCommon::Refresh() {
  if (!iconSet_)
    if (auto* t = transform()->Find("Icon"))
      if (auto image = t->gameObject()->GetComponent<engine::Image>()) {
        image->SetSprite(UserData::GetResourceIcon(ResourceId::Diamond));
        iconSet_ = true;
      }
  if (auto* t = transform()->Find("Text"))
    if (auto text = t->gameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(DiamondModel::Instance()->DiamondNumber()));
}

void UIDiamondCornerCommon::OnClicked() {
  HapticService::Vibrate();
  PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
  if (ClickCB) ClickCB();
}

ENGINE_REGISTER_COMPONENT(UIDiamondCornerCommon);
