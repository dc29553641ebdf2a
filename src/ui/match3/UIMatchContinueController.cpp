// The continue window: price and extras by the continues already bought, the video offers and the close ladder.
#include "ui/match3/UIMatchContinueController.h"

#include <algorithm>

#include "framework/core/ConstDefine.h"
#include "services/HapticService.h"
#include "economy/UserData.h"
#include "economy/ResourceId.h"
#include "monetisation/PurchaseSubSystem.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Wait.h"
#include "engine/ui/Selectable.h"
#include "framework/core/CommonMessageReceiver.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/TextFormat.h"
#include "match3/ConstData.h"
#include "match3/GoalStepManager.h"
#include "match3/LevelOutcome.h"
#include "match3/MatchConfigManager.h"
#include "match3/MatchGameData.h"
#include "match3/MatchGameMain.h"
#include "match3/MatchLayoutJson.h"
#include "monetisation/AdDataConfigManager.h"
#include "monetisation/AdSubSystem.h"
#include "match3/level/InGameLevelSubSystem.h"
#include "services/AudioManager.h"
#include "ui/UIManager.h"
#include "framework/core/UINameConst.h"
#include "ui/match3/MatchWindowSupport.h"
#include "ui/match3/UIMatchDefeatController.h"
#include "ui/widgets/counters/UIDiamondCornerCommon.h"
#include "monetisation/AdPlacementMonitors.h"

using namespace MatchWindowSupport;
using MatchGame::GoalStepManager;
using MatchGame::LevelOutcome;
using MatchGame::MatchGameMain;

namespace {
constexpr const char* kNormalGroup = "Root/MiddleGroup/NormalGroup";
constexpr const char* kBubbleGroup = "Root/MiddleGroup/BubbleGroup";
constexpr const char* kButtonBuy = "Root/MiddleGroup/ButtonBuy";
constexpr const char* kBuyText = "Root/MiddleGroup/ButtonBuy/TextCount";
constexpr const char* kCoupon = "Root/MiddleGroup/ButtonBuy/CouponGroup";
constexpr const char* kCouponWatch = "Root/MiddleGroup/ButtonBuy/CouponGroup/RightGroup/WatchFree";
constexpr const char* kCouponWatchButton = "Root/MiddleGroup/ButtonBuy/CouponGroup/RightGroup/WatchFree/Root";
constexpr const char* kCouponUsing = "Root/MiddleGroup/ButtonBuy/CouponGroup/RightGroup/ImgUsing";
constexpr const char* kCouponOff = "Root/MiddleGroup/ButtonBuy/CouponGroup/OffGroup/Text";
constexpr const char* kCouponNew = "Root/MiddleGroup/ButtonBuy/CouponGroup/CountGroup/TextNew/Text";
constexpr const char* kCouponOld = "Root/MiddleGroup/ButtonBuy/CouponGroup/CountGroup/TextOld";
constexpr const char* kButtonWatch = "Root/MiddleGroup/ButtonWatch";
constexpr const char* kWatchFree = "Root/MiddleGroup/ButtonWatch/WatchFree";
constexpr const char* kWatchFreeText = "Root/MiddleGroup/ButtonWatch/WatchFree/Text";
constexpr const char* kWatchLoad = "Root/MiddleGroup/ButtonWatch/WatchLoad";
constexpr const char* kDiamondGroup = "CurrencyBarDiamondGroup";

const AdGlobalDataJson& AdGlobal() { return Quenlow::AdDataConfigManager::Instance()->GlobalData; }

GoalStepManager* Goals() { return GoalStepManager::Instance(); }

void SetSprite(engine::GameObject* root, const std::string& path, std::shared_ptr<engine::Sprite> sprite) {
  auto* t = root->transform()->Find(path);
  if (!t) return;
  if (auto image = t->gameObject()->GetComponent<engine::Image>()) image->SetSprite(std::move(sprite));
}

// Replaces whatever the button did before: the video button changes its job between layouts.
void RebindButton(engine::GameObject* root, const std::string& path, std::function<void()> handler) {
  auto* t = root->transform()->Find(path);
  auto button = t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    CommonUtils::LogError("[按钮事件绑定失败]未找到　" + root->name + "/" + path);
    return;
  }
  // Removal comes first, because AddListener adds to the list: without it one tap would run the
  // former layout's handler as well as the new one.
  button->onClick.RemoveAllListeners();
  button->onClick.AddListener(std::move(handler));
}
}  // namespace

