// The home screen's entrances and their countdowns.
#include "ui/home/UIMainGroupEntrancesPart.h"

#include "analytics/QLBI.h"
#include "economy/UserData.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Selectable.h"
#include "framework/core/Events.h"
#include "framework/core/UINameConst.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsScreen.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/StrategySubSystem.h"
#include "monetisation/passes/HVBattlePass.h"
#include "services/AudioManager.h"
#include "ui/home/UIMainGroupController.h"

namespace {

// Game events of the entrance clicks, by their numbers.
constexpr auto kEndlessShopClick = static_cast<GameEventType>(135);
constexpr auto kNewPlayerBoostBundleClick = static_cast<GameEventType>(108);

// Entrances that the layout lacks stay null references, so callers can switch them on or off
// without a check of their own.
void SetActive(const engine::Ref<engine::GameObject>& go, bool active) {
  if (go) go->SetActive(active);
}

// Looks the rules up through the controller's static pointer on each call, so rules swapped in
// later take effect at the next refresh, tick or tap. The pointer must not be null when that
// happens.
HomeEntranceRules& Rules() { return *UIMainGroupController::Rules; }

}  // namespace

// Finds the entrance objects under the owner and wires their taps. The mail button is only found
// and hidden here; its tap is wired in Tarvel_OnOpenWindow and removed again on close, so it
// follows the window's open state instead.
void UIMainGroupEntrancesPart::Bind(UIMainGroupController& owner) {
  m_Owner = engine::Ref<UIMainGroupController>(&owner);
  engine::Ref<UIMainGroupEntrancesPart> self(this);
  // A missing object or button path leaves that entrance unbound. The handler runs through `self`,
  // which is tested when the tap arrives, because the button's callback may outlive this part.
  auto bind = [&owner, self](engine::GameObject* go, void (UIMainGroupEntrancesPart::*handler)()) {
    if (!go) return;
    owner.BindEvent(go->GetComponent<engine::Button>().get(), [self, handler] {
      if (self) (self.get()->*handler)();
    }, false);
  };
  // The entrances whose handler gives the tick and the click sound itself.
  auto listen = [&owner, self](engine::GameObject* go, void (UIMainGroupEntrancesPart::*handler)()) {
    if (!go) return;
    owner.AddClickListener(go->GetComponent<engine::Button>().get(), [self, handler] {
      if (self) (self.get()->*handler)();
    });
  };
  // Returns a null text when the object or its "TextGroup/Text" child is missing; the refresh
  // methods then still show or hide the entrance and just skip writing the time.
  auto textAt = [](engine::GameObject* go) -> engine::Ref<engine::Text> {
    engine::Transform* t = go ? go->transform()->Find("TextGroup/Text") : nullptr;
    return t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
  };
  m_MailGO = engine::Ref<engine::GameObject>(owner.Child("Root/LeftGroup/ButtonMail"));
  SetActive(m_MailGO, false);
  m_Download.go = engine::Ref<engine::GameObject>(owner.Child("Root/Bottom/MsgUI/ButtonDownLoad"));
  listen(m_Download.go.get(), &UIMainGroupEntrancesPart::OnDownloadWindowClicked);
  m_RVShop.go = engine::Ref<engine::GameObject>(owner.Child("Root/RightGroup/ButtonRVShop"));
  m_RVShop.text = textAt(m_RVShop.go.get());
  listen(m_RVShop.go.get(), &UIMainGroupEntrancesPart::OnRVShopClicked);
  m_EndlessShop.go = engine::Ref<engine::GameObject>(owner.Child("Root/RightGroup/ButtonEndlessShop"));
  m_EndlessShop.text = textAt(m_EndlessShop.go.get());
  listen(m_EndlessShop.go.get(), &UIMainGroupEntrancesPart::OnEndlessShopEntranceClicked);
  if (m_EndlessShop.go)
    if (auto* t = m_EndlessShop.go->transform()->Find("CountGroup")) {
      objEndlessShopEntranceRedpoint = engine::Ref<engine::GameObject>(t->gameObject());
      // The red dot stays lit until the first tap on the endless shop is recorded in the rules;
      // OnEndlessShopEntranceClicked records it and puts the dot out.
      objEndlessShopEntranceRedpoint->SetActive(!Rules().IsClickShopEntrance());
    }
  m_BattlePassEnterance = engine::Ref<engine::GameObject>(owner.Child("Root/RightGroup/Entrance_MatchBattlePass"));
  bind(m_BattlePassEnterance.get(), &UIMainGroupEntrancesPart::OnEnterBattlePassClick);
  m_BundleRoot = engine::Ref<engine::GameObject>(owner.Child("Root/RightGroup/BundleGroup"));
  if (m_BundleRoot)
    for (int32_t i = 0; i < m_BundleRoot->transform()->childCount(); ++i)
      listen(m_BundleRoot->transform()->GetChild(i)->gameObject(), &UIMainGroupEntrancesPart::OnLobbyBundleClicked);
  if (auto* set = owner.transform()->Find("Root/LeftGroup/ButtonSet"))
    bind(set->gameObject(), &UIMainGroupEntrancesPart::OnClickSetBtn);
}

