// The points passes' purchase, success, help and box reward windows, and the triple-match revive gift pack.
#include "ui/passes/UIBattlePassWindows.h"

#include "config/tables/MainDataConfigManager.h"
#include "economy/ItemModel.h"
#include "economy/UserData.h"
#include "framework/core/Main.h"
#include "framework/utils/ResData.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/AdLogicManager.h"
#include "monetisation/passes/TMBattlePass.h"
#include "engine/assets/SpriteAtlas.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "storage/StorageManager.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/UIManager.h"
#include "ui/triplematch/UITMatchItemView.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
using TMBattlePass::Model;

std::shared_ptr<engine::Sprite> AtlasSprite(const char* atlas, const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(atlas, name);
}

// The cast gives null both when the manager returns no window and when the window's class is not
// T, so callers of the Open methods must allow for null. Null data adds no argument at all, so the
// window then opens with an empty argument list.
template <typename T>
T* OpenActivity(const std::string& path, std::shared_ptr<UIWindowData> data) {
  WindowArgs args;
  if (data) args.push_back(std::move(data));
  return dynamic_cast<T*>(UIManager::Instance()->OpenActivityWindow(path, args));
}
}  // namespace

// ---- purchase ----

UIBattlePassBuyController* UIBattlePassBuyController::Open(std::shared_ptr<BuyGoldenTicketParams> params) {
  return OpenActivity<UIBattlePassBuyController>(Path, std::move(params));
}

UIHVBattlePassBuyController* UIHVBattlePassBuyController::Open() {
  return OpenActivity<UIHVBattlePassBuyController>(Path, nullptr);
}

// OnBuySuccess in the shared template calls these hooks, which lets each pass show its own success
// window without the template naming either one.
void UIBattlePassBuyController::OpenSuccess() { UIBattlePassBuyRewardController::Open(); }
void UIHVBattlePassBuyController::OpenSuccess() { UIHVBattlePassBuyRewardController::Open(); }

template <class Pass>
void UIPassBuyWindow<Pass>::PrivateAwake() {
  auto* go = gameObject();
  closeButton = NodeViews::ComponentAt<engine::Button>(go, "Root/CloseButton");
  confirmButton = NodeViews::ComponentAt<engine::Button>(go, "Root/ConfirmButton");
  tagRewardGroup = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Root/TagReward"));
  tagIcon = NodeViews::ComponentAt<engine::Image>(go, "Root/TagReward/Icon");
  timerText = NodeViews::ComponentAt<engine::Text>(go, "Root/TimeGroup/Text");
  priceText = NodeViews::ComponentAt<engine::Text>(go, "Root/ConfirmButton/Text");
  coinText = NodeViews::ComponentAt<engine::Text>(go, "Root/Main/ShowGroup/ShowItem1/NumberText");
  normalItem = engine::Ref<engine::GameObject>(NodeViews::Node(go, "Root/Main/RewardGroup/Item1"));
  if (Pass::kHidesItemBar) HideItemBar();
  Model::Instance()->BIOpenBuyGoldenTicket();
}

// Holds no set-up of its own; the filling and binding sit in the overload that takes window data.
template <class Pass>
void UIPassBuyWindow<Pass>::OnOpenWindow(const WindowArgs& args) { UIWindow::OnOpenWindow(args); }

