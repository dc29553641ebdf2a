// The points passes' main window.
#include "ui/passes/UIBattlePassMainController.h"

#include <algorithm>

#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/routines/Wait.h"
#include "engine/ui/ScrollRect.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/IapDataConfigManager.h"
#include "monetisation/PurchaseSubSystem.h"
#include "monetisation/passes/TMBattlePass.h"
#include "sdk/asset/ResourcesManager.h"
#include "sdk/util/DebugUtil.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "ui/UIManager.h"
#include "ui/passes/UIBattlePassWindows.h"
#include "progress/guide/GuideSubSystem.h"
#include "ui/passes/UIMatchRewardCell.h"
#include "ui/passes/UIRewardCell.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Drives the main window of both points passes from one template, with the pass type supplying the
// model, the assets and the tutorial check. Awake works out whether levels were gained since the
// last showing, builds the cell table and starts the progress animation with touches and scrolling
// held back. ShowAddAni plays one level per call until the record's last shown points catch up
// with the collected ones; FinalScroll then moves the list and lifts the touch mask. Afterwards
// Update runs the countdown, and purchase and claim events refresh the window.
engine::Ref<engine::GameObject> RefAt(engine::GameObject* root, const char* path) {
  return engine::Ref<engine::GameObject>(NodeViews::Node(root, path));
}
}  // namespace

// Searches by the level number and not by position, as the two need not match. Returns null for a
// level without a row; ShowAddAni reads that as a base of 0 points for the current level and as
// the end of the table for the next one. The pointer leads into rewardsList and holds only while
// that list is unchanged.
template <class Pass>
const BattlePass::Rewards* UIPassMainWindow<Pass>::RowOfLevel(int32_t level) const {
  for (const auto& row : rewardsList)
    if (row.Level == level) return &row;
  return nullptr;
}

template <class Pass>
void UIPassMainWindow<Pass>::PrivateAwake() {
  auto* model = Model::Instance();
  _storage = model->GetData();
  rewardsList = model->GetRewardsConfigList();
  auto* go = gameObject();
  helpButton = NodeViews::ComponentAt<engine::Button>(go, "Root/DescribeButton");
  closeButton = NodeViews::ComponentAt<engine::Button>(go, "Root/CloseButton");
  _slider = NodeViews::ComponentAt<engine::Slider>(go, "Root/ChooseGroup/Free/Slider");
  sliderCountText = NodeViews::ComponentAt<engine::Text>(go, "Root/ChooseGroup/Free/Slider/CountText");
  nextLevelText = NodeViews::ComponentAt<engine::Text>(go, "Root/ChooseGroup/Free/CountText");
  scrollView = RefAt(go, "Root/Scroll View");
  scrollContent = RefAt(go, "Root/Scroll View/Viewport/Content");
  upVfx = RefAt(go, "Root/ChooseGroup/Free/VFX_Star");
  buyGroup = RefAt(go, "Root/ChooseGroup/Gold");
  buyButton = NodeViews::ComponentAt<engine::Button>(go, "Root/ChooseGroup/Gold/Bg");
  timerText = NodeViews::ComponentAt<engine::Text>(go, "Root/TimeGroup/Text");
  touchMask = RefAt(go, "Root/TouchMask");
  // The mask and the disabled scroll rect keep the player's hands off the list during the opening.
  // EndOpening or FinalScroll takes the mask away, and SetScrollEnabled turns scrolling back on.
  if (touchMask) touchMask->SetActive(true);
  _scrollStatus = GoldenPassScrollStatus::Enter;
  if (scrollView)
    if (auto rect = scrollView->GetComponent<engine::ScrollRect>()) rect->SetEnabled(false);
  // Must come before InitItemCells: it also sets curShowLevel, which the cells are bound with, and
  // the flag decides the first row the list opens at.
  needPlayScrollAni = IsHasLevelUpAni();
  if (Pass::kGuideEverywhere && GuideShowing() && _storage) {
    // Under the tutorial the collected points count as already shown, so no progress is left to
    // animate.
    _storage->SetLastShowPoint(_storage->CollectPoint());
    needPlayScrollAni = false;
  }
  // The table has to exist and hold its first index before ShowProgressAni runs, since that can
  // lead straight to FinalScroll, which compares the new index with it.
  InitItemCells();
  RefreshUI();
  ShowProgressAni();
  if (helpButton) BindEvent(helpButton.get(), [this] { OnClickHelp(); });
  if (closeButton) BindEvent(closeButton.get(), [this] { OnClickClose(); });
  if (buyButton) BindEvent(buyButton.get(), [this] { OnCilckBuyGloden(); });
  // The listeners hold a reference that is tested before use, so an event arriving after the
  // window is gone does nothing.
  engine::Ref<UIPassMainWindow> self(this);
  buyListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->OnBuySuccess();
  });
  claimListener = Framework::EventListener([self](Framework::BaseEvent&) {
    if (self) self->RefreshProgress();
  });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(Pass::kBuySuccess, buyListener);
  bus->AddEventListener(Pass::kClaimed, claimListener);
  if (Pass::kHidesItemBar) HideItemBar();
  model->BIOpenMain();
}