// Covers a part destroyed without a close before it. After a normal close mailBound_ is already
// false, so this second call does nothing.
void UIMainGroupEntrancesPart::OnDestroy() { Tarvel_OnCloseWindow(); }

// A missing owner counts as not clickable, so handlers that ask this first simply ignore the tap.
bool UIMainGroupEntrancesPart::CanClick() const { return m_Owner && m_Owner->IfCanClickButton(); }

// Registers the event listeners and the mail tap once per open. mailBound_ pairs this with
// Tarvel_OnCloseWindow: a second open without a close returns at once, so one tap or event is not
// handled twice.
void UIMainGroupEntrancesPart::Tarvel_OnOpenWindow() {
  if (mailBound_) return;
  mailBound_ = true;
  engine::Ref<UIMainGroupEntrancesPart> self(this);
  mailListener_ = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->CheckMail();
  });
  announcementListener_ = Framework::EventListener([self](Framework::BaseEvent& e) {
    if (!self) return;
    // The announcement names the mail to show; events of other kinds are ignored.
    auto* pop = dynamic_cast<Framework::PopAnnouncementEvent*>(&e);
    // Without this test an event of another type sent under the same name would be read through a
    // null pointer on the next line.
    if (!pop) return;
    UIMainGroupController::OpenEntranceWindow(UINameConst::Mail, true, WindowArgs{pop->MailId});
  });
  activityOpenListener_ = Framework::EventListener([](Framework::BaseEvent&) {});
  // The listeners are kept in members because the close must hand the same ones back to the
  // dispatcher; they must not be reassigned while mailBound_ is true.
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener("THERE_IS_UNREAD_MAIL", mailListener_);
  bus->AddEventListener("POP_ANNOUNCEMENT", announcementListener_);
  bus->AddEventListener("ACTIVITY_OPEN", activityOpenListener_);
  if (m_MailGO && m_Owner) {
    if (auto b = m_MailGO->GetComponent<engine::Button>())
      m_Owner->AddClickListener(b.get(), [self] {
        if (self) self->OnMailClicked();
      });
  }
  // Mail that became unread before the listener was registered raised no event here, so the
  // button's state is read once directly.
  CheckMail();
}