void UIMatchContinueController::PrivateAwake() {
  // The shared diamond counter, which follows the diamonds held; its add button opens the shop.
  if (auto* counter = UIDiamondCornerCommon::AddOn(transform()->Find(kDiamondGroup), true))
    counter->ClickCB = [] { LevelOutcome::ReportContinueShop(true); };
  SetSprite(Go(), "Root/MiddleGroup/ButtonBuy/Icon", UserData::GetResourceIcon(ResourceId::Diamond));
  for (const char* bg : {"Root/UIBgNormal/ButtonClose", "Root/UIBgHard/ButtonClose", "Root/UIBgSuperHard/ButtonClose"})
    BindButton(*this, bg, [this] { OnCloseClicked(); });
  BindButton(*this, kButtonBuy, [this] { OnContinueClicked(); });
  SetActive(Go(), kCoupon, false);
  if (auto* middle = transform()->Find("Root/MiddleGroup")) {
    m_FlashAni = middle->gameObject()->GetComponent<engine::Animator>();
    // The animator's Change message calls OnFlashChange, so a layout stored in m_FlashChangeCB is
    // swapped in during the Toggle animation and not at the tap.
    CommonMessageReceiver::GetReceiver(middle->gameObject())->HookAniCB("Change", [this] { OnFlashChange(); });
  }
  if (auto* coupon = transform()->Find(kCoupon)) m_CouponAni = coupon->gameObject()->GetComponent<engine::Animator>();
  m_CurResurrectionCount = LevelOutcome::Instance()->ContinueCount();
}

// Prepares the whole offer from the continue count read in PrivateAwake: price, extras, the look
// of the level type and the close ladder. The music paused here is resumed by OnCloseWindow, so
// the two have to stay paired.
void UIMatchContinueController::OnOpenWindow(const WindowArgs&) {
  Quenlow::AudioManager::PlaySound("Sfx_level_fail");
  m_CurCoinCost = LevelOutcome::ContinuePrice(m_CurResurrectionCount);
  m_ExtraGifts = LevelOutcome::ContinueExtras(m_CurResurrectionCount);
  WriteCost();
  const int32_t type = CurLevelType();
  ShowOnlyIndex(Go(), {"Root/UIBgNormal", "Root/UIBgHard", "Root/UIBgSuperHard"}, type);
  ShowOnlyIndex(Go(), {"OutofMovesGroup/UIBgNormal", "OutofMovesGroup/UIBgHard", "OutofMovesGroup/UIBgSuperHard"}, type);

  // Extras: one or two are pictured; any other count shows the plain layout, and all are given.
  const std::string levels = std::string(kNormalGroup) + "/Level";
  // The number is that of the layout object, not of the extras: one extra selects Level2, two
  // select Level3, and none or three select Level1, for which no icon is set below.
  const int32_t shown = m_ExtraGifts.size() == 1 ? 2 : m_ExtraGifts.size() == 2 ? 3 : 1;
  for (int32_t n = 1; n <= 3; ++n) SetActive(Go(), levels + std::to_string(n), n == shown);
  if (shown == 2) SetSprite(Go(), levels + "2/IconProp2/Icon", GetExtraIcon(static_cast<BlockType>(m_ExtraGifts[0])));
  if (shown == 3) {
    SetSprite(Go(), levels + "3/IconProp1/Icon", GetExtraIcon(static_cast<BlockType>(m_ExtraGifts[0])));
    SetSprite(Go(), levels + "3/IconProp2/Icon", GetExtraIcon(static_cast<BlockType>(m_ExtraGifts[1])));
  }

  FillCloseFunc();
  LevelOutcome::Instance()->ReportContinueOffer();
  Quenlow::AudioManager::PauseAllMusic();
  StartCoroutine(OnGameClose());
}

// A coupon the player already holds turns the buy button into its discounted form with no video to
// watch. ShowCouponPrices with true also replaces m_CurCoinCost, the amount OnContinueClicked
// charges. FillCloseFunc leaves the video step out in this case.
void UIMatchContinueController::OnAppearAnimFinished() {
  auto coupon = AdSubSystem::Instance()->ActiveResurrectionCoupon();
  if (!coupon) return;
  SetActive(Go(), kButtonWatch, false);
  SetActive(Go(), kButtonBuy, true);
  SetActive(Go(), kCoupon, true);
  SetActive(Go(), kCouponWatch, false);
  SetActive(Go(), kCouponUsing, true);
  ShowCouponPrices(*coupon, true);
  if (m_CouponAni) m_CouponAni->Play("Finish");
}