// Adds what only this pass has to the shared opening: the price on the golden ticket and the
// progress bar as a tutorial target. Without a base config or a purchase item the price text stays
// as laid out.
void UIBattlePassMainController::OnOpenWindow(const WindowArgs& args) {
  UIPassMainWindow::OnOpenWindow(args);
  // The golden ticket's offer says what it costs.
  if (const auto* base = TMBattlePass::Model::Instance()->GetBaseConfig())
    if (auto item = IapDataConfigManager::Instance()->GetPurchaseItem(base->ShopId))
      NodeViews::SetText(gameObject(), "Root/ChooseGroup/Gold/Bg/Text",
                         PurchaseSubSystem::Instance()->GetLocalizedPriceString(item->product_id, 0));
  if (TMatchGuideSubSystem::HasInstance())
    if (auto* bg = NodeViews::Node(gameObject(), "Root/ChooseGroup/Free/Slider/Background"))
      TMatchGuideSubSystem::Instance()->RegisterTarget(GuideTargetType::GoldenPassProgress, bg->transform(), "3");
}

template <class Pass>
void UIPassMainWindow<Pass>::OnOpenWindow(const WindowArgs& args) {
  UIWindowController::OnOpenWindow(args);
  // The flag is written on the first opening only; later openings leave the record untouched.
  if (_storage && !_storage->IsJoinGame()) _storage->SetIsJoinGame(true);
}

// Tells whether the points gained since the last showing cross a level. With later rows of level
// 2, 3 and 4 at 10, 30 and 60 points, 5 points shown and 35 collected, the first row above 5 is
// level 2 and the first above 35 is level 4. The reached level is therefore 3, and 2 - 1 < 3 gives
// true.
template <class Pass>
bool UIPassMainWindow<Pass>::IsHasLevelUpAni() {
  if (!_storage || rewardsList.empty()) return false;
  const Rewards& last = rewardsList.back();
  const int32_t shownPoints = _storage->LastShowPoint(), collected = _storage->CollectPoint();
  // Past the last row there are no levels left to gain, only the cyclic reward.
  if (shownPoints >= last.Point) return false;
  const Rewards* shown = nullptr;
  int32_t reached = 0;
  for (size_t i = 1; i < rewardsList.size(); ++i) {
    const Rewards& row = rewardsList[i];
    if (!shown && row.Point > shownPoints) shown = &row;
    if (row.Point > collected) {
      reached = row.Level - 1;
      break;
    }
  }
  if (!shown) return false;
  // Set even when the answer turns out to be false, as the cells use it to mark the level in
  // progress.
  curShowLevel = shown->Level;
  // Still 0 when no later row lies above the collected points, as with a finished table; the
  // reached level then counts as one past the last.
  if (reached == 0) reached = last.Level + 1;
  return shown->Level - 1 < reached;
}

// Gives the table index the list should scroll to. Cell 0 is the title, so row i sits in cell i +
// 1 and the result is the cell after it: row 3 gives 5. The search stops at the first row not yet
// reached by the shown points or, outside the level-up animation, at an earlier one with something
// to claim.
template <class Pass>
int32_t UIPassMainWindow<Pass>::GetFirstShowIndex() {
  const int32_t n = static_cast<int32_t>(rewardsList.size());
  if (!_storage || _storage->LastShowPoint() == 0 || (Pass::kGuideEverywhere && GuideShowing())) return 2;
  const int32_t shownPoints = _storage->LastShowPoint();
  const bool bought = _storage->IsBuy();
  for (int32_t i = 0; i < n; ++i) {
    const Rewards& row = rewardsList[static_cast<size_t>(i)];
    if (row.Point > shownPoints) return 2 + i;
    // While a level-up is to be shown, unclaimed rows are passed over so that the list follows the
    // points.
    if (needPlayScrollAni) continue;
    // The paid reward counts as unclaimed only once the pass is bought; before that the free one
    // alone decides.
    if (!_storage->FreeRecord().Contains(row.Level) || (bought && !_storage->PayRecord().Contains(row.Level)))
      return 2 + i;
  }
  return n + 2;
}

