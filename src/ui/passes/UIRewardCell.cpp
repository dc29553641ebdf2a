// The points passes' reward cell, and the triple-match pass's own drawing, grants and boxes.
#include "ui/passes/UIRewardCell.h"

#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/Wait.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "engine/assets/SpriteAtlas.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "ui/passes/UIBattlePassMainController.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Draws one row of a points pass's reward table and handles its taps; the template serves both
// passes, and the triple-match pass's own hooks stand at the end. SetData picks one of three
// shapes (title, reward row, cyclic box) and takes a copy of the row and its statuses, which
// ShowState draws and the tap handlers read and change. A claim runs from OnClaimedButtonClicked
// to ClaimSingle or ShowOpenBox, where the model grants and records the reward before the
// animation, the flight or the box window starts. The claimed event follows once that display is
// done or cannot run. Delayed work holds a Ref to the cell and tests it, because the cell may be
// gone by then.
constexpr const char* kAtlas = "TMBattlePass";
// Indexed by GoldenPassRewardStatus cast to an integer, so the order here must match that enum's
// values.
constexpr const char* kStateNames[] = {"lock", "available", "received"};

engine::GameObject* At(engine::GameObject* root, const char* path) { return NodeViews::Node(root, path); }

engine::Ref<engine::GameObject> RefAt(engine::GameObject* root, const char* path) {
  return engine::Ref<engine::GameObject>(At(root, path));
}

std::shared_ptr<engine::Sprite> Chest(const std::string& name) {
  return QuenlowSDK::Asset::ResourcesManager::Instance()->GetSpriteVariant(kAtlas, name);
}

// The count of a reward as the slots show it: a timed item shows its duration.
std::string CountString(int32_t itemId, int32_t cnt) {
  const auto* cfg = ItemModel::Instance()->GetConfigById(itemId);
  // The size test guards Param[1]. The product is made in 64 bits: one item with Param[1] of
  // 2,592,000 gives 2,592,000,000, which a 32-bit integer cannot hold.
  if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration) && cfg->Param.size() >= 2)
    return CommonUtils::FormatPropItemTime(static_cast<int64_t>(cnt) * cfg->Param[1] * 1000, true);
  return std::to_string(cnt);
}

// Does nothing while the guide subsystem has no instance, so a tap does not bring one into being.
void FinishGuideStep(GuideTargetType target) {
  if (TMatchGuideSubSystem::HasInstance()) TMatchGuideSubSystem::Instance()->FinishCurrent(target);
}
}  // namespace