void UIMatchContinueController::ShowCouponPrices(int32_t adIndex, bool used) {
  SetTextAt(Go(), kCouponOff, std::to_string(AdGlobal().DiscountShowAt(adIndex)));
  SetTextAt(Go(), kCouponNew, std::to_string(LevelOutcome::CouponPrice(adIndex)));
  // The old price has to be written before the branch below overwrites m_CurCoinCost. With a price
  // of 900 and a coupon price of 600, the labels read 600 new and 900 old; only when used is true
  // does the buy button drop to 600 too.
  SetTextAt(Go(), kCouponOld, std::to_string(m_CurCoinCost));
  if (used) {
    m_CurCoinCost = LevelOutcome::CouponPrice(adIndex);
    WriteCost();
  }
}

void UIMatchContinueController::WriteCost() { SetTextAt(Go(), kBuyText, std::to_string(m_CurCoinCost)); }

void UIMatchContinueController::OnCloseWindow(bool) { Quenlow::AudioManager::ResumeAllMusic(); }

engine::Routine UIMatchContinueController::OnGameClose() {
  co_await engine::WaitForSeconds{1.0f};
  if (auto* main = MatchGameMain::Instance()) main->isGameProgressing = false;
}

// ---- the close ladder

void UIMatchContinueController::FillCloseFunc() {
  // The queue is served from the front, one step for each accepted press. With both steps queued,
  // the first press shows the targets, the second tries the video offer and the third declines;
  // without the video step the second press declines.
  AddCloseFunc(ClosePopupFuncType::Target, [this] { OnTipTarget(); });
  const auto* control = AdSubSystem::Instance()->GetCurControlData();
  if (control && control->resurrection_ad == 1 &&
      !AdSubSystem::Instance()->ActiveResurrectionCoupon())
    AddCloseFunc(ClosePopupFuncType::Ad, [this] { OnTurn2AdTry(); });
}

void UIMatchContinueController::AddCloseFunc(ClosePopupFuncType type, std::function<void()> func) {
  m_CloseQueue.push_back({type, std::move(func)});
}

std::vector<ClosePopupFuncType> UIMatchContinueController::QueuedSteps() const {
  std::vector<ClosePopupFuncType> out;
  for (const auto& step : m_CloseQueue) out.push_back(step.type);
  return out;
}

// One press takes one rung: a queued step runs, and only an empty queue means the level is lost.
// Presses are dropped while a pause is running or a continue is under way, so the player cannot
// decline during a purchase or a video.
void UIMatchContinueController::OnCloseClicked() {
  if (!m_CanClose || m_InProgress) return;
  ClickFeedback();
  if (!m_CloseQueue.empty()) {
    // The step leaves the queue before it runs, because OnTurn2AdTry may call OnCloseClicked
    // again; a step still at the front would call itself without end.
    CloseFunc step = std::move(m_CloseQueue.front());
    m_CloseQueue.pop_front();
    if (step.func) step.func();
    return;
  }
  // The player declines: the level is lost and the defeat window shows the streak as it was before.
  m_CanClose = false;
  // Decline runs once, as m_CanClose is already false, and its streak is copied into the callback,
  // so nothing is read from this window after it has closed.
  const int32_t streak = LevelOutcome::Instance()->Decline();
  CloseWindowWithinUIMgr(true, [streak] {
    auto* defeat = dynamic_cast<UIMatchDefeatController*>(UIManager::Instance()->OpenWindow(UINameConst::UIRetry));
    if (!defeat) {
      CommonUtils::LogError("UIMatchContinue: the defeat window did not open");
      return;
    }
    defeat->SetOldWinChallenge(streak);
  });
}