// Texts, tag and rewards are filled again on each opening, while the buttons and the purchase
// listener are bound only on the first, guarded by `listening_`.
template <class Pass>
void UIPassBuyWindow<Pass>::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  UIWindow::OnOpenWindow(data);
  auto params = std::dynamic_pointer_cast<BuyGoldenTicketParams>(data);
  // Null data, or data of another type, fails the cast and counts as source 0, the plain opening
  // without a tag.
  sourceType = params ? params->sourceType : 0;
  const auto* base = Model::Instance()->GetBaseConfig();
  shopId = base ? base->ShopId : 0;
  // Source 1 shows the tag with the time icon and source 2 with the broom icon; other values hide
  // the tag. The revive gift pack passes its own show reason through as this number.
  if (tagRewardGroup) tagRewardGroup->SetActive(sourceType == 1 || sourceType == 2);
  if (tagIcon && (sourceType == 1 || sourceType == 2))
    tagIcon->SetSprite(AtlasSprite("TMatchBoost", sourceType == 1 ? "ui_common_icon_time" : "ui_common_icon_broom"));
  if (priceText) priceText->SetText(Model::Instance()->GetPrice(shopId));
  RefreshRewardUI();
  // Both button tests rely on `listening_` still being false on the first opening, so they must
  // stay above the block that sets it. Moved below it, the buttons would never be bound.
  if (closeButton && !listening_) BindEvent(closeButton.get(), [this] { OnCloseButtonClicked(); });
  if (confirmButton && !listening_) BindEvent(confirmButton.get(), [this] { OnConfirmButtonClicked(); });
  if (!listening_) {
    // The handler captures a Ref and tests it before the call, instead of relying on a bare `this`
    // whose window may be gone when the event arrives.
    engine::Ref<UIPassBuyWindow> self(this);
    buyListener = Framework::EventListener([self](Framework::BaseEvent& e) {
      if (self) self->OnBuySuccess(e);
    });
    Framework::EventDispatcher::Instance()->AddEventListener(Pass::kBuySuccess, buyListener);
    listening_ = true;
  }
  // The banner shows in the triple-match level only.
  if (auto* game = Framework::Main::Game(); game && game->IsInTMatchGame()) FitBanner();
}

// False means the row template was not found, and callers must then stop, because AddRewardRow
// uses the template without a check.
template <class Pass>
bool UIPassBuyWindow<Pass>::ClearRewardList() {
  if (!normalItem) return false;
  // The template is hidden but kept, since AddRewardRow copies it for each row. The loop below
  // walks from the last child to the first, so removing one cannot shift the index of those still
  // to be visited.
  normalItem->SetActive(false);
  // A window opened again refills its list from the template.
  if (auto* parent = normalItem->transform()->parent())
    for (int32_t i = parent->childCount() - 1; i >= 0; --i)
      if (auto* child = parent->GetChild(i); child && child->gameObject() != normalItem.get())
        engine::Destroy(child->gameObject());
  return true;
}

template <class Pass>
void UIPassBuyWindow<Pass>::AddRewardRow(std::shared_ptr<engine::Sprite> icon, const std::string& count) {
  auto copy = engine::Instantiate(normalItem.get(), normalItem->transform()->parent());
  // The template is inactive after ClearRewardList, so its copy has to be switched on explicitly.
  copy->SetActive(true);
  NodeViews::SetSprite(copy.get(), "Icon", std::move(icon));
  NodeViews::SetText(copy.get(), "NumberText", count);
}

// Sorts the purchase's rewards into two places: the cash amount goes to the large coin text, and
// the rest become rows copied from the template.
void UIBattlePassBuyController::RefreshRewardUI() {
  if (!ClearRewardList()) return;
  // Stays 0 when the rewards hold no cash entry, and the text then reads "x0". The amount is
  // assigned, not summed, so it expects one cash entry at most.
  int32_t coins = 0;
  auto* items = ItemModel::Instance();
  for (const auto& [id, count] : Model::Instance()->GetAllBuyRewards()) {
    const auto* cfg = items->GetConfigById(id);
    const int32_t type = cfg ? cfg->Type : 0;
    // Duration rewards are left out of the window altogether, neither as a row nor in the coin
    // text.
    if (type == static_cast<int32_t>(ItemType::AddDuration)) continue;
    if (type == static_cast<int32_t>(ItemType::TMCash)) {
      coins = count;
      continue;
    }
    AddRewardRow(items->GetItemSprite(id, false), "x" + std::to_string(count));
  }
  if (coinText) coinText->SetText("x" + std::to_string(coins));
}

