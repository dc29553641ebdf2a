// The triple-match out-of-lives popup.
#include "ui/triplematch/UIOutLivesController.h"

#include "economy/ItemAutoClaimModel.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "services/LocalizationManager.h"
#include "triplematch/TMatchSettlementModel.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UITMatchStoreBase.h"

namespace {
// Shows the lives held and a running countdown, and sells a refill for coins. RefreshView sets the
// labels, the time group and the refill button from ItemModel and the refill offer, while
// RefreshCountDown writes the time text and calls RefreshView when the countdown passes between
// its finite and unlimited forms. Opening runs both and registers an item listener, which closing
// or destruction removes. In between, life changes reach RefreshView through that listener, and
// the passing of time reaches RefreshCountDown through Update.
void Write(const engine::Ref<engine::GameObject>& node, const std::string& value) {
  if (!node) return;
  // An unchanged string is not set again, so repeated refreshes cause no needless text update.
  if (auto text = node->GetComponent<engine::Text>())
    if (text->text() != value) text->SetText(value);
}
}  // namespace

UIOutLivesController* UIOutLivesController::Open() {
  return UIManager::Instance()->OpenWindow<UIOutLivesController>(Path, nullptr, UIWindowType::PopupTip);
}

void UIOutLivesController::PrivateAwake() {
  m_coinText = engine::Ref<engine::GameObject>(FindObj("Root/ButtonGruop/RefillButton/Button/Coin/NumberText"));
  m_numberText = engine::Ref<engine::GameObject>(FindObj("Root/MiddleGruop/NomberText"));
  m_timeGroup = engine::Ref<engine::GameObject>(FindObj("Root/MiddleGruop/TimeGroup"));
  m_countDownText = engine::Ref<engine::GameObject>(FindObj("Root/MiddleGruop/TimeGroup/TimeText"));
  if (auto* go = FindObj("Root/ButtonGruop/RefillButton/Button")) m_refillButton = go->GetComponent<engine::Button>();
  BindEvent(m_refillButton.get(), [this] { OnRefillClick(); });
  BindEvent("Root/CloseButton", [this] { CloseWindowWithinUIMgr(true); });
  if (auto* setting = FindObj("Root/ButtonGruop/SettingButton")) setting->SetActive(false);
  // The lambda holds a raw this, so the listener must be removed before the controller goes away.
  // It is kept in a member so that removal passes the same object that was registered.
  onItemUpdate_ = Framework::EventListener([this](Framework::BaseEvent& e) {
    auto* update = dynamic_cast<Framework::ItemUpdateEvent*>(&e);
    if (update && update->Id == kLife) RefreshView();
  });
}

void UIOutLivesController::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  RefreshView();
  RefreshCountDown();
  // The flag stops a second open, with no close in between, from registering the listener twice.
  if (!listening_) Framework::EventDispatcher::Instance()->AddEventListener(Framework::ItemUpdateEvent::Type, onItemUpdate_);
  listening_ = true;
}

// Reached from both OnCloseWindow and OnDestroy; the flag turns the second call into a no-op.
void UIOutLivesController::StopListening() {
  if (!listening_) return;
  listening_ = false;
  if (Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::ItemUpdateEvent::Type, onItemUpdate_);
}

void UIOutLivesController::OnCloseWindow(bool) { StopListening(); }
void UIOutLivesController::OnDestroy() { StopListening(); }