void UIMatchContinueController::OnTipTarget() {
  // Passed on with each continue that follows: 0 before any ladder step, 1 once the targets were
  // shown, 2 once the video offer was tried.
  m_CloseTip = 1;
  SetActive(Go(), kNormalGroup, false);
  SetActive(Go(), kBubbleGroup, true);
  if (auto* bubbles = transform()->Find(std::string(kBubbleGroup) + "/Bubbles"))
    for (auto* child : bubbles->children()) child->gameObject()->SetActive(child->gameObject()->name == "Bubble1");
  PauseClose(0.3f);
  // Every target of the level in its order, each with its count or, when done, its tick.
  const std::vector<BlockType> targets = Goals() ? Goals()->GetLevelTargets() : std::vector<BlockType>{};
  const std::string groups = std::string(kBubbleGroup) + "/Bubbles/Bubble1/TargetGroup/TargetGroup";
  const size_t n = targets.size();
  // Each of the four groups serves its own number of targets: three targets show TargetGroup3
  // alone, while none or more than four show no group.
  for (size_t g = 1; g <= 4; ++g) SetActive(Go(), groups + std::to_string(g), g == n);
  const std::string group = groups + std::to_string(n);
  // Without a goal manager the list is empty, so the loop body, which uses Goals() unchecked, is
  // not entered.
  for (size_t i = 0; i < n; ++i) {
    const std::string item = group + "/Item" + std::to_string(i + 1);
    SetSprite(Go(), item + "/Icon",
              MatchGame::GameResWrapper::GetSprite("InGameMatchAtlas", MatchGame::ConstData::ToGoalIconName(targets[i])));
    SetActive(Go(), item + "/ImgWrong", false);
    const int32_t left = Goals()->LeftTargetCollect(targets[i]);
    SetActive(Go(), item + "/UIFinish", left <= 0);
    SetActive(Go(), item + "/Text", left > 0);
    if (left > 0) SetTextAt(Go(), item + "/Text", std::to_string(left));
  }
  if (auto* shown = transform()->Find(group))
    if (auto ani = shown->gameObject()->GetComponent<engine::Animator>()) ani->Play("Appear");
}

// Close presses are blocked from this moment, so a quick double tap cannot skip the screen just
// shown. Only the close button and the back key are held: the offers look at m_InProgress instead.
void UIMatchContinueController::PauseClose(float seconds) {
  m_CanClose = false;
  StartCoroutine(ReopenClose(seconds));
}

engine::Routine UIMatchContinueController::ReopenClose(float seconds) {
  // Only the latest pause opens the ladder again, so that a short pause cannot cut a longer one.
  const uint32_t serial = ++m_PauseSerial;
  co_await engine::WaitForSeconds{seconds};
  // If a 0.3 second pause takes serial 1 and a 0.6 second pause then takes 2, the first wakes to
  // find 2, does nothing and leaves the reopening to the second.
  if (serial == m_PauseSerial) m_CanClose = true;
}

// Picks one video offer by the number of continues so far. At zero it is a discount coupon when
// the coupon price is not 0, and otherwise a single video continue; from one on it is the series
// of videos, open only if HasVideoContinue says so. When an offer cannot be played it calls
// OnCloseClicked, and since this step has left the queue and no pause has begun, the same press
// goes on to the next rung or the decline.
void UIMatchContinueController::OnTurn2AdTry() {
  m_CloseTip = 2;
  auto* ads = AdSubSystem::Instance();
  std::string placement;
  bool series = false;
  if (m_CurResurrectionCount == 0) {
    if (!ads->CanPlayResurrectionAd()) {
      OnCloseClicked();
      return;
    }
    const int32_t i = ads->GetResurrectionAdIndex();
    if (LevelOutcome::CouponPrice(i) != 0) {
      // A discount coupon on the diamond price.
      if (!ads->CanPlayRV(ConstDefine::InGameReviveDiscountRV)) {
        OnCloseClicked();
        return;
      }
      SetActive(Go(), kButtonWatch, false);
      SetActive(Go(), kButtonBuy, true);
      SetActive(Go(), kCoupon, true);
      SetActive(Go(), kCouponWatch, true);
      SetActive(Go(), kCouponUsing, false);
      // Only a tap on the watch part starts the video. The buy button stays usable and keeps the
      // full price until the video has been watched and OnDisCountAdClicked changes it.
      WatchMonitor(kCouponWatchButton, ConstDefine::InGameReviveDiscountRV);
      RebindButton(Go(), kCouponWatchButton, [this] { OnDisCountAdClicked(); });
      ShowCouponPrices(i, false);
      if (m_CouponAni) m_CouponAni->Play("Appear");
      return;
    }
    placement = ConstDefine::InGameReviveRV;
  } else {
    if (!HasVideoContinue()) {
      OnCloseClicked();
      return;
    }
    placement = ConstDefine::InGameReviveRVTwice;
    series = true;
  }
  if (!ads->CanPlayRV(placement)) {
    OnCloseClicked();
    return;
  }
  // Closing is held while the layout changes. The swap is stored before Toggle plays, because the
  // Change message would otherwise find nothing to do; without an animator the swap is made
  // directly.
  PauseClose(0.6f);
  m_FlashChangeCB = series ? std::function<void()>([this] { ApplySeriesLayout(); })
                           : std::function<void()>([this] { ApplySingleLayout(); });
  if (m_FlashAni) m_FlashAni->Play("Toggle");
  else OnFlashChange();
}

