// The attachable diamond counter.
#include "ui/widgets/counters/UIDiamondCornerCommon.h"

#include "economy/DiamondModel.h"
#include "economy/UserData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/Selectable.h"
#include "framework/core/Events.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "monetisation/PurchaseSubSystem.h"
#include "services/HapticService.h"

namespace {
// The whole part, toward zero, of the way from `from` to `to` that `share` of the count has gone.
int32_t Along(int32_t from, int32_t to, float share) {
  // Subtracts in 64 bits, since the difference of two int32 values can overflow. From 100 to 250
  // at share 0.5 gives 175; from 10 to 5 it gives 8, as -2.5 is cut to -2.
  return from + static_cast<int32_t>(share * static_cast<float>(static_cast<int64_t>(to) - from));
}
}  // namespace

UIDiamondCornerCommon* UIDiamondCornerCommon::AddOn(engine::Transform* t, bool show_add) {
  if (!t) return nullptr;
  // An existing counter is reused, so attaching twice does not add a second one.
  auto* counter = CommonUtils::GetOrAddComponent<UIDiamondCornerCommon>(t);
  counter->ShowAddBtn(show_add);
  return counter;
}

void UIDiamondCornerCommon::ShowAddBtn(bool show) {
  if (auto* add = transform()->Find("ButtonAdd")) add->gameObject()->SetActive(show);
  if (auto button = gameObject()->GetComponent<engine::Button>()) button->SetInteractable(show);
}

void UIDiamondCornerCommon::Awake() {
  if (auto* t = transform()->Find("Text")) m_DiamondText = t->gameObject()->GetComponent<engine::Text>();
  if (auto* t = transform()->Find("Icon"))
    if (auto image = t->gameObject()->GetComponent<engine::Image>()) image->SetSprite(UserData::GetResourceIcon(ResourceId::Diamond));
  onDiamond_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnDiamondChanged(e); });
  // Registered from Awake to OnDestroy rather than by enabling, so the target amount is also
  // updated while the node is hidden.
  Framework::EventDispatcher::Instance()->AddEventListener(Framework::DiamondChangedEventd::Type, onDiamond_);
  m_DiamondChangeTime = DefaultDiamondChangeTime;
  if (auto button = gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnBuyCoin(); });
  // The plus sign is a button of its own on some counters.
  if (auto* add = transform()->Find("ButtonAdd"))
    if (auto button = add->gameObject()->GetComponent<engine::Button>()) button->onClick.AddListener([this] { OnBuyCoin(); });
  // Shows the first amount without counting up from zero. As m_Shown starts at -1, even an amount
  // of 0 gets written.
  UpdateDiamond(false, 0);
}

void UIDiamondCornerCommon::OnDestroy() {
  if (Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Framework::DiamondChangedEventd::Type, onDiamond_);
}

void UIDiamondCornerCommon::OnDiamondChanged(Framework::BaseEvent& e) {
  // A time of 0 selects the default duration. With AutoUpdate off, the owner has to call
  // UpdateDiamond itself.
  if (AutoUpdate && dynamic_cast<Framework::DiamondChangedEventd*>(&e)) UpdateDiamond(true, 0);
}

void UIDiamondCornerCommon::UpdateDiamond(bool ani, float change_time) {
  const int32_t held = DiamondModel::Instance()->DiamondNumber();
  if (!ani) {
    // Stops a count under way, or the next Update would overwrite the amount shown here.
    m_DoAni = false;
    m_DiamondCount = held;
    Show(held);
    return;
  }
  // A count under way restarts from the amount it shows now.
  if (m_DoAni) m_DiamondCount = Along(m_DiamondCount, m_NextDiamondCount, m_TimeCount / m_DiamondChangeTime);
  // Reset only after the restart amount is worked out from the old time, target and duration: a
  // count from 100 to 200 broken off at a quarter restarts from 125.
  m_TimeCount = 0;
  m_NextDiamondCount = held;
  // The lower limit also keeps the divisor in Along's share above zero.
  m_DiamondChangeTime = change_time > 0.001f ? change_time : DefaultDiamondChangeTime;
  m_DoAni = true;
}

void UIDiamondCornerCommon::Update() {
  if (!m_DoAni) return;
  m_TimeCount += engine::Time::deltaTime();
  if (m_TimeCount >= m_DiamondChangeTime) {
    m_DoAni = false;
    // Lands on the exact target, whatever the last frame's length or the float rounding.
    m_DiamondCount = m_NextDiamondCount;
    Show(m_DiamondCount);
    return;
  }
  // Computed from the fixed start each frame, so rounding errors do not add up.
  Show(Along(m_DiamondCount, m_NextDiamondCount, m_TimeCount / m_DiamondChangeTime));
}

void UIDiamondCornerCommon::Show(int32_t amount) {
  // The text changes only with the number, so a quiet counter costs nothing.
  if (amount == m_Shown) return;
  m_Shown = amount;
  if (m_DiamondText) m_DiamondText->SetText(std::to_string(amount));
}

void UIDiamondCornerCommon::OnBuyCoin() {
  HapticService::Vibrate();
  PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
  if (ClickCB) ClickCB();
}

ENGINE_REGISTER_COMPONENT(UIDiamondCornerCommon);