void UIOutLivesController::RefreshView() {
  auto* items = ItemModel::Instance();
  int32_t n = items->GetNum(kLife), m = items->GetItemMax(kLife);
  auto offer = TMatchSettlementModel::RefillOffer();
  Write(m_numberText, std::to_string(n));
  Write(m_coinText, std::to_string(offer.cost));
  bool unlimited = items->GetCountdown(kLife) != 0;
  auto* loc = LocalizationManager::Instance();
  bool canRefill = offer.offered && !unlimited && !items->IsNumMax(kLife);
  // Hidden while lives are full or unlimited. The unlimited branch below turns it on again,
  // because the unlimited time left is shown inside this same group.
  if (m_timeGroup) m_timeGroup->SetActive(!items->IsNumMax(kLife) && !unlimited);
  if (m_refillButton) m_refillButton->gameObject()->SetActive(canRefill);
  // Replaces the plain count written above: 5 lives of 5 pass "5/5" to the localized format. An
  // unlimited period then overwrites this as well, so the order of the writes decides which text
  // stays.
  if (items->IsNumMax(kLife) || unlimited)
    Write(m_numberText, loc->GetLocalizedStringWithFormat("ui_lives_fulllives_info_2", TextFormat::Format("{0}/{1}", n, m)));
  if (unlimited) {
    if (m_timeGroup) m_timeGroup->SetActive(true);
    Write(m_numberText, loc->GetLocalizedString("ui_common_icon_live"));
  }
}

void UIOutLivesController::RefreshCountDown() {
  shownCountdown_ = CountdownShown();
  auto* items = ItemModel::Instance();
  uint64_t unlimited = items->GetCountdown(kLife);
  if (unlimited == 0) {
    int64_t next = ItemAutoClaimModel::HasInstance() ? ItemAutoClaimModel::Instance()->GetNextClaimCD(kLife) : 0;
    Write(m_countDownText, CommonUtils::FormatLongToTimeStr(std::max<int64_t>(next, 0), false));
    // The flag is true while the finite form is the one last shown, so RefreshView runs once when
    // the form changes and not with each new second. It starts true, so opening during an
    // unlimited period refreshes the view a second time.
    if (!m_isTMEnergy) {
      RefreshView();
      m_isTMEnergy = true;
    }
    return;
  }
  Write(m_countDownText, CommonUtils::GetLimitTimeNumText(static_cast<int32_t>(unlimited / 1000)));
  if (m_isTMEnergy) {
    RefreshView();
    m_isTMEnergy = false;
  }
}

void UIOutLivesController::Update() {
  // Looked at every frame; the text is formatted again only when the second it shows or its form changes.
  if (!IsWindowOpened()) return;
  if (CountdownShown() == shownCountdown_) return;
  RefreshCountDown();
}

// Folds both countdowns into one comparable number: 90500 ms to the next life gives 90, while
// 90500 ms of unlimited time gives -91. The extra -1 keeps the last unlimited second at -1,
// distinct from a finite 0.
int64_t UIOutLivesController::CountdownShown() {
  const uint64_t unlimited = ItemModel::Instance()->GetCountdown(kLife);
  if (unlimited != 0) return -1 - static_cast<int64_t>(unlimited / 1000);
  const int64_t next = ItemAutoClaimModel::HasInstance() ? ItemAutoClaimModel::Instance()->GetNextClaimCD(kLife) : 0;
  return std::max<int64_t>(next, 0) / 1000;
}

void UIOutLivesController::OnRefillClick() {
  if (refilling_) return;
  if (m_refillButton) m_refillButton->SetInteractable(false);
  int64_t bought = 0;
  switch (TMatchSettlementModel::Refill(&bought)) {
    case TMatchSettlementModel::RefillResult::NeedCoins:
      UITMatchShopPopupController::Open();
      // Pressable again, so the player can get coins in the shop and retry from this popup.
      if (m_refillButton) m_refillButton->SetInteractable(true);
      return;
    case TMatchSettlementModel::RefillResult::Refused:
      return;
    case TMatchSettlementModel::RefillResult::Bought: break;
  }
  // Set only after a purchase, so further clicks are ignored while the lives fly and the popup
  // waits to close.
  refilling_ = true;
  // The popup may be gone before the flight ends, so the callback tests a Ref instead of relying
  // on this.
  engine::Ref<UIOutLivesController> self(this);
  ItemFlyModel::Instance()->PlayItemAdd(kLife, static_cast<int32_t>(bought), m_coinText ? m_coinText->transform() : nullptr,
                                        [self] {
                                          if (self) self->CloseWindowWithinUIMgr(true);
                                        });
}

ENGINE_REGISTER_COMPONENT(UIOutLivesController, UIWindowController);