void UIMatchContinueController::OnFlashChange() {
  // Taken out before the call, so a further Change message does not repeat the swap.
  auto cb = std::exchange(m_FlashChangeCB, nullptr);
  if (cb) cb();
}

void UIMatchContinueController::ApplySingleLayout() {
  SetActive(Go(), kButtonWatch, true);
  SetActive(Go(), kButtonBuy, false);
  WatchMonitor(kWatchFree, ConstDefine::InGameReviveRV);
  RebindButton(Go(), kWatchFree, [this] { OnSingleAdClicked(); });
  SetActive(Go(), kWatchFree, true);
  SetActive(Go(), kWatchLoad, false);
}

void UIMatchContinueController::ApplySeriesLayout() {
  SetActive(Go(), kButtonBuy, false);
  SetActive(Go(), kButtonWatch, true);
  WatchMonitor(kWatchFree, ConstDefine::InGameReviveRVTwice);
  RebindButton(Go(), kWatchFree, [this] { OnMultipleAdClicked(); });
  // One video more than the continues already made is asked for: after one continue the text
  // starts at 0/2, after two at 0/3.
  SetTextAt(Go(), kWatchFreeText, TextFormat::Format("{0}/{1}", m_WatchedCount, m_CurResurrectionCount + 1));
  SetActive(Go(), kWatchFree, true);
  SetActive(Go(), kWatchLoad, false);
}

void UIMatchContinueController::WatchMonitor(const char* path, const std::string& placement) {
  // Reports each period in which the button's video is really on offer; one offer per window, so one monitor.
  if (auto* t = transform()->Find(path)) AdRewardedVideoPlacementMonitor::Bind(t->gameObject(), placement, nullptr);
}

void UIMatchContinueController::CheckFree(const std::string& placement) {
  if (AdSubSystem::Instance()->CanPlayRV(placement)) {
    SetActive(Go(), kWatchFree, true);
    SetActive(Go(), kWatchLoad, false);
    return;
  }
  // WatchFree carries the click handler, so hiding it stops taps while no video is ready. The
  // check then repeats every second until one can be played.
  SetActive(Go(), kWatchFree, false);
  SetActive(Go(), kWatchLoad, true);
  StartCoroutine(RecheckFree(placement));
}

// The placement is taken by value because the coroutine resumes when the caller's string may be
// gone.
engine::Routine UIMatchContinueController::RecheckFree(std::string placement) {
  co_await engine::WaitForSeconds{1.0f};
  CheckFree(placement);
}

// ---- the continues

void UIMatchContinueController::OnContinueClicked() {
  if (m_InProgress) return;
  HapticService::Vibrate();
  // The price passed is the one written on the button, a used coupon included, so charge and label
  // agree. Refused leaves m_InProgress false and the window usable; the other two outcomes set it
  // before closing, which blocks further taps on the offers.
  switch (LevelOutcome::Instance()->BuyContinue(m_CurCoinCost, m_CloseTip)) {
    case LevelOutcome::ContinueBuy::TooFewDiamonds:
      Quenlow::AudioManager::PlaySound("Click_common_1");
      m_InProgress = true;
      // The window is built afresh when the shop closes: same continue count, same price.
      CloseWindowWithinUIMgr(true, [] {
        LevelOutcome::ReportContinueShop(false);
        PurchaseSubSystem::Instance()->OpenShopPanel(
            [](engine::Behaviour*) { UIManager::Instance()->OpenWindow(UINameConst::UIAddFiveStep); });
      });
      return;
    case LevelOutcome::ContinueBuy::Refused:
      return;
    case LevelOutcome::ContinueBuy::Bought:
      Quenlow::AudioManager::PlaySound("button_purchase");
      m_InProgress = true;
      CloseAddSteps();
      return;
  }
}