// Does the same split as the other pass, but the keys here are resource ids, so pictures come from
// the resource config and not from the item model.
void UIHVBattlePassBuyController::RefreshRewardUI() {
  if (!ClearRewardList()) return;
  int32_t coins = 0;
  auto* main = Quenlow::MainDataConfigManager::Instance();
  for (const auto& [rid, count] : Model::Instance()->GetAllBuyRewards()) {
    if (rid == Model::kCoinResource) {
      coins = count;
      continue;
    }
    // Of the resources other than coins, only those this test accepts get a row; the rest are
    // skipped without a trace in the window.
    if (!UserData::IsUnlimitPreItem(static_cast<ResourceId>(rid))) continue;
    // The count goes through ResData so that the row shows the text NumString makes, where the
    // other pass writes a plain "x" and the number.
    ResData res;
    res.id = rid;
    res.num.Init(std::to_string(count));
    AddRewardRow(AtlasSprite("UICommonAtlas", main->GetResourceImage(rid).image), res.NumString(""));
  }
  if (coinText) coinText->SetText("x" + std::to_string(coins));
}

template <class Pass>
void UIPassBuyWindow<Pass>::FitBanner() {
  // The banner's height is 0 on this platform, so the window keeps its place.
  if (!AdLogicManager::Instance()->ShouldShowBanner(eAdBanner::TMatch)) return;
  const float h = TMatchModel::Instance()->GetAdaptiveBannerHeight();
  CommonUtils::Log(TextFormat::Format("UIBattlePassBuy: banner height {0}", h));
  // Moving up by half the height while shrinking by all of it keeps the top edge in place when the
  // pivot is central. With a height of 100, a window 1200 tall at y 0 becomes 1100 tall at y 50:
  // its top stays at 600 and its bottom rises from -600 to -500.
  if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) {
    auto p = rt->anchoredPosition();
    rt->SetAnchoredPosition({p.x, p.y + 0.5f * h});
    auto s = rt->sizeDelta();
    rt->SetSizeDelta({s.x, s.y - h});
  }
}

template <class Pass>
void UIPassBuyWindow<Pass>::Update() {
  if (!timerText) return;
  const uint64_t left = Model::Instance()->RemainingTime();
  // Runs before the early return below, so the time group follows the model's open-ended state on
  // every frame, even when the displayed second has not changed.
  ShowTimeGroup(timerText, !Model::Instance()->IsOpenEnded());
  // The text changes once a second; formatting it every frame would allocate for nothing.
  if (left / 1000 == shownSeconds_) return;
  // The time is in milliseconds and compared in whole seconds: 61999 and 61000 both give 61 and
  // leave the text alone, while 60999 gives 60 and rewrites it.
  shownSeconds_ = left / 1000;
  timerText->SetText(CommonUtils::FormatPropItemTime(static_cast<int64_t>(left), true));
}

// Only starts the purchase. The window stays open until the success event reaches OnBuySuccess,
// which does the closing.
template <class Pass>
void UIPassBuyWindow<Pass>::OnConfirmButtonClicked() {
  Model::Instance()->BIGoldpassPurchase();
  Model::Instance()->Purchase(shopId);
}

template <class Pass>
void UIPassBuyWindow<Pass>::OnBuySuccess(Framework::BaseEvent& e) {
  // The pointer form of any_cast returns null on a type mismatch instead of throwing, so an event
  // with another payload ends at the check below. The id comparison then drops purchases of other
  // shop items.
  auto* data = dynamic_cast<Framework::EventData*>(&e);
  const auto* item = data ? std::any_cast<::PurchaseItem>(&data->Data) : nullptr;
  if (!item || item->id != shopId) return;
  // Disabled first, so that another tap cannot start a second purchase while this window is
  // closing.
  if (confirmButton) confirmButton->SetInteractable(false);
  OpenSuccess();
  CloseWindowWithinUIMgr(true);
}