// Finds the nodes by their path in the prefab, so renaming a node there silently leaves its field
// empty. In all the two-slot code, slot or claimed type 0 is the Free node and 1 the Gold node.
template <class Pass>
void UIPassRewardCell<Pass>::Awake() {
  auto* go = gameObject();
  rootAnimator = NodeViews::ComponentAt<engine::Animator>(go, "Root");
  sliderPro = NodeViews::ComponentAt<engine::Slider>(go, "Root/Slider");
  if (sliderPro) {
    sliderPro->SetDirection(engine::Slider::Direction::TopToBottom);
    // Set without notice, so that listeners to the slider do not take the reset for a change.
    sliderPro->SetValueWithoutNotify(0.0f);
  }
  starIcon = RefAt(go, "Root/CountBG/StarIcon");
  levelText = NodeViews::ComponentAt<engine::Text>(go, "Root/CountBG/CountText");
  levelTextBubbleUp = RefAt(go, "Root/Slider/BubbleTipTextUp");
  levelTextBubbleDown = RefAt(go, "Root/Slider/BubbleTipTextDown");
  levelMiddleButton = NodeViews::ComponentAt<engine::Button>(go, "Root/CountBGBule");
  levelReachGroup = RefAt(go, "Root/CountBG");
  levelUnReachGroup = RefAt(go, "Root/CountBGBule");
  levelText2 = NodeViews::ComponentAt<engine::Text>(go, "Root/CountBGBule/CountText");
  freeClaimButton = NodeViews::ComponentAt<engine::Button>(go, "Root/Free");
  freeAnimator = NodeViews::ComponentAt<engine::Animator>(go, "Root/Free");
  freeIcon = RefAt(go, "Root/Free/RewardGroup/Icon");
  freeTextBubbleUp = RefAt(go, "Root/Free/BubbleTipTextUp");
  freeTextBubbleDown = RefAt(go, "Root/Free/BubbleTipTextDown");
  freeRewardBubbleUp = RefAt(go, "Root/Free/BubbleTipRewardUp");
  freeRewardBubbleDown = RefAt(go, "Root/Free/BubbleTipRewardDown");
  payClaimButton = NodeViews::ComponentAt<engine::Button>(go, "Root/Gold");
  payAnimator = NodeViews::ComponentAt<engine::Animator>(go, "Root/Gold");
  payIcon = RefAt(go, "Root/Gold/RewardGroup/Icon");
  payTextBubbleUp = RefAt(go, "Root/Gold/BubbleTipTextUp");
  payTextBubbleDown = RefAt(go, "Root/Gold/BubbleTipTextDown");
  payRewardBubbleUp = RefAt(go, "Root/Gold/BubbleTipRewardUp");
  payRewardBubbleDown = RefAt(go, "Root/Gold/BubbleTipRewardDown");
  payLock = RefAt(go, "Root/Gold/UncheckImage");
  titleGoldButton = NodeViews::ComponentAt<engine::Button>(go, "Root2/Gold");
  cyclicGroup = RefAt(go, "Root3");
  cyclicLock = RefAt(go, "Root3/Lock");
  cyclicTextBubble = RefAt(go, "Root3/BubbleTipText");
  cyclicClaimButton = RefAt(go, "Root3/LeftGroup/ClaimButton");

  // The handlers capture this reference instead of a bare pointer, and test it before acting, so a
  // tap or an event that outlives the cell is dropped.
  engine::Ref<UIPassRewardCell> self(this);
  auto wire = [self](engine::Button* b, auto action) {
    if (b) b->onClick.AddListener([self, action] {
      if (self) action(*self);
    });
  };
  wire(levelMiddleButton.get(), [](UIPassRewardCell& c) { c.OnMidClicked(); });
  wire(freeClaimButton.get(), [](UIPassRewardCell& c) { c.OnClaimedButtonClicked(0); });
  wire(payClaimButton.get(), [](UIPassRewardCell& c) { c.OnClaimedButtonClicked(1); });
  wire(titleGoldButton.get(), [](UIPassRewardCell& c) { c.OnTitleGoldButtonClicked(); });
  wire(NodeViews::ComponentAt<engine::Button>(go, "Root3").get(), [](UIPassRewardCell& c) { c.OnCyclicGroupClicked(); });
  wire(NodeViews::ComponentAt<engine::Button>(go, "Root3/LeftGroup/ClaimButton/Bg").get(),
       [](UIPassRewardCell& c) { c.OnCyclicClaimButtonClicked(); });

  // Kept in a field because OnDestroy must remove the same listener that was added here.
  buyListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->OnBuySuccess();
  });
  Framework::EventDispatcher::Instance()->AddEventListener(Pass::kBuySuccess, buyListener);
}

template <class Pass>
void UIPassRewardCell<Pass>::OnDestroy() {
  // During shutdown the dispatcher may already be gone, and asking for its instance then is
  // avoided.
  if (Framework::EventDispatcher::HasInstance())
    Framework::EventDispatcher::Instance()->RemoveEventListener(Pass::kBuySuccess, buyListener);
  if (transitionTween) transitionTween->Kill();
  if (sliderTween) sliderTween->Kill();
}

template <class Pass>
void UIPassRewardCell<Pass>::SetParentView(UIPassMainWindow<Pass>* ui) { parentView = engine::Ref<UIPassMainWindow<Pass>>(ui); }

