// The shared diamond counter.
#include "ui/widgets/UIDiamondCornerCommon.h"

#include <string>

#include "app/GameMain.h"
#include "economy/DiamondModel.h"
#include "economy/shop/PurchaseSubSystem.h"
#include "engine/ui/Selectable.h"
#include "framework/core/Events.h"

// Equips a node with a diamond count and an optional shop button. AddOn reuses a counter already
// there, wires its children and writes the first count; while the component is enabled, diamond
// events call Refresh.
UIDiamondCornerCommon* UIDiamondCornerCommon::AddOn(engine::GameObject* t, bool show_add) {
  if (!t) return nullptr;
  auto counter = t->GetComponent<UIDiamondCornerCommon>();
  if (!counter) counter = t->AddComponent<UIDiamondCornerCommon>();
  if (auto* text = t->transform()->Find("Text")) counter->m_Text = text->gameObject()->GetComponent<engine::Text>();
  if (auto* add = t->transform()->Find("ButtonAdd")) {
    add->gameObject()->SetActive(show_add);
    if (auto button = add->gameObject()->GetComponent<engine::Button>()) {
      // Calling AddOn again on the same node would otherwise stack handlers and open the shop
      // several times per tap.
      button->onClick.RemoveAllListeners();
      // The button can outlive the counter, so the handler checks its reference before using it.
      button->onClick.AddListener([self = engine::Ref<UIDiamondCornerCommon>(counter.get())] {
        if (self) self->OnAddClicked();
      });
    }
  }
  counter->Refresh();
  return counter.get();
}

void UIDiamondCornerCommon::Refresh() {
  if (m_Text) m_Text->SetText(std::to_string(DiamondModel::DiamondNumber()));
}

void UIDiamondCornerCommon::OnEnable() {
  // The flag pairs each subscription with one removal, so repeated enables cannot register the
  // listener twice.
  if (m_Listening) return;
  m_Listener = Framework::EventListener([this](Framework::BaseEvent&) { Refresh(); });
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::DiamondChangedEventd::Type, m_Listener);
  m_Listening = true;
}

void UIDiamondCornerCommon::OnDisable() {
  if (!m_Listening) return;
  Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::DiamondChangedEventd::Type, m_Listener);
  m_Listening = false;
}

void UIDiamondCornerCommon::OnAddClicked() {
  GameMain::Vibrate();
  PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
  if (ClickCB) ClickCB();
}

ENGINE_REGISTER_COMPONENT(UIDiamondCornerCommon);