template <class Pass>
void UIPassBuyWindow<Pass>::OnDestroy() {
  // An instance that was never opened has no listener to remove. HasInstance is asked first
  // because the dispatcher may already be gone at shutdown.
  if (listening_ && Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Pass::kBuySuccess, buyListener);
}

// ---- success and help ----

void UIBattlePassTimedWindow::Update() { time -= engine::Time::deltaTime(); }

// Ignores the tap until Update has counted the hold down to zero. After Hold(2.5f), a tap at 2
// seconds finds 0.5 left and does nothing.
void UIBattlePassTimedWindow::OnCloseButton() {
  if (time > 0.0f) return;
  CloseWindowWithinUIMgr(true);
}

// The back key obeys the same hold as the button, and the result is true whether or not the window
// closed.
bool UIBattlePassTimedWindow::OnBack() {
  OnCloseButton();
  return true;
}

// Derived windows call this from PrivateAwake to start the countdown and bind the closing button.
// If the path holds no button, OnBack remains as the way to close.
void UIBattlePassTimedWindow::Hold(float seconds, const std::string& closePath) {
  time = seconds;
  closeButton = NodeViews::ComponentAt<engine::Button>(gameObject(), closePath);
  if (closeButton) BindEvent(closeButton.get(), [this] { OnCloseButton(); });
}

UIBattlePassBuyRewardController* UIBattlePassBuyRewardController::Open() {
  return OpenActivity<UIBattlePassBuyRewardController>(Path, nullptr);
}

void UIBattlePassBuyRewardController::PrivateAwake() {
  Hold(1.0f, "Root");
}

UIHVBattlePassBuyRewardController* UIHVBattlePassBuyRewardController::Open() {
  return OpenActivity<UIHVBattlePassBuyRewardController>(Path, nullptr);
}

void UIHVBattlePassBuyRewardController::PrivateAwake() {
  Hold(1.0f, "Root");
}

UIHVBattlePassHelpController* UIHVBattlePassHelpController::Open() {
  return OpenActivity<UIHVBattlePassHelpController>(Path, nullptr);
}

void UIHVBattlePassHelpController::PrivateAwake() {
  Hold(2.5f, "PiggyBankHelp/ButtonClose");
}

UIBattlePassHelpController* UIBattlePassHelpController::Open() {
  return OpenActivity<UIBattlePassHelpController>(Path, nullptr);
}

void UIBattlePassHelpController::PrivateAwake() {
  Hold(2.5f, "PiggyBankHelp/ButtonClose");
  HideItemBar();
}

// ---- box reward ----

const std::vector<int32_t>& UIBattlePassRewardController::showOrder(size_t rewards) {
  // The row is chosen by the number of rewards, and its values are slot numbers counted from 1.
  // Four rewards light slots 4 to 7, and five light 1, 2, 3, 5 and 6.
  static const std::vector<std::vector<int32_t>> table = {
      {}, {1}, {2, 3}, {1, 2, 3}, {4, 5, 6, 7}, {1, 2, 3, 5, 6}, {2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5, 6, 7}};
  // Caps the index at the last row, so 9 rewards use the row for 7; zero rewards give the empty
  // row.
  return table[std::min(rewards, table.size() - 1)];
}

UIBattlePassRewardController* UIBattlePassRewardController::Open(std::shared_ptr<TMBattlePassRewardViewParam> param) {
  return OpenActivity<UIBattlePassRewardController>(Path, std::move(param));
}

// Returns the lit slots in show order, so entry i of the result is the place for reward i.
std::vector<engine::GameObject*> UIBattlePassRewardController::ShowSlots(engine::GameObject* rewardRoot, size_t rewards) {
  std::vector<engine::GameObject*> slots;
  for (int i = 1; i <= 7; ++i) {
    auto* slot = NodeViews::Node(rewardRoot, TextFormat::Format("UICommonItem{0}", i));
    if (slot) slot->SetActive(false);
    // A missing node is stored as null to keep positions aligned, since slot number n is read back
    // below at index n - 1.
    slots.push_back(slot);
  }
  if (rewards > 7)
    QuenlowSDK::DebugUtil::LogWarning("UIBattlePassReward: {0} rewards; the first 7 show and all are granted", rewards);
  std::vector<engine::GameObject*> used;
  for (int32_t index : showOrder(rewards))
    if (auto* slot = slots[static_cast<size_t>(index - 1)]) {
      slot->SetActive(true);
      used.push_back(slot);
    }
  return used;
}