template <class Pass>
void UIPassMainWindow<Pass>::InitItemCells() {
  tableViewItemObj = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(kCellAsset);
  if (!tableViewItemObj) QuenlowSDK::DebugUtil::LogError("UIBattlePassMain: no reward cell at {0}", kCellAsset);
  // The table component is added once; a later call only reallocates the cells and reloads. Its
  // callbacks all check the window reference first.
  if (!_tableView && scrollView) {
    _tableView = scrollView->AddComponent<TableView>();
    engine::Ref<UIPassMainWindow> self(this);
    // Two cells more than there are rewards: the title at index 0 and the cyclic reward at index n
    // + 1. With 30 rows the indexes run from 0 to 31.
    _tableView->Init(
        [self](Internal_TableView&) { return self ? static_cast<int32_t>(self->rewardsList.size()) + 2 : 0; },
        [self](Internal_TableView&, int32_t i) {
          const int32_t n = self ? static_cast<int32_t>(self->rewardsList.size()) : 0;
          return i == 0 ? kTitleHeight : i == n + 1 ? kCyclicHeight : kRowHeight;
        },
        [self](Internal_TableView& tv, int32_t i) -> TableViewCell* {
          // A recycled cell is preferred; a new one is instantiated only when none is free.
          // Without the prefab there is no cell to give.
          if (TableViewCell* reused = tv.DequeueReusabelCell(i)) return reused;
          if (!self || !self->tableViewItemObj) return nullptr;
          auto obj = engine::Instantiate(self->tableViewItemObj, self->scrollContent ? self->scrollContent->transform() : nullptr);
          obj->name = std::string(Pass::kCellName) + std::to_string(i);
          return obj->template AddComponent<Cell>().get();
        },
        [self](TableViewCell* cell, int32_t i) {
          if (!self) return;
          auto* c = dynamic_cast<Cell*>(cell);
          if (!c) return;
          const int32_t n = static_cast<int32_t>(self->rewardsList.size());
          if (i >= 1 && i <= n) {
            c->SetData(&self->rewardsList[static_cast<size_t>(i - 1)], i, self->_scrollStatus, self->curShowLevel);
            // Remembered only during the opening, for FinalScroll to play the unselect and select
            // animations on. Binding the cells again with a new curShowLevel puts the new cell
            // here.
            if (self->_scrollStatus != GoldenPassScrollStatus::Normal && i == self->curShowLevel + 1)
              self->enterSelectCell = engine::Ref<Cell>(c);
          } else {
            // The title and the cyclic cell have no reward row and take no part in the opening, so
            // they get null and the normal status.
            c->SetData(nullptr, i, GoldenPassScrollStatus::Normal, 0);
          }
          c->SetParentView(self.get());
        },
        [](Internal_TableView&, int32_t) { return std::string(Pass::kCellIdentifier); },
        [self](TableViewCell*, int32_t) {
          if (!self || !self->scrollContent) return;
          auto* rt = dynamic_cast<engine::RectTransform*>(self->scrollContent->transform());
          const float y = rt ? rt->anchoredPosition().y : 0.0f;
          // An open bubble is put away once the list has moved by the threshold since the last
          // noted position; smaller movements leave it open.
          if (std::abs(y - self->lastValue) >= self->threshold) {
            self->lastValue = y;
            self->HideBubble();
          }
        },
        {}, false, true);
  }
  if (!_tableView) return;
  _tableView->ReAllocateCellList();
  firstShowIndex = GetFirstShowIndex();
  _tableView->ReloadData(ReloadType::ScrollTo, firstShowIndex, true);
}

// The purchase offer shows only while the pass is not bought and the activity is open.
template <class Pass>
void UIPassMainWindow<Pass>::RefreshUI() {
  if (buyGroup) buyGroup->SetActive(!Model::Instance()->IsBuy() && Model::Instance()->IsActivityOpened(true));
}

template <class Pass>
void UIPassMainWindow<Pass>::SetCount(int32_t value, int32_t target) {
  if (sliderCountText) sliderCountText->SetText(TextFormat::Format("{0}/{1}", value, target));
}