// No config with index 0 makes the title, no config with another index makes the cyclic box, and a
// config makes a reward row. It can run again on the same cell, so it stops or resets what the
// last row left running.
template <class Pass>
void UIPassRewardCell<Pass>::SetData(const Rewards* configData, int32_t idx, GoldenPassScrollStatus scrollStatus,
                           int32_t curShowIndex) {
  auto* go = gameObject();
  // A copy, so the caller's row need not outlive this call and later taps read the row that was
  // drawn.
  config = configData ? std::optional<Rewards>(*configData) : std::nullopt;
  index = idx;
  isTitle = !configData && idx == 0;
  isLast = !configData && idx != 0;
  NodeViews::Show(go, "Root", configData != nullptr);
  NodeViews::Show(go, "Root2", isTitle);
  NodeViews::Show(go, "Root3", isLast);
  if (auto* rect = RectTrans()) {
    const float h = isTitle ? UIPassMainWindow<Pass>::kTitleHeight
                    : isLast ? UIPassMainWindow<Pass>::kCyclicHeight
                             : UIPassMainWindow<Pass>::kRowHeight;
    rect->SetSizeDelta({rect->sizeDelta().x, h});
  }
  if (isLast) {
    RefreshCyclicBoxShow();
    transform()->SetAsLastSibling();
  }
  if (config) {
    auto* model = Model::Instance();
    const Rewards& row = *config;
    if (levelText) levelText->SetText(std::to_string(row.Level));
    if (levelText2) levelText2->SetText(std::to_string(row.Level));
    // The row of level 0 shows the star in place of its number.
    if (levelText) levelText->gameObject()->SetActive(row.Level != 0);
    if (starIcon) starIcon->SetActive(row.Level == 0);
    if (payLock) payLock->SetActive(!model->IsBuy());
    DrawRewards(row);
    // Must come before ShowState, which draws from this list. It is the cell's own copy: a claim
    // changes it at once, and the next SetData reads the model again.
    rewardStatusList = model->GetRewardStatus(row);
    // The old tween is stopped before the slider is emptied, or its next step would write over the
    // zero.
    if (sliderTween) sliderTween->Kill();
    if (sliderPro) sliderPro->SetValueWithoutNotify(0.0f);
    // A row starts out as not reached. A row that waits for its turn below keeps this look until
    // its delay has passed, and ShowState then sets the real one.
    if (levelUnReachGroup) levelUnReachGroup->SetActive(true);
    if (levelReachGroup) levelReachGroup->SetActive(false);
    if (transitionTween) transitionTween->Kill();
    transitionTween.reset();
    // Only rows passed by this scroll animate: when the shown index goes from 2 to 5, rows 3, 4
    // and 5 take this branch and row 2 is drawn at once. Here showIndex still holds the value of
    // the previous call.
    if (scrollStatus == GoldenPassScrollStatus::AutoScroll && showIndex < index && index <= curShowIndex) {
      engine::Ref<UIPassRewardCell> self(this);
      auto seq = engine::Sequence::Create();
      seq->SetTarget(go);
      seq->AppendInterval(TransitionDelay(index, showIndex, curShowIndex));
      // The finished sequence lets go of its own handle first, so a later SetData or OnDestroy has
      // nothing to kill.
      seq->AppendCallback([self] {
        if (!self) return;
        self->transitionTween.reset();
        self->ShowState(true);
      });
      transitionTween = seq;
    } else {
      ShowState(false);
      if (scrollStatus != GoldenPassScrollStatus::AutoScroll) WaitToPlayAni(rootAnimator.get(), "select");
    }
  }
  // Updated last, because the test and the delay above compare the old index with the new one.
  showIndex = curShowIndex;
}

// Staggers the rows so that they light up one after another, faster when many are passed. From 2
// to 5 the span is 3 and the step 0.3, so row 3 gets 0 and is raised to 0.1, row 4 gets 0.3 and
// row 5 gets 0.6. From 0 to 10 the step is 0.05, and row 10 waits 0.45.
template <class Pass>
float UIPassRewardCell<Pass>::TransitionDelay(int32_t index, int32_t showIndex, int32_t curShowIndex) {
  const int32_t span = curShowIndex - showIndex;
  const float s = span <= 3 ? 0.3f : span <= 6 ? 0.2f : 0.05f;
  const float d = s * static_cast<float>(index - showIndex - 1);
  return d > 0.0f ? d : 0.1f;
}

// Draws both slots, the slider and the level badge from rewardStatusList. SetData calls it
// directly for a row at rest and from the delayed sequence for a row that animates.
template <class Pass>
void UIPassRewardCell<Pass>::ShowState(bool animateSlider) {
  ShowSlot(0);
  ShowSlot(1);
  // The free slot alone decides whether the level counts as reached; the pay slot's status plays
  // no part.
  const bool reached = rewardStatusList[0] != GoldenPassRewardStatus::Lock;
  if (sliderPro) {
    if (animateSlider && reached) {
      // The tween's functions hold their own reference to the slider, so they need nothing from
      // the cell and do nothing once the slider is gone.
      engine::Ref<engine::Slider> slider = sliderPro;
      sliderTween = engine::Tween::To<float>([slider] { return slider ? slider->value() : 0.0f; },
                                             [slider](float v) {
                                               if (slider) slider->SetValueWithoutNotify(v);
                                             },
                                             1.0f, 0.1f);
      sliderTween->SetTarget(gameObject());
    } else {
      sliderPro->SetValueWithoutNotify(reached ? 1.0f : 0.0f);
    }
  }
  if (levelReachGroup) levelReachGroup->SetActive(reached);
  if (levelUnReachGroup) levelUnReachGroup->SetActive(!reached);
}