// The box's four picture layers share one type number as their suffix: type 2 takes
// "UI_treasurechest_grade_2" for the first and the matching name for each of the others.
void UIBattlePassRewardController::ShowBoxPictures(engine::GameObject* window, int32_t boxType) {
  const std::string b = std::to_string(boxType);
  for (auto [path, format] : {std::pair{"Root/BoxGroup/Grade", "UI_treasurechest_grade_"},
                              std::pair{"Root/BoxGroup/GradeOn", "UI_treasurechest_gradeon_"},
                              std::pair{"Root/BoxGroup/GradeOff", "UI_treasurechest_gradeoff_"},
                              std::pair{"Root/BoxGroup/GradeMask", "UI_treasurechest_msak_"}})
    NodeViews::SetSprite(window, path, AtlasSprite("TMBattlePass", format + b));
}

void UIBattlePassRewardController::OnOpenWindow(const std::shared_ptr<UIWindowData>& data) {
  auto* go = gameObject();
  gradeImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/Grade");
  gradeOnImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/GradeOn");
  gradeOffImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/GradeOff");
  gradeMaskImage = NodeViews::ComponentAt<engine::Image>(go, "Root/BoxGroup/GradeMask");
  auto param = std::dynamic_pointer_cast<TMBattlePassRewardViewParam>(data);
  // Without usable data the window works on an empty parameter: no slots light up, and Settle
  // finds no action to run.
  if (!param) param = std::make_shared<TMBattlePassRewardViewParam>();
  paramData = param;
  const auto slots = ShowSlots(rewardRoot.get(), param->itemDatas.size());
  itemViews.clear();
  // Bounded by the slots and not by the rewards: with 9 rewards there are at most 7 slots, and the
  // last two rewards get no view.
  for (size_t i = 0; i < slots.size(); ++i) {
    // A view already on the slot is reused, so a component is added only where none exists.
    auto view = slots[i]->GetComponent<UITMatchItemView>();
    if (!view) view = slots[i]->AddComponent<UITMatchItemView>();
    TMatchItemViewParam p;
    p.data = param->itemDatas[i];
    view->Refresh(p);
    itemViews.push_back(view);
  }
  if (claimButton) BindEvent(claimButton.get(), [this] { ClaimOnClick(); });
  if (continueButton) BindEvent(continueButton.get(), [this] { OnContinue(); });
  ShowBoxPictures(go, param->boxType);
}

void UIBattlePassRewardController::Settle() {
  if (settled_ || !paramData) return;
  // The flag is set and the action moved out before the action runs, so if it leads back to
  // closing this window, the nested call returns at once and the action cannot run twice.
  settled_ = true;
  // The pass granted and recorded the claim before the box opened.
  if (auto close = std::exchange(paramData->closeAction, nullptr)) close();
}

void UIBattlePassRewardController::OnContinue() {
  // Settling comes before the fly effect and the close. The close handler settles again for
  // windows that go another way, and after this call that second one does nothing.
  Settle();
  if (paramData && paramData->fly)
    for (auto& view : itemViews)
      if (view) view->Fly();
  CloseWindowWithinUIMgr(true);
}

bool UIBattlePassRewardController::OnBack() {
  OnContinue();
  return true;
}

void UIBattlePassRewardController::OnCloseWindow(bool destroy) {
  // However the window goes, what it holds is granted once.
  Settle();
  UITMatchGetRewardView::OnCloseWindow(destroy);
}

// ---- revive gift pack ----