// Finds the level the bar starts from and the level it will reach, then hands over to ShowAddAni.
// The distance between them goes into LevelTime, which gives the duration of one full level.
template <class Pass>
void UIPassMainWindow<Pass>::ShowProgressAni() {
  // With nothing to animate the opening must still be ended, or the touch mask would stay over the
  // window.
  if (!_storage || rewardsList.empty()) {
    EndOpening();
    return;
  }
  const Rewards& last = rewardsList.back();
  int32_t cur = 0, reached = 0;
  if (_storage->LastShowPoint() < last.Point) {
    const Rewards* shown = nullptr;
    for (size_t i = 1; i < rewardsList.size(); ++i) {
      const Rewards& row = rewardsList[i];
      if (!shown && row.Point > _storage->LastShowPoint()) shown = &row;
      if (row.Point > _storage->CollectPoint()) {
        reached = row.Level - 1;
        break;
      }
    }
    cur = shown ? shown->Level - 1 : last.Level;
  } else {
    cur = last.Level + 1;
    // The cyclic reward counts from this record. A value of 0 means it was not set yet, so it
    // starts at the last row's points.
    if (_storage->CyclicPointRecord() == 0) _storage->SetCyclicPointRecord(last.Point);
    reached = cur;
  }
  if (reached == 0) reached = last.Level + 1;
  _scrollStatus = GoldenPassScrollStatus::AutoScroll;
  ShowAddAni(cur, LevelTime(reached - cur));
}