void UIMatchContinueController::OnSingleAdClicked() {
  if (m_InProgress) return;
  ClickFeedback();
  auto* ads = AdSubSystem::Instance();
  // The cost is read once and captured, so the amount checked here is the amount handed over after
  // the video. Being short of it opens the shop before m_InProgress is set, with this window left
  // open, so the video can be tapped again afterwards.
  const int32_t cost = LevelOutcome::VideoContinueCost();
  if (cost > 0 && LevelOutcome::ShortOfDiamonds(cost)) {
    LevelOutcome::ReportContinueShop(false);
    PurchaseSubSystem::Instance()->OpenShopPanel(nullptr);
    return;
  }
  m_InProgress = true;
  engine::Ref<UIMatchContinueController> self(this);
  ads->PlayRV(ConstDefine::InGameReviveRV, [self, cost](bool ok) {
    auto* w = self.get();
    if (!w) return;
    if (!ok) {
      w->m_InProgress = false;
      return;
    }
    if (cost > 0) Quenlow::AudioManager::PlaySound("button_purchase");
    if (!LevelOutcome::Instance()->ContinueByVideo(cost, w->m_CloseTip)) {
      w->m_InProgress = false;
      return;
    }
    w->CloseAddSteps();
  });
}

void UIMatchContinueController::OnMultipleAdClicked() {
  if (m_InProgress) return;
  ClickFeedback();
  m_InProgress = true;
  engine::Ref<UIMatchContinueController> self(this);
  AdSubSystem::Instance()->PlayRV(ConstDefine::InGameReviveRVTwice, [self](bool ok) {
    auto* w = self.get();
    if (!w) return;
    if (!ok) {
      w->m_InProgress = false;
      return;
    }
    w->m_WatchedCount += 1;
    // With one earlier continue the goal is 2: the first video makes 1, rewrites the text to 1/2
    // and looks for the next video; the second reaches 2 and continues the level. A failed video
    // keeps the count.
    if (w->m_WatchedCount >= w->m_CurResurrectionCount + 1) {
      LevelOutcome::Instance()->ContinueBySeries(w->m_CloseTip);
      w->CloseAddSteps();
      return;
    }
    w->m_InProgress = false;
    SetTextAt(w->Go(), kWatchFreeText,
              TextFormat::Format("{0}/{1}", w->m_WatchedCount, w->m_CurResurrectionCount + 1));
    w->CheckFree(ConstDefine::InGameReviveRVTwice);
  });
}

void UIMatchContinueController::OnDisCountAdClicked() {
  if (m_InProgress) return;
  HapticService::Vibrate();
  m_InProgress = true;
  engine::Ref<UIMatchContinueController> self(this);
  AdSubSystem::Instance()->PlayRV(ConstDefine::InGameReviveDiscountRV, [self](bool ok) {
    auto* w = self.get();
    if (!w) return;
    // Freed on success too, because the video earns only a new price; the player still has to
    // press buy.
    w->m_InProgress = false;
    if (!ok) return;
    const int32_t price = LevelOutcome::Instance()->TakeContinueCoupon();
    if (w->m_CouponAni) w->m_CouponAni->Play("Finish");
    w->PauseClose(0.6f);
    w->m_FlashChangeCB = [w, price] {
      w->m_CurCoinCost = price;
      w->WriteCost();
    };
    if (w->m_FlashAni) w->m_FlashAni->Play("Toggle");
    else w->OnFlashChange();
  });
}

// Common end of the purchase and of both video continues. The extras are copied, as the callback
// runs after the window has closed. The continue is applied before the input pause is lifted, so
// the player cannot touch the board before that call has returned.
void UIMatchContinueController::CloseAddSteps() {
  std::vector<int32_t> extras = m_ExtraGifts;
  m_CanClose = false;
  CloseWindowWithinUIMgr(true, [extras] {
    LevelOutcome::Instance()->ApplyContinue(extras);
    // The in-level window's hold of the loss is given back.
    if (auto* main = MatchGameMain::Instance()) main->PauseInput(false);
  });
}

void UIMatchContinueController::FillCommonData(GameEventExtras& extras) const {
  // The number counts from 1: no added steps gives 1, two earlier additions give 3, and a missing
  // goal manager counts as none.
  LevelOutcome::FillAttemptExtras(extras, (Goals() ? Goals()->AddFiveCount : 0) + 1);
}

std::shared_ptr<engine::Sprite> UIMatchContinueController::GetExtraIcon(BlockType bt) {
  // Every type other than Bomb and Rocket falls to the lightball icon, so a new kind of extra
  // needs its own case here.
  ResourceId rid = bt == BlockType::Bomb     ? ResourceId::RESOURCE_UNLIMIT_BOMB
                   : bt == BlockType::Rocket ? ResourceId::RESOURCE_UNLIMIT_ROCKET
                                             : ResourceId::RESOURCE_UNLIMIT_LIGHTBALL;
  return UserData::GetResourceIcon(rid, UserData::ResourceSubType::Normal);
}

ENGINE_REGISTER_COMPONENT(UIMatchContinueController, UIWindow);