namespace TMBattlePass {

void UIBattlePassReviveGiftPack::Awake() {
  auto* go = gameObject();
  _descText = NodeViews::ComponentAt<engine::Text>(go, "Root/DesText");
  _propIcon = NodeViews::ComponentAt<engine::Image>(go, "Root/BG/PropIcon");
  _buyButton = NodeViews::ComponentAt<engine::Button>(go, "Root/BuyButton");
  if (_buyButton) {
    // Clears whatever was attached to the button before, so a tap runs this one handler.
    _buyButton->onClick.RemoveAllListeners();
    engine::Ref<UIBattlePassReviveGiftPack> self(this);
    _buyButton->onClick.AddListener([self] {
      if (self) self->OnBuyClick();
    });
  }
}

// The pack listens only while enabled. A golden pass bought from any window then hides it, and
// `listening_` keeps a repeated enable from registering twice.
void UIBattlePassReviveGiftPack::OnEnable() {
  if (listening_) return;
  engine::Ref<UIBattlePassReviveGiftPack> self(this);
  buyListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->gameObject()->SetActive(false);
  });
  Framework::EventDispatcher::Instance()->AddEventListener(Model::kBuyGoldenPassSuccess, buyListener);
  listening_ = true;
}

void UIBattlePassReviveGiftPack::OnDisable() {
  if (!listening_) return;
  // Cleared even when the dispatcher is gone, so the flag is ready for the next enable to register
  // again.
  listening_ = false;
  if (Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Model::kBuyGoldenPassSuccess, buyListener);
}

// Picks the offer's wording and keeps the reason for OnBuyClick. Reason 1 sets the time text and
// icon; other values set the broom text and leave the icon as it is.
void UIBattlePassReviveGiftPack::Init(int32_t showReason) {
  _showReason = showReason;
  if (showReason == 1) {
    if (_descText) _descText->SetText("&key.UI_special_offer_freetime");
    if (_propIcon) _propIcon->SetSprite(AtlasSprite("TMatchBoost", "ui_common_icon_time"));
  } else if (_descText) {
    _descText->SetText("&key.UI_special_offer_freebroom");
  }
}

void UIBattlePassReviveGiftPack::OnBuyClick() {
  auto params = std::make_shared<BuyGoldenTicketParams>();
  // Carries the reason into the purchase window, which uses it to choose the tag icon.
  params->sourceType = _showReason;
  UIBattlePassBuyController::Open(params);
  // The pack's cool-down runs from the tap, whatever the store answers.
  Model::Instance()->SetLastShowTime();
}

}  // namespace TMBattlePass

// The template's method bodies live in this source file, so each pass that uses the purchase
// window needs its own instantiation here; without it, linking fails.
template class UIPassBuyWindow<TMPassView>;
template class UIPassBuyWindow<HVPassView>;

// The purchase windows name UIWindow as their base here, passing over the UIPassBuyWindow template
// that stands between them.
ENGINE_REGISTER_COMPONENT(UIBattlePassBuyController, UIWindow);
ENGINE_REGISTER_COMPONENT(UIHVBattlePassBuyController, UIWindow);
ENGINE_REGISTER_COMPONENT(UIHVBattlePassBuyRewardController, UIBattlePassTimedWindow);
ENGINE_REGISTER_COMPONENT(UIHVBattlePassHelpController, UIBattlePassTimedWindow);
ENGINE_REGISTER_COMPONENT_BASE(UIBattlePassTimedWindow, UIWindowController);
ENGINE_REGISTER_COMPONENT(UIBattlePassBuyRewardController, UIBattlePassTimedWindow);
ENGINE_REGISTER_COMPONENT(UIBattlePassHelpController, UIBattlePassTimedWindow);
ENGINE_REGISTER_COMPONENT(UIBattlePassRewardController, UITMatchGetRewardView);
ENGINE_REGISTER_COMPONENT(TMBattlePass::UIBattlePassReviveGiftPack, engine::Behaviour);