// Plays the bar for one level and calls itself when the bar is done. With level 1 at 0 points, 2
// at 10, 3 at 30 and 4 at 60, going from 5 to 35 points takes three runs: 5 to 10 of 10 in half of
// time, 0 to 20 of 20 in the full time, and 0 to 5 of 30 in a sixth of it. A fourth call finds
// nothing left and goes on to the scroll.
template <class Pass>
void UIPassMainWindow<Pass>::ShowAddAni(int32_t cur, float time) {
  // The tweens of the previous run are stopped first, as two at once would write to the same bar
  // and text.
  if (sliderTween) sliderTween->Kill();
  if (t) t->Kill();
  if (!_storage || rewardsList.empty()) return;
  const Rewards& last = rewardsList.back();
  const int32_t collected = _storage->CollectPoint();
  engine::Ref<UIPassMainWindow> self(this);
  engine::Ref<engine::Slider> slider = _slider;
  auto sliderTo = [&](float end, float d, std::function<void()> done) {
    sliderTween = engine::Tween::To<float>([slider] { return slider ? slider->value() : 0.0f; },
                                           [slider](float v) {
                                             if (slider) slider->SetValueWithoutNotify(v);
                                           },
                                           end, d);
    sliderTween->SetTarget(gameObject());
    sliderTween->OnComplete(std::move(done));
  };
  // Runs beside the slider's tween with the same duration, so the number and the bar arrive
  // together. Only the slider's tween carries on to the next step.
  auto countTo = [&](int32_t from, int32_t to, int32_t target, float d) {
    int32_t start = from;
    t = engine::Tween::To<int32_t>([start] { return start; },
                                   [self, target](int32_t v) {
                                     if (self) self->SetCount(v, target);
                                   },
                                   to, d);
    t->SetTarget(gameObject());
  };
  if (_storage->LastShowPoint() < last.Point) {
    const Rewards* from = RowOfLevel(cur);
    const Rewards* to = RowOfLevel(cur + 1);
    if (!to) {
      // A table whose levels are not consecutive: show what was earned at once.
      _storage->SetLastShowPoint(std::max(_storage->LastShowPoint(), std::min(collected, last.Point)));
      curShowLevel = last.Level;
      RefreshTableViewAndScroll();
      return;
    }
    const int32_t base = from ? from->Point : 0;
    // At least 1, so that two rows with equal points don't lead to a division by zero.
    const int32_t target = std::max(1, to->Point - base);
    const int32_t init = _storage->LastShowPoint() - base;
    if (nextLevelText) nextLevelText->SetText(std::to_string(to->Level));
    SetCount(init, target);
    if (_slider) _slider->SetValueWithoutNotify(static_cast<float>(init) / static_cast<float>(target));
    // The end of the recursion: the shown points have caught up, and the level in progress becomes
    // the one the cells mark.
    if (_storage->LastShowPoint() >= collected) {
      curShowLevel = to->Level;
      RefreshTableViewAndScroll();
      return;
    }
    // Stops at the next row's points, so one run never passes more than one level.
    const int32_t reach = std::min(collected, to->Point) - base;
    const int32_t add = reach - init;
    isShowingProAni = true;
    const float d = time * static_cast<float>(reach - init) / static_cast<float>(target);
    const bool levelUp = reach == target;
    sliderTo(static_cast<float>(reach) / static_cast<float>(target), d, [self, add, levelUp, cur, time] {
      if (!self || !self->_storage) return;
      // The next run reads its start from the record, so the points must be written before
      // ShowAddAni is called again.
      self->_storage->SetLastShowPoint(self->_storage->LastShowPoint() + add);
      int32_t next = cur;
      if (levelUp) {
        if (self->upVfx) {
          // Switched off and on again so that the effect restarts when several levels follow one
          // another.
          self->upVfx->SetActive(false);
          self->upVfx->SetActive(true);
        }
        ++next;
      }
      self->ShowAddAni(next, time);
    });
    countTo(init, reach, target, d);
    return;
  }
  const BattlePass::CyclicRewards* cyclic = Model::Instance()->GetCyclicConfig();
  const int32_t need = cyclic ? cyclic->NeedPoint : 0;
  // Past the last row the bar counts towards the cyclic reward. With the record at 60, a need of
  // 50, 70 points shown and 130 collected, the text runs from 10/50 to 70/50 while the bar stops
  // at full.
  if (_storage->CyclicPointRecord() == 0) _storage->SetCyclicPointRecord(last.Point);
  const int32_t init = _storage->LastShowPoint() - _storage->CyclicPointRecord();
  const int32_t reach = collected - _storage->CyclicPointRecord();
  if (nextLevelText) nextLevelText->SetText("&key.UI_bp_max");
  SetCount(init, need);
  if (_slider) _slider->SetValueWithoutNotify(need > 0 ? std::min(static_cast<float>(init) / static_cast<float>(need), 1.0f) : 1.0f);
  // Without a positive need no share can be worked out, so the points count as shown at once and
  // the opening goes on.
  if (_storage->LastShowPoint() >= collected || need <= 0) {
    if (need <= 0) _storage->SetLastShowPoint(std::max(_storage->LastShowPoint(), collected));
    curShowLevel = last.Level + 1;
    RefreshTableViewAndScroll();
    return;
  }
  isShowingProAni = true;
  const float d = time * static_cast<float>(reach - init) / static_cast<float>(need);
  const bool full = reach >= need;
  sliderTo(std::min(static_cast<float>(reach) / static_cast<float>(need), 1.0f), d, [self, full, cur, time] {
    if (!self || !self->_storage) return;
    // Catches up in a single step, however many times the need is contained in the gain; the next
    // call then finds nothing left and ends the animation.
    self->_storage->SetLastShowPoint(self->_storage->CollectPoint());
    if (full && self->upVfx) {
      self->upVfx->SetActive(false);
      self->upVfx->SetActive(true);
    }
    self->ShowAddAni(cur, time);
  });
  countTo(init, reach, need, d);
}

template <class Pass>
void UIPassMainWindow<Pass>::RefreshTableViewAndScroll() { StartCoroutine(FinalScroll()); }

// Releases the window after the opening: close and buy react again, touches pass, and later claims
// scroll by unclaimed rewards and not by points alone.
template <class Pass>
void UIPassMainWindow<Pass>::EndOpening() {
  isShowingProAni = false;
  if (touchMask) touchMask->SetActive(false);
  needPlayScrollAni = false;
  _scrollStatus = GoldenPassScrollStatus::Normal;
}