template <class Pass>
void UIPassRewardCell<Pass>::ShowSlot(int32_t slot) {
  const auto status = rewardStatusList[static_cast<size_t>(slot)];
  auto* node = slot == 0 ? At(gameObject(), "Root/Free") : At(gameObject(), "Root/Gold");
  WaitToPlayAni(slot == 0 ? freeAnimator.get() : payAnimator.get(), kStateNames[static_cast<int32_t>(status)]);
  ShowMarks(node, status);
}

template <class Pass>
void UIPassRewardCell<Pass>::ShowMarks(engine::GameObject* slot, GoldenPassRewardStatus status) {
  // The slot's marks carry the state where the animation shows no picture: a claimable slot is framed and says
  // so, a claimed one is ticked.
  const bool available = status == GoldenPassRewardStatus::Available;
  NodeViews::Show(slot, "Available", available);
  NodeViews::Show(slot, "AvailableClaim", available);
  NodeViews::Show(slot, "Received", status == GoldenPassRewardStatus::Received);
}

// An inactive cell starts no coroutine, so its animation is dropped; the marks drawn by ShowMarks
// still tell the state. The name is taken by value because the coroutine reads it after the caller
// has returned.
template <class Pass>
void UIPassRewardCell<Pass>::WaitToPlayAni(engine::Animator* animator, std::string aniName) {
  if (!animator || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(PlayLater(engine::Ref<engine::Animator>(animator), std::move(aniName)));
}

template <class Pass>
engine::Routine UIPassRewardCell<Pass>::PlayLater(engine::Ref<engine::Animator> animator, std::string aniName) {
  co_await engine::WaitForSeconds{0.1f};
  // Tested again after the wait, since the animator may have been hidden or destroyed in that
  // tenth of a second.
  if (animator && animator->gameObject()->activeInHierarchy()) animator->Play(aniName);
}

// Cells high on the screen open their bubble downwards and low ones upwards: a y of -1.5 gives
// down, -3 gives up.
template <class Pass>
bool UIPassRewardCell<Pass>::IsBubbleShowDown() const { return transform()->position().y >= -2.0f; }

template <class Pass>
void UIPassRewardCell<Pass>::ShowBubble(engine::GameObject* target, const std::string& term) {
  if (!target) return;
  // An empty term leaves the text alone, as the reward bubble needs, which has pictures instead. A
  // term such as UI_bp_FreeReward1 is passed on as &key.UI_bp_FreeReward1.
  if (!term.empty()) NodeViews::SetText(target, "Text", "&key." + term);
  if (parentView) parentView->ShowBubble(target->transform());
  transform()->SetAsLastSibling();
}

template <class Pass>
void UIPassRewardCell<Pass>::OnMidClicked() {
  auto data = Model::Instance()->GetData();
  // The hint is for a level still to be reached: with a Point of 50, a tap at 49 shows it and a
  // tap at 50 does nothing.
  if (!config || !data || data->CollectPoint() >= config->Point) return;
  ShowBubble((IsBubbleShowDown() ? levelTextBubbleDown : levelTextBubbleUp).get(), "UI_bp_FreeReward1");
}

// Lays the rewards out in the slots Item, Item1, Item2 and so on, making the missing ones from the
// first and hiding the spare ones. It may be called again with another number of rewards.
template <class Pass>
void UIPassRewardCell<Pass>::FillRewardsBubble(engine::GameObject* bubble, const std::vector<int32_t>& ids,
                                     const std::vector<int32_t>& counts) {
  auto* bg = NodeViews::Node(bubble, "BG");
  auto* templ = NodeViews::Node(bubble, "BG/Item");
  if (!bg || !templ) return;
  const int32_t n = static_cast<int32_t>(ids.size());
  // Covers the slots left by an earlier, longer list too. With 2 rewards and 4 children under BG,
  // max(2, 3) gives 3, so Item and Item1 are filled and Item2 is hidden.
  const int32_t slots = std::max(n, static_cast<int32_t>(bg->transform()->childCount()) - 1);
  for (int32_t i = 0; i < slots; ++i) {
    const std::string name = i == 0 ? "Item" : TextFormat::Format("Item{0}", i);
    auto* item = NodeViews::Node(bg, name);
    if (!item) {
      item = engine::Instantiate(templ, bg->transform()).get();
      // The name lets the next call find this copy instead of making another.
      item->name = name;
    }
    item->SetActive(i < n);
    if (i >= n) continue;
    const auto [id, cnt] = Reward(ids, counts, static_cast<size_t>(i));
    DrawBubbleItem(item, id, cnt);
  }
}

template <class Pass>
void UIPassRewardCell<Pass>::ShowRewardsBubble(int32_t claimedType) {
  if (!config) return;
  const bool down = IsBubbleShowDown();
  engine::GameObject* bubble = claimedType == 0 ? (down ? freeRewardBubbleDown : freeRewardBubbleUp).get()
                                                : (down ? payRewardBubbleDown : payRewardBubbleUp).get();
  if (!bubble) return;
  FillRewardsBubble(bubble, claimedType == 0 ? config->FreeRewardID : config->PayRewardID,
                    claimedType == 0 ? config->FreeRewardCnt : config->PayRewardCnt);
  ShowBubble(bubble, "");
}

template <class Pass>
void UIPassRewardCell<Pass>::Shake(engine::GameObject* lock) {
  if (auto* a = NodeViews::AnimatorAt(lock, "Image")) WaitToPlayAni(a, "shake");
}

// Sends a tap on a slot to a claim, a hint bubble or the purchase window, according to the slot's
// status. Type 0 is the free slot, and any other value is handled as the pay slot.
template <class Pass>
void UIPassRewardCell<Pass>::OnClaimedButtonClicked(int32_t claimedType) {
  if (!config) return;
  auto* model = Model::Instance();
  const Rewards& row = *config;
  const bool free = claimedType == 0;
  // Told before the status is looked at, so a tap on a locked or claimed slot finishes the guide
  // step as well.
  OnGuideTap(claimedType);
  const bool box = free ? row.FreeIsBox != 0 : row.PayIsBox != 0;
  // A reference into the list, so the change made below on a claim stays in the cell.
  auto& status = rewardStatusList[free ? 0 : 1];
  // A pay slot without rewards stands for the purchase itself. While locked it opens the purchase
  // window, and it grants nothing here; OnBuySuccess marks it as received.
  if (!free && row.PayRewardID.empty()) {
    if (parentView) parentView->SetScrollEnabled();
    if (status == GoldenPassRewardStatus::Lock && model->IsActivityOpened(true)) Pass::OpenBuy();
    return;
  }
  switch (status) {
    case GoldenPassRewardStatus::Received:
      return;
    case GoldenPassRewardStatus::Available:
      // Set before anything else, so that a second tap finds it claimed.
      status = GoldenPassRewardStatus::Received;
      if (box)
        ShowOpenBox(free ? row.FreeRewardID : row.PayRewardID, free ? row.FreeRewardCnt : row.PayRewardCnt, claimedType,
                    free ? row.FreeIsBox : row.PayIsBox);
      else
        ClaimSingle(claimedType);
      return;
    case GoldenPassRewardStatus::Lock:
      break;
  }
  // From here on the slot is locked, and the tap only explains why.
  const bool down = IsBubbleShowDown();
  if (free) {
    if (box)
      ShowRewardsBubble(0);
    else
      ShowBubble((down ? freeTextBubbleDown : freeTextBubbleUp).get(), "UI_bp_FreeReward1");
    return;
  }
  if (box) {
    ShowRewardsBubble(1);
    if (!model->IsBuy()) Shake(payLock.get());
    return;
  }
  auto* bubble = (down ? payTextBubbleDown : payTextBubbleUp).get();
  // With the pass bought, the points are all that is lacking, so the pay slot gives the same hint
  // as the free one.
  if (model->IsBuy()) {
    ShowBubble(bubble, "UI_bp_FreeReward1");
    return;
  }
  Shake(payLock.get());
  auto data = model->GetData();
  // The hint depends on the points: for a row of 100, a total of 80 gives UI_bp_PaidReward1 and a
  // total of 100 gives UI_bp_PaidReward2, as does having no data.
  ShowBubble(bubble, data && data->CollectPoint() < row.Point ? "UI_bp_PaidReward1" : "UI_bp_PaidReward2");
}

// Claims a slot that holds a single reward. The caller has already set the slot's status to
// received, and config must be set.
template <class Pass>
void UIPassRewardCell<Pass>::ClaimSingle(int32_t claimedType) {
  auto* model = Model::Instance();
  // Copied, so that the row used for the analytics at the end is the claimed one even if SetData
  // replaces config during the calls between.
  const Rewards row = *config;
  const bool free = claimedType == 0;
  // Takes the first entry, the same one DrawRewards shows for a slot that is no box.
  const auto [id, cnt] = Reward(free ? row.FreeRewardID : row.PayRewardID, free ? row.FreeRewardCnt : row.PayRewardCnt, 0);
  if (free) Quenlow::AudioManager::PlaySound("Yx_Reward_coin");
  // The model grants it with its record in one commit; this only shows it.
  model->ClaimReward(row, claimedType, {{id, cnt}});
  WaitToPlayAni((free ? freeAnimator : payAnimator).get(), "receiving");
  ShowMarks(At(gameObject(), free ? "Root/Free" : "Root/Gold"), GoldenPassRewardStatus::Received);
  auto raise = [] { Framework::EventDispatcher::Instance()->DispatchEvent(Pass::kClaimed); };
  engine::GameObject* icon = FlyFrom(claimedType);
  engine::Transform* parent = FlyParent(claimedType);
  if (icon && parent) {
    const auto p = icon->transform()->position();
    model->PlayItemFlutter(parent, id, cnt, {p.x, p.y}, raise, nullptr, 1.0f);
  } else {
    // Without an icon or a parent there is no flight to carry the event, so it is raised at once.
    raise();
  }
  model->BIClaimRewards(row.Level, claimedType, id, cnt);
}

// Claims a slot that holds a box: all its entries are granted together, and the slot's animation
// and marks wait until the box window closes.
template <class Pass>
void UIPassRewardCell<Pass>::ShowOpenBox(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                                         int32_t claimedType, int32_t boxType) {
  auto* model = Model::Instance();
  const Rewards row = *config;
  std::vector<std::pair<int32_t, int32_t>> items;
  for (size_t i = 0; i < ids.size(); ++i) items.push_back(Reward(ids, counts, i));
  engine::Ref<UIPassRewardCell> self(this);
  // Read before the claim, so the data sent with the box tells the level as it stood at that
  // moment.
  const std::string nowMax = std::to_string(model->GetNowMaxLevel());
  // Granted and recorded before the box opens; the box only shows what it holds.
  model->ClaimReward(row, claimedType, items);
  OpenBox(items, boxType, false, nowMax, std::to_string(row.Level),
          std::to_string(claimedType), [self, claimedType] {
            // The drawing needs a living cell, but the event below goes out even if the cell was
            // destroyed while the box was open.
            if (self) {
              self->WaitToPlayAni((claimedType == 0 ? self->freeAnimator : self->payAnimator).get(), "receiving");
              self->ShowMarks(At(self->gameObject(), claimedType == 0 ? "Root/Free" : "Root/Gold"),
                              GoldenPassRewardStatus::Received);
            }
            Framework::EventDispatcher::Instance()->DispatchEvent(Pass::kClaimed);
          });
  // The analytics event has room for one item, so it gets the first, or zeros for an empty box.
  const auto first = items.empty() ? std::pair<int32_t, int32_t>{0, 0} : items[0];
  model->BIClaimRewards(row.Level, claimedType, first.first, first.second);
}

// Every living cell hears the purchase, but only row 1, and only if its pay slot has no rewards,
// records itself as claimed here.
template <class Pass>
void UIPassRewardCell<Pass>::OnBuySuccess() {
  if (index != 1 || !config || !config->PayRewardID.empty()) return;
  rewardStatusList[1] = GoldenPassRewardStatus::Received;
  Model::Instance()->ClaimedSuccess(*config, 1);
}

template <class Pass>
void UIPassRewardCell<Pass>::OnTitleGoldButtonClicked() {
  auto* model = Model::Instance();
  if (!model->IsBuy() && model->IsActivityOpened(true) && !Pass::GuideShowing()) Pass::OpenBuy();
}

template <class Pass>
void UIPassRewardCell<Pass>::RefreshCyclicBoxShow() {
  auto* model = Model::Instance();
  // Cached for the taps: OnCyclicGroupClicked and the claim button both go by this value until the
  // next refresh.
  canClaimCyclic = model->canClaimCyclicReward();
  if (cyclicLock) cyclicLock->SetActive(!model->IsBuy());
  if (cyclicClaimButton) cyclicClaimButton->SetActive(canClaimCyclic);
}

template <class Pass>
void UIPassRewardCell<Pass>::OnCyclicGroupClicked() {
  // While a box can be claimed, the claim button handles the tap and the group shows no hint.
  if (canClaimCyclic) return;
  auto* model = Model::Instance();
  if (model->IsBuy()) {
    ShowBubble(cyclicTextBubble.get(), "UI_bp_FreeReward1");
    return;
  }
  auto data = model->GetData();
  const Rewards* last = model->GetNormalMaxRewardConfig();
  const CyclicRewards* cyclic = model->GetCyclicConfig();
  // The cyclic box is due after the last normal level plus its own need: 1000 and 200 make 1200,
  // so 1100 points give the first hint and 1200 the second. A missing config counts as 0.
  const int32_t due = (last ? last->Point : 0) + (cyclic ? cyclic->NeedPoint : 0);
  ShowBubble(cyclicTextBubble.get(), data && data->CollectPoint() < due ? "UI_bp_PaidReward1" : "UI_bp_PaidReward2");
  Shake(cyclicLock.get());
}

template <class Pass>
void UIPassRewardCell<Pass>::OnCyclicClaimButtonClicked() {
  auto* model = Model::Instance();
  const CyclicRewards* cyclic = model->GetCyclicConfig();
  auto data = model->GetData();
  // The model is asked again because the cached flag may be older than the model's state.
  if (!canClaimCyclic || !cyclic || !data || !model->canClaimCyclicReward()) return;
  // One claim per box: the button hides until the box is settled.
  canClaimCyclic = false;
  if (cyclicClaimButton) cyclicClaimButton->SetActive(false);
  const int32_t w = CommonUtils::GetRandomWeightResult(cyclic->PayRewardWeight);
  std::vector<std::pair<int32_t, int32_t>> items;
  int32_t boxType = 0;
  // The drawn index picks the id, the count and the box type from parallel lists: 2 takes the
  // third of each. A BoxType list too short for the index leaves the type at 0.
  if (w >= 0 && w < static_cast<int32_t>(cyclic->PayRewardID.size())) {
    items.push_back(Reward(cyclic->PayRewardID, cyclic->PayRewardCnt, static_cast<size_t>(w)));
    if (static_cast<size_t>(w) < cyclic->BoxType.size()) boxType = cyclic->BoxType[static_cast<size_t>(w)];
  }
  engine::Ref<UIPassRewardCell> self(this);
  const std::string nowMax = std::to_string(model->GetNowMaxLevel());
  // Granted with the box's count and points before it opens; the box only shows what it holds.
  const int32_t count = model->ClaimCyclicReward(items);
  // The cyclic box sends its claim count first and the top level second, while a normal box sends
  // the top level and then the row's level. On closing, the claim button comes back if the model
  // allows another box.
  OpenBox(items, boxType, true, std::to_string(count), nowMax, "", [self] {
    if (self) self->RefreshCyclicBoxShow();
  });
  const int32_t itemId = items.empty() ? 0 : items[0].first, itemCnt = items.empty() ? 0 : items[0].second;
  model->BIClaimLoopRewards(count, itemId, itemCnt);
}

// The flying item hangs under the icon it starts from. Null without an icon, which makes
// ClaimSingle skip the flight.
template <class Pass>
engine::Transform* UIPassRewardCell<Pass>::FlyParent(int32_t claimedType) const {
  engine::GameObject* icon = FlyFrom(claimedType);
  return icon ? icon->transform() : nullptr;
}

// The member templates are defined in this source file, so a pass type needs its instantiation
// here or its cell will not link.
template class UIPassRewardCell<TMPassView>;
template class UIPassRewardCell<HVPassView>;

// ---- the triple-match cell ----

namespace TMBattlePass {

namespace {
QLBI::ItemChangeReasonArgs ClaimReason(ItemChangeReason reason, const std::string& data1, const std::string& data2,
                                       const std::string& data3) {
  QLBI::ItemChangeReasonArgs args(reason);
  args.data1 = data1;
  args.data2 = data2;
  // The cyclic box passes an empty text here, and the field then keeps its default.
  if (!data3.empty()) args.data3 = data3;
  return args;
}
}  // namespace

void UIRewardCell::DrawRewards(const Rewards& row) {
  auto* go = gameObject();
  auto* freeNode = At(go, "Root/Free/RewardGroup");
  // A box is drawn as the chest numbered by its box type, so a FreeIsBox of 3 shows
  // UI_treasurechest_3, without a count.
  if (row.FreeIsBox != 0)
    RefreshItemShow(freeNode, "UI_treasurechest_" + std::to_string(row.FreeIsBox), 0, 0);
  else if (!row.FreeRewardID.empty())
    RefreshItemShow(freeNode, "", row.FreeRewardID[0], row.FreeRewardCnt.empty() ? 0 : row.FreeRewardCnt[0]);
  auto* payNode = At(go, "Root/Gold/RewardGroup");
  // Tested first, since the last branch reads the first id and an empty list has none.
  if (row.PayRewardID.empty())
    RefreshItemShow(payNode, "UI_treasurechest_6", 0, 0);
  else if (row.PayIsBox != 0)
    RefreshItemShow(payNode, "UI_treasurechest_" + std::to_string(row.PayIsBox), 0, 0);
  else
    RefreshItemShow(payNode, "", row.PayRewardID[0], row.PayRewardCnt.empty() ? 0 : row.PayRewardCnt[0]);
}

void UIRewardCell::DrawBubbleItem(engine::GameObject* item, int32_t id, int32_t cnt) {
  NodeViews::SetSprite(item, "Icon", ItemModel::Instance()->GetItemSprite(id));
  NodeViews::SetText(item, "NumberText", CountString(id, cnt));
  NodeViews::Show(item, "InfiniteTag", false);
}

// Lists of unequal length are read without running past their ends: ids {5, 7} with counts {3}
// give {7, 0} at index 1.
std::pair<int32_t, int32_t> UIRewardCell::Reward(const std::vector<int32_t>& ids, const std::vector<int32_t>& counts,
                                                 size_t i) const {
  return {i < ids.size() ? ids[i] : 0, i < counts.size() ? counts[i] : 0};
}

// Fills the parameters of the reward window and opens it. Both callers have had the model grant
// the items beforehand, so the window serves for display; close runs when it is dismissed.
void UIRewardCell::OpenBox(const std::vector<std::pair<int32_t, int32_t>>& items, int32_t boxType, bool loop,
                           const std::string& data1, const std::string& data2, const std::string& data3,
                           std::function<void()> close) {
  auto param = std::make_shared<TMBattlePassRewardViewParam>();
  for (const auto& [id, cnt] : items) param->itemDatas.push_back({id, cnt});
  param->boxType = boxType;
  param->fly = false;
  param->itemChangeReasonArgs =
      ClaimReason(loop ? ItemChangeReason::TmBattlepassBpLoop : ItemChangeReason::TmBattlepassBp, data1, data2, data3);
  param->closeAction = std::move(close);
  UIBattlePassRewardController::Open(param);
}

void UIRewardCell::OnGuideTap(int32_t claimedType) {
  FinishGuideStep(claimedType == 0 ? GuideTargetType::GoldenPassFreeIcon : GuideTargetType::GoldenPassPayReward);
}

void UIRewardCell::RefreshItemShow(engine::GameObject* slotNode, const std::string& chest, int32_t itemId, int32_t cnt) {
  if (!slotNode) return;
  // A cell is drawn again for other rows, so what the last item switched on is hidden before the
  // new one chooses its own.
  for (const char* child : {"InfiniteTag", "Text", "TagImage", "Countless"}) NodeViews::Show(slotNode, child, false);
  if (!chest.empty()) {
    NodeViews::SetSprite(slotNode, "Icon", Chest(chest));
    return;
  }
  auto* items = ItemModel::Instance();
  NodeViews::SetSprite(slotNode, "Icon", items->GetItemSprite(itemId));
  const auto* cfg = items->GetConfigById(itemId);
  // The size is tested before Param[0] is read, and the tag is for timed items whose first
  // parameter is the pass's ticket item.
  if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration) && cfg->Param.size() == 2 &&
      cfg->Param[0] == Model::kTicketItem)
    NodeViews::Show(slotNode, "InfiniteTag", true);
  const int32_t infinity = cfg ? cfg->InfinityIcon : 0;
  // The two layouts exclude each other: the value 2 shows the tag with its own number text, any
  // other value the plain text. Both texts are filled below, so the hidden one holds the same
  // count.
  if (infinity == 2) {
    NodeViews::Show(slotNode, "TagImage", true);
    NodeViews::Show(slotNode, "Countless", true);
  } else {
    NodeViews::Show(slotNode, "Text", true);
  }
  const std::string count = CountString(itemId, cnt);
  NodeViews::SetText(slotNode, "Text", count);
  NodeViews::SetText(slotNode, "TagImage/NumberText", count);
}

void UIRewardCell::RegisterGuide() {
  // Needs SetData to have run, since config is empty before it. Only the row of level 0 offers its
  // two slots to the guide.
  if (!config || config->Level != 0 || !TMatchGuideSubSystem::HasInstance()) return;
  auto* guide = TMatchGuideSubSystem::Instance();
  if (freeClaimButton) guide->RegisterTarget(GuideTargetType::GoldenPassFreeIcon, freeClaimButton->transform(), "2");
  if (payClaimButton) guide->RegisterTarget(GuideTargetType::GoldenPassPayReward, payClaimButton->transform(), "4");
}


}  // namespace TMBattlePass

ENGINE_REGISTER_COMPONENT(TMBattlePass::UIRewardCell, TableViewCell);