void UIMainGroupEntrancesPart::Tarvel_OnCloseWindow() {
  if (!mailBound_) return;
  mailBound_ = false;
  // At shutdown the dispatcher may already be gone; asking first avoids reaching for an instance
  // that no longer exists.
  if (!Framework::Manager<Framework::EventDispatcher>::HasInstance()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener("THERE_IS_UNREAD_MAIL", mailListener_);
  bus->RemoveEventListener("POP_ANNOUNCEMENT", announcementListener_);
  bus->RemoveEventListener("ACTIVITY_OPEN", activityOpenListener_);
  // The next open adds the tap handler again, so the old one has to go; otherwise one tap after a
  // reopen would open the mail window twice.
  if (m_MailGO)
    if (auto b = m_MailGO->GetComponent<engine::Button>()) b->onClick.RemoveAllListeners();
}

// Waits before the first tick, so callers write the starting text themselves. If tick returns
// true, true, then false, it runs at about 1, 2 and 3 seconds and the chain ends there. `tick` is
// taken by value because the coroutine outlives the call that started it.
engine::Routine UIMainGroupEntrancesPart::Countdown(std::function<bool()> tick) {
  while (true) {
    co_await engine::WaitForSeconds{1.0f};
    if (!tick()) co_return;
  }
}

// Starts a chain only when the entrance has none running; otherwise the new tick is dropped and
// the old one carries on. A tick must therefore read current state through the part and not rely
// on values captured when it was made.
void UIMainGroupEntrancesPart::KeepCountdown(Entrance& e, std::function<bool()> tick) {
  if (e.chain.IsRunning()) return;
  e.chain = StartCoroutine(Countdown(std::move(tick)));
}

// Gives 0 to 4. With the RV shop and the endless shop counting and the other two stopped, the
// result is 2.
int32_t UIMainGroupEntrancesPart::CountdownChains() const {
  int32_t n = 0;
  for (const Entrance* e : {&m_Download, &m_RVShop, &m_EndlessShop, &m_Bundle}) n += e->chain.IsRunning() ? 1 : 0;
  return n;
}

void UIMainGroupEntrancesPart::CheckMail() { SetActive(m_MailGO, Rules().HasUnReadMail()); }
void UIMainGroupEntrancesPart::HideMail() { SetActive(m_MailGO, false); }

void UIMainGroupEntrancesPart::UpdateDownloadBtnState() {
  if (!m_Download.go) return;
  if (!Rules().HasRoomResToDownLoad()) {
    m_Download.go->SetActive(false);
    return;
  }
  m_Download.go->SetActive(true);
  // The hint invites a download, so it is hidden while one is already under way.
  if (auto* hint = m_Download.go->transform()->Find("UIHint")) hint->gameObject()->SetActive(!Rules().IsDownloadingRoomRes());
  engine::Ref<UIMainGroupEntrancesPart> self(this);
  // Each tick runs the whole refresh again, which comes back to KeepCountdown; the check for a
  // running chain there stops it from starting a second one.
  KeepCountdown(m_Download, [self] {
    if (!self) return false;
    self->UpdateDownloadBtnState();
    // The refresh just above hides the button once nothing is left to download, and that hidden
    // state is what ends the chain.
    return self->m_Download.go && self->m_Download.go->activeSelf();
  });
}

void UIMainGroupEntrancesPart::UpdateRVShop() {
  if (!m_RVShop.go) return;
  const bool open = Rules().IsRVShopOpen();
  m_RVShop.go->SetActive(open);
  if (!open) return;
  // Written at once because the countdown's first tick comes a second later, and the entrance
  // would show an old time until then.
  if (m_RVShop.text) m_RVShop.text->SetText(Rules().RVShopRestTime());
  engine::Ref<UIMainGroupEntrancesPart> self(this);
  // Once the shop closes the text stops and the entrance keeps its last text until the next refresh.
  KeepCountdown(m_RVShop, [self] {
    if (!self || !Rules().IsRVShopOpen()) return false;
    if (self->m_RVShop.text) self->m_RVShop.text->SetText(Rules().RVShopRestTime());
    return true;
  });
}

void UIMainGroupEntrancesPart::UpdateEndlessShop() {
  if (!m_EndlessShop.go) return;
  // Shared by the first refresh and every tick, so both decide visibility the same way. The result
  // says whether the entrance is still shown, which also tells the countdown whether to go on.
  auto write = [](UIMainGroupEntrancesPart& s) {
    const std::string t = Rules().IsEndlessShopShown() ? Rules().EndlessShopRemainTime() : std::string();
    // An empty time: the shop's period is over.
    s.m_EndlessShop.go->SetActive(!t.empty());
    if (!t.empty() && s.m_EndlessShop.text) s.m_EndlessShop.text->SetText(t);
    return !t.empty();
  };
  // With the shop over, the entrance is already hidden and no chain is started; a later refresh
  // starts one if the shop returns.
  if (!write(*this)) return;
  engine::Ref<UIMainGroupEntrancesPart> self(this);
  KeepCountdown(m_EndlessShop, [self, write] { return self && write(*self); });
}

void UIMainGroupEntrancesPart::UpdateBundle() {
  if (!m_BundleRoot) return;
  auto bundle = Rules().LobbyBundle();
  if (!bundle) {
    m_BundleRoot->SetActive(false);
    return;
  }
  m_BundleRoot->SetActive(true);
  // The row names its face in the bundle area (a name the area lacks shows none) and the face's countdown
  // text, if any; the countdown runs while the bundle root is shown.
  OnlyShowChild(m_BundleRoot.get(), bundle->lobby_name);
  // An empty or unknown name gives no face: the bundle root stays active, but no countdown is
  // started.
  engine::Transform* face = bundle->lobby_name.empty() ? nullptr : m_BundleRoot->transform()->Find(bundle->lobby_name);
  if (!face) return;
  engine::Transform* t = bundle->time_text.empty() ? nullptr : face->Find(bundle->time_text);
  // Stored in the entrance, not captured by the tick, so when another bundle's face takes over,
  // the chain already running writes to the new text from its next tick.
  m_Bundle.text = t ? t->gameObject()->GetComponent<engine::Text>() : engine::Ref<engine::Text>();
  if (!m_Bundle.text) return;
  m_Bundle.text->SetText(Rules().LobbyBundleLeftTime());
  engine::Ref<UIMainGroupEntrancesPart> self(this);
  KeepCountdown(m_Bundle, [self] {
    // activeInHierarchy also turns false when a parent is hidden, so the chain can end while the
    // root itself is still active; the next UpdateBundle starts it again.
    if (!self || !self->m_BundleRoot || !self->m_BundleRoot->activeInHierarchy() || !self->m_Bundle.text) return false;
    self->m_Bundle.text->SetText(Rules().LobbyBundleLeftTime());
    return true;
  });
}

void UIMainGroupEntrancesPart::OnlyShowChild(engine::GameObject* parent, const std::string& name) {
  CommonUtils::OnlyShowChild(parent, name);
}

void UIMainGroupEntrancesPart::CheckBattlePassEntance() {
  const bool shown = Rules().IsBattlePassShown();
  SetActive(m_BattlePassEnterance, shown);
  // Runs on each check while the pass is shown, not just the first time the entrance appears.
  if (shown && m_BattlePassEnterance) Rules().AttachBattlePassEntrance(m_BattlePassEnterance.get());
}

void UIMainGroupEntrancesPart::OnEnterBattlePassClick() { HVBattlePass::Model::OpenMainWindow(); }

void UIMainGroupEntrancesPart::OnMailClicked() {
  UIMainGroupController::Click();
  UIMainGroupController::OpenEntranceWindow(UINameConst::Mail);
}

void UIMainGroupEntrancesPart::OnClickMailBtn() {
  if (!CanClick()) return;
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  UIMainGroupController::OpenEntranceWindow(UINameConst::Mail);
}

void UIMainGroupEntrancesPart::OnClickSetBtn() {
  // Taps are ignored while the page bar slides, before any sound is played.
  if (!CanClick()) return;
  Quenlow::AudioManager::PlaySound("Yx_Botton_tip");
  UIMainGroupController::OpenEntranceWindow("Home/UISet", true);
}

void UIMainGroupEntrancesPart::OnDownloadWindowClicked() {
  UIMainGroupController::Click();
  UIMainGroupController::OpenEntranceWindow("Home/UIDownLoading");
}

void UIMainGroupEntrancesPart::OnRVShopClicked() {
  UIMainGroupController::Click();
  UIMainGroupController::OpenEntranceWindow("Shop/UIRVShop");
}

void UIMainGroupEntrancesPart::OnEndlessShopEntranceClicked() {
  UIMainGroupController::Click();
  UIMainGroupController::OpenEntranceWindow("Shop/UIEndlessPurchaseShop");
  // The report goes out whether or not the window opened. It carries the current level count, the
  // items total and the shop's discount id, in that order.
  const std::string data1 = std::to_string(InGameLevelSubSystem::Instance()->GetCurLevelCount());
  const std::string data2 = std::to_string(UIMainGroupController::GetItemsTotal());
  const std::string data3 = std::to_string(Rules().CurShopDiscountID());
  CommonUtils::Log("打点：点击无尽礼包入口--- 参数是： " + data1 + "-" + data2 + "-" + data3);
  QLBI::SendGameEvent(kEndlessShopClick, data1, data2, data3, "");
  if (!Rules().IsClickShopEntrance()) {
    Rules().SetClickShopEntrance();
    SetActive(objEndlessShopEntranceRedpoint, false);
  }
}

// All children of the bundle root share this handler, so the bundle is read again at the tap and
// does not depend on which face was touched. If it has ended since the last refresh, only the tap
// feedback happens.
void UIMainGroupEntrancesPart::OnLobbyBundleClicked() {
  UIMainGroupController::Click();
  auto bundle = Rules().LobbyBundle();
  if (!bundle) return;
  StrategySubSystem::Instance()->PopupBundle(BundleShowPos::Lobby, nullptr, false);
  // Only bundle 1 has a click event of its own; for any other id the popup is the whole effect.
  if (bundle->id != 1) return;
  auto* user = UserData::Instance();
  // data1 is the store product of the bundle's purchase row, not the row id.
  auto item = IapDataConfigManager::Instance()->GetPurchaseItem(bundle->cost);
  // When the purchase row is not found, the event is still sent, with an empty product id.
  QLBI::SendGameEvent(kNewPlayerBoostBundleClick, item ? item->product_id : std::string(),
                      std::to_string(user->GetTotalPreItemCount()), std::to_string(user->GetTotalPowerItemCount()), "");
}

ENGINE_REGISTER_COMPONENT(UIMainGroupEntrancesPart, engine::Behaviour);