template <class Pass>
engine::Routine UIPassMainWindow<Pass>::FinalScroll() {
  // While a tutorial is showing, the list stays locked.
  if (!GuideShowing()) SetScrollEnabled();
  // Taken while the opening animation's flag still holds: the list lands just past the points played.
  const int32_t first = GetFirstShowIndex();
  // The list already stands where it should, so the opening ends without a scroll. The status
  // turns normal before the reload, so that the cells are bound in their resting state.
  if (first == firstShowIndex) {
    isShowingProAni = false;
    if (touchMask) touchMask->SetActive(false);
    _scrollStatus = GoldenPassScrollStatus::Normal;
    if (_tableView) _tableView->ReloadData(ReloadType::Keep);
    needPlayScrollAni = false;
    RegisterGuide();
    co_return;
  }
  if (isShowingProAni && _scrollStatus == GoldenPassScrollStatus::AutoScroll && enterSelectCell) {
    enterSelectCell->PlayUnselectAni();
    // Gives the unselect animation time to play before the reload below binds the cells anew.
    co_await engine::WaitForSeconds{0.7f};
    enterSelectCell = {};
  }
  const int32_t old = firstShowIndex;
  firstShowIndex = first;
  if (!_tableView) {
    EndOpening();
    co_return;
  }
  // Rebinds the cells with the new curShowLevel before the scroll, so that the newly reached cell
  // can be remembered for its select animation.
  _tableView->ReloadData(ReloadType::Keep);
  engine::Ref<UIPassMainWindow> self(this);
  _tableView->ScrollToTargetIndex(old, first, engine::Ease::OutCirc, 0.8f, [self] {
    if (!self) return;
    if (self->isShowingProAni && self->_scrollStatus == GoldenPassScrollStatus::AutoScroll && self->enterSelectCell) {
      self->enterSelectCell->PlaySelectAni();
      self->enterSelectCell = {};
    }
    // The opening ends when the scroll does, so the mask stays on during its 0.8 seconds.
    self->EndOpening();
  });
  RegisterGuide();
}

// Only the cells visible right now are registered as tutorial targets, which is why FinalScroll
// calls this after its reload.
void UIBattlePassMainController::RegisterGuide() {
  if (!_tableView) return;
  for (auto* cell : _tableView->GetVisibleCells())
    if (auto* c = dynamic_cast<TMBattlePass::UIRewardCell*>(cell)) c->RegisterGuide();
}

template <class Pass>
void UIPassMainWindow<Pass>::RefreshProgress() {
  if (!_storage || rewardsList.empty()) return;
  const Rewards& last = rewardsList.back();
  // A claim changes the bar only in the cyclic stretch. Below it the bar depends on points alone,
  // and just the list's target moves.
  if (_storage->LastShowPoint() >= last.Point) {
    const auto* cyclic = Model::Instance()->GetCyclicConfig();
    const int32_t need = cyclic ? cyclic->NeedPoint : 0;
    const int32_t value = _storage->LastShowPoint() - _storage->CyclicPointRecord();
    SetCount(value, need);
    if (_slider && need > 0) _slider->SetValueWithoutNotify(std::min(static_cast<float>(value) / static_cast<float>(need), 1.0f));
  }
  const int32_t old = firstShowIndex;
  firstShowIndex = GetFirstShowIndex();
  if (!GuideShowing() && _tableView) _tableView->ScrollToTargetIndex(old, firstShowIndex, engine::Ease::InOutCubic, 0.8f);
}

template <class Pass>
void UIPassMainWindow<Pass>::OnBuySuccess() {
  if (_tableView) _tableView->ReloadData(ReloadType::Keep);
  RefreshUI();
}

// Updates the countdown until the time has run out. The remaining time is in milliseconds: 61999
// and 61000 both give 61 seconds, so the text is written once for the two.
template <class Pass>
void UIPassMainWindow<Pass>::Update() {
  if (stopUpdate) return;
  const uint64_t left = Model::Instance()->RemainingTime();
  if (left != 0) {
    ShowTimeGroup(timerText, !Model::Instance()->IsOpenEnded());
    // The text changes once a second; formatting it every frame would allocate for nothing.
    const uint64_t seconds = left / 1000;
    if (seconds != shownSeconds_ && timerText) {
      shownSeconds_ = seconds;
      timerText->SetText(CommonUtils::FormatPropItemTime(static_cast<int64_t>(left), true));
    }
    return;
  }
  if (timerText) timerText->SetText("&key.UI_bp_end");
  if (buyGroup) buyGroup->SetActive(false);
  // The end is shown once; from then on the first line returns at once.
  stopUpdate = true;
}

template <class Pass>
void UIPassMainWindow<Pass>::OnClickHelp() { Pass::OpenHelp(); }

template <class Pass>
void UIPassMainWindow<Pass>::OnClickClose() {
  // The button does nothing while the progress bar is still playing.
  if (isShowingProAni) return;
  CloseWindowWithinUIMgr(true);
}

template <class Pass>
bool UIPassMainWindow<Pass>::OnBack() {
  CloseWindowWithinUIMgr(true);
  return true;
}

template <class Pass>
void UIPassMainWindow<Pass>::OnCilckBuyGloden() {
  // The offer is refused during the progress animation, once the activity is closed and, for a
  // pass whose tutorial holds everything back, while that tutorial shows.
  if (isShowingProAni || !Model::Instance()->IsActivityOpened(true) || (Pass::kGuideEverywhere && GuideShowing()))
    return;
  Pass::OpenBuy();
}

template <class Pass>
void UIPassMainWindow<Pass>::SetScrollEnabled() {
  if (scrollView)
    if (auto rect = scrollView->GetComponent<engine::ScrollRect>()) rect->SetEnabled(true);
}

// Works as a toggle: with a bubble open, the call only puts it away, even when another target is
// passed, and the next call opens the new one. An opened bubble grows for 0.2 seconds, stays for 3
// and then hides itself.
template <class Pass>
void UIPassMainWindow<Pass>::ShowBubble(engine::Transform* target) {
  if (bubbleTween) bubbleTween->Kill();
  if (showingBubble) {
    showingBubble->gameObject()->SetActive(false);
    showingBubble = {};
    return;
  }
  if (!target) return;
  showingBubble = engine::Ref<engine::Transform>(target);
  target->SetLocalScale(engine::Vector3::zero());
  target->gameObject()->SetActive(true);
  engine::Ref<UIPassMainWindow> self(this);
  engine::Ref<engine::Transform> shown = showingBubble;
  bubbleTween = engine::Sequence::Create();
  bubbleTween->SetTarget(gameObject());
  bubbleTween->Append(engine::tween::DOScale(target, 1.0f, 0.2f));
  bubbleTween->AppendInterval(3.0f);
  bubbleTween->AppendCallback([self, shown] {
    if (shown) shown->gameObject()->SetActive(false);
    // Cleared only if it is still the same bubble, so that a newer one isn't forgotten.
    if (self && self->showingBubble == shown) self->showingBubble = {};
  });
}

template <class Pass>
void UIPassMainWindow<Pass>::HideBubble() {
  if (bubbleTween) bubbleTween->Kill();
  if (showingBubble) showingBubble->gameObject()->SetActive(false);
  showingBubble = {};
}

template <class Pass>
void UIPassMainWindow<Pass>::OnDestroy() {
  if (sliderTween) sliderTween->Kill();
  if (t) t->Kill();
  if (bubbleTween) bubbleTween->Kill();
  // Checked first because the dispatcher may already be gone when the window is destroyed. The
  // same listener objects as in PrivateAwake are needed for the removal to match.
  if (Framework::EventDispatcher::HasInstance()) {
    auto* bus = Framework::EventDispatcher::Instance();
    bus->RemoveEventListener(Pass::kBuySuccess, buyListener);
    bus->RemoveEventListener(Pass::kClaimed, claimListener);
  }
}

// Returns null when the manager gives back no window or one of another type, so callers have to
// check.
UIBattlePassMainController* UIBattlePassMainController::Open() {
  return dynamic_cast<UIBattlePassMainController*>(UIManager::Instance()->OpenActivityWindow(Path, {}));
}

UIHVBattlePassMainController* UIHVBattlePassMainController::Open() {
  return dynamic_cast<UIHVBattlePassMainController*>(UIManager::Instance()->OpenActivityWindow(Path, {}));
}

bool TMPassView::GuideShowing() {
  return TMatchGuideSubSystem::HasInstance() && TMatchGuideSubSystem::Instance()->IsShowingGuide();
}
void TMPassView::OpenBuy() { UIBattlePassBuyController::Open(nullptr); }
void TMPassView::OpenHelp() { UIBattlePassHelpController::Open(); }

bool HVPassView::GuideShowing() { return GuideSubSystem::HasInstance() && GuideSubSystem::Instance()->IsRunning(); }
void HVPassView::OpenBuy() { UIHVBattlePassBuyController::Open(); }
void HVPassView::OpenHelp() { UIHVBattlePassHelpController::Open(); }

// The template's methods are defined in this source file, so each pass needs its explicit
// instantiation here; a further pass without one would fail to link.
template class UIPassMainWindow<TMPassView>;
template class UIPassMainWindow<HVPassView>;

ENGINE_REGISTER_COMPONENT(UIBattlePassMainController, UIWindowController);
ENGINE_REGISTER_COMPONENT(UIHVBattlePassMainController, UIWindowController);
