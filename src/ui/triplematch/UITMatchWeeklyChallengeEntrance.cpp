// The weekly challenge's lobby button.
#include "ui/triplematch/UITMatchWeeklyChallengeEntrance.h"

#include "analytics/QLBI.h"
#include "economy/ItemFlyModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "framework/utils/TextFormat.h"
#include "services/LocalizationManager.h"
#include "services/LocalizeTextMeshProUGUI.h"
#include "triplematch/TMatchLobbyTaskSystem.h"
#include "triplematch/TMatchModel.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/WeeklyChallengeSystem.h"
#include "triplematch/level/TMatchEvents.h"
#include "ui/triplematch/UITMatchRootLevelButton.h"
#include "ui/triplematch/UITMatchWeeklyChallengeController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeGetRewardController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeLockController.h"
#include "ui/triplematch/UITMatchWeeklyChallengeProgress.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Drives the button from the week's record and from lobby events. StateReset is the one place that
// picks a face: it hides all four, lets UpdateState choose stateType and shows the match. A won
// level enters through OnTMatchResultExecuteEvt and runs as a chain: AddCollectCnt changes the
// record, the items fly, CountAnimation fills the bar, and a full bar leads to OpenRewardWindow
// and RewardFinish, which may start the chain again. Those steps run later, from callbacks, and
// share the result kept in pending_. The lobby queue waits meanwhile, so the chain has to end in
// FinishCurrentTask.
constexpr auto kPointsIncrease = static_cast<GameEventType>(143);  // GameEventMatchWeeklyChallengePointsIncrease
using Entrance = UITMatchWeeklyChallengeEntrance;

TMatchWeeklyChallengeModel& Model() { return WeeklyChallengeSystem::Instance()->Model(); }
bool Synced() { return WeeklyChallengeSystem::HasInstance() && WeeklyChallengeSystem::Instance()->alreadySyncWithServer; }
engine::Ref<engine::Transform> Child(engine::GameObject* go, const char* path) {
  auto* node = NodeViews::Node(go, path);
  return engine::Ref<engine::Transform>(node ? node->transform() : nullptr);
}
void Show(const engine::Ref<engine::Transform>& t, bool visible) {
  if (t) t->gameObject()->SetActive(visible);
}
// Clears the caller's handle as well as stopping the tween, because InAction counts a non-null
// handle as a running animation.
void Kill(engine::TweenPtr& t) {
  if (t) t->Kill();
  t = nullptr;
}
}  // namespace

void Entrance::Awake() {
  auto* go = gameObject();
  lockTra = Child(go, "Lock");
  UnOpenTra = Child(go, "UnOpen");
  playTra = Child(go, "Play");
  finishTra = Child(go, "Finish");
  offlineTra = Child(go, "Offline");
  gateButton = go->GetComponent<engine::Button>();
  Init();
}

void Entrance::Init() {
  StateReset();
  // The click handler holds a Ref and tests it before use instead of capturing a bare this.
  engine::Ref<Entrance> self(this);
  if (gateButton) gateButton->onClick.AddListener([self] {
    if (self) self->GeteOnClick();
  });
  AddEventListeners();
  UpdateTime();
}

void Entrance::AddEventListeners() {
  // Keeps a second call from registering the same handlers twice, which would count one won level
  // two times.
  if (listening_) return;
  listening_ = true;
  // The listeners are members because RemoveEventListeners must hand the same objects back to the
  // bus. They capture a bare this, so they have to be removed before the component goes away.
  onReset_ = Framework::EventListener([this](Framework::BaseEvent&) { StateReset(); });
  onResult_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnTMatchResultExecuteEvt(e); });
  onAdd_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnWeeklyChellengeAddCollectCntEvt(e); });
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(WeeklyChallengeSystem::kStateReset, onReset_);
  bus->AddEventListener(TMatch::TMatchEventName::RESULT_EXECUTE, onResult_);
  bus->AddEventListener(WeeklyChellengeAddCollectCntEvent::kName, onAdd_);
}

void Entrance::RemoveEventListeners() {
  if (!listening_) return;
  listening_ = false;
  // Without a dispatcher there is nothing to unregister from, and asking for the instance is
  // avoided during teardown.
  if (!Framework::EventDispatcher::HasInstance()) return;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->RemoveEventListener(WeeklyChallengeSystem::kStateReset, onReset_);
  bus->RemoveEventListener(TMatch::TMatchEventName::RESULT_EXECUTE, onResult_);
  bus->RemoveEventListener(WeeklyChellengeAddCollectCntEvent::kName, onAdd_);
}

void Entrance::Update() {
  // Refreshes the countdown about once a second. The surplus is dropped, not carried over: 0.7 +
  // 0.4 gives 1.1, which triggers a refresh and restarts from 0.
  _tick += engine::Time::deltaTime();
  if (_tick <= 1.0f) return;
  _tick = 0.0f;
  UpdateTime();
}

void Entrance::OnDestroy() {
  TweensKill();
  // Kills by target, so it reaches whatever tween is bound to the bar's slider and not just the
  // one held in tween3.
  if (playProgressView && playProgressView->slider) engine::Tween::Kill(playProgressView->slider.get());
  // This value is static and outlives the component, so it goes back to Lock instead of keeping
  // the state of a button that is gone.
  GateStateType = StateType::Lock;
  RemoveEventListeners();
}

void Entrance::TweensKill() {
  Kill(tween);
  Kill(tween2);
  Kill(tween3);
}

void Entrance::StateReset() {
  CloseTras();
  // The text belongs to one face. The Play and Finish faces set it again; on Lock and UnOpen it
  // stays null and UpdateTime writes nothing.
  countDownText = nullptr;
  UpdateState();
  switch (stateType) {
    case StateType::Lock: ShowLock(); break;
    case StateType::UnOpen: ShowUnOpen(); break;
    case StateType::Play: ShowUnPlay(); break;
    case StateType::Finish: ShowFinish(); break;
  }
  // The offline mark lies over whichever face is shown. ShowOffline sets it both on and off, which
  // is why CloseTras leaves it out.
  ShowOffline();
  GateStateType = stateType;
}

void Entrance::CloseTras() {
  for (const auto* t : {&lockTra, &UnOpenTra, &playTra, &finishTra}) Show(*t, false);
}

void Entrance::UpdateState() {
  auto& model = Model();
  // The order decides: a locked challenge is Lock whatever the record holds, and a week id of 0 is
  // UnOpen before the claimed rewards are even looked at. Play is what remains.
  if (!model.IsUnlock()) stateType = StateType::Lock;
  else if (model.storage()->CurWeekId() == 0) stateType = StateType::UnOpen;
  else if (model.IsClaimedAll()) stateType = StateType::Finish;
  else stateType = StateType::Play;
}

void Entrance::ShowLock() {
  Show(lockTra, true);
  if (!lockTra) return;
  std::string text = LocalizationManager::Instance()->GetLocalizedStringWithFormat(
      "UI_weekchallenge_2", std::to_string(TMatchWeeklyChallengeModel::WeeklyChallengeUnlcok()));
  auto* label = NodeViews::Node(lockTra->gameObject(), "Text");
  if (!label) return;
  // Prefers the localizing component on the label and writes the plain text when there is none.
  if (auto loc = label->GetComponent<LocalizeTextMeshProUGUI>()) loc->SetText(text, true);
  else NodeViews::SetText(label, "", text);
}

void Entrance::ShowUnOpen() { Show(UnOpenTra, true); }

void Entrance::ShowUnPlay() {
  Show(playTra, true);
  if (!playTra) return;
  countDownText = NodeViews::ComponentAt<engine::Text>(playTra->gameObject(), "TimeGroup/Text");
  // The bar component is looked up, or added, the first time this face is shown and then kept;
  // later calls just refresh it with the current level.
  if (!playProgressView) {
    if (auto* slider = NodeViews::Node(playTra->gameObject(), "TaskSlider")) {
      playProgressView = slider->GetComponent<UITMatchWeeklyChallengeProgress>();
      if (playProgressView) playProgressView->Refresh();
      else playProgressView = slider->AddComponent<UITMatchWeeklyChallengeProgress>();
    }
  } else {
    playProgressView->Refresh();
  }
  // Uses the same test as the offline mark, so the bar's colour and the mark change together.
  if (playProgressView) playProgressView->SetColor(!Synced());
}

void Entrance::ShowFinish() {
  Show(finishTra, true);
  if (finishTra) countDownText = NodeViews::ComponentAt<engine::Text>(finishTra->gameObject(), "TimeGroup/Text");
}

void Entrance::ShowOffline() { Show(offlineTra, !Synced()); }

void Entrance::UpdateTime() {
  if (countDownText) countDownText->SetText(Model().GetCurWeekLeftTimeString());
}

void Entrance::GeteOnClick() {
  // Milliseconds, as the sum with kWeekMs below requires.
  int64_t now = TMatchWeeklyChallengeModel::ServerTime();
  switch (stateType) {
    case StateType::Finish: {
      auto data = std::make_shared<UITMatchWeeklyChallengeData>();
      // This week is done, so the popup is given the week that fits a moment 604,800,000 ms, or 7
      // days, from now. The Lock case below passes the present time instead.
      data->expectWeekId = TMatchWeeklyChallengeModel::GetSuitableWeekId(now + kWeekMs);
      data->disableUnlockText = true;
      UITMatchWeeklyChallengeLockController::Open(data);
      break;
    }
    case StateType::Play: UITMatchWeeklyChallengeController::Open(nullptr); break;
    case StateType::Lock: {
      auto data = std::make_shared<UITMatchWeeklyChallengeData>();
      data->expectWeekId = TMatchWeeklyChallengeModel::GetSuitableWeekId(now);
      UITMatchWeeklyChallengeLockController::Open(data);
      break;
    }
    // A tap does nothing while no week is set.
    case StateType::UnOpen: break;
  }
}

// Static, so callbacks can still release the lobby queue after the entrance itself is gone.
void Entrance::FinishCurrentTask() {
  if (TMatchLobbyTaskSystem::HasInstance()) TMatchLobbyTaskSystem::Instance()->FinishCurrentTask();
}

int32_t Entrance::CollectCnt(const std::map<int32_t, int32_t>& tripleItems) { return Model().CollectCnt(tripleItems); }

void Entrance::OnTMatchResultExecuteEvt(Framework::BaseEvent& e) {
  auto* result = dynamic_cast<TMatch::TMatchResultExecuteEvent*>(&e);
  // Results meant for another step are left alone without releasing the queue, since that step is
  // not this button's to finish. Past this check the queue must be released, either at the end
  // here or by the sequence AddCollectCnt starts.
  if (!result || result->ExecuteType != TMatch::TMatchResultExecuteType::WeeklyChallenge) return;
  if (result->LevelData && result->LevelData->win && stateType == StateType::Play && Synced()) {
    int32_t n = CollectCnt(result->LevelData->tripleItems);
    // A level without collect items has nothing to animate, so it falls through to the release
    // below.
    if (n != 0) {
      AddCollectCnt(n);
      return;
    }
  }
  FinishCurrentTask();
}

void Entrance::OnWeeklyChellengeAddCollectCntEvt(Framework::BaseEvent& e) {
  // The count comes from the typed event or, failing that, from the first loose value. That value
  // must be exactly an int32_t, since any_cast does not convert; any other payload leaves the
  // count at 0.
  int32_t cnt = 0;
  if (auto* typed = dynamic_cast<WeeklyChellengeAddCollectCntEvent*>(&e)) cnt = typed->cnt;
  else if (!e.datas.empty() && e.datas.front().type() == typeid(int32_t)) cnt = std::any_cast<int32_t>(e.datas.front());
  AddCollectCnt(cnt);
}

void Entrance::AddCollectCnt(int32_t count) {
  auto& model = Model();
  const auto* week = model.GetCurWeeklyChallengeCfg();
  // Taken before the addition, so the animation describes the week and ladder the items were added
  // to.
  int32_t rewards = static_cast<int32_t>(model.GetCurWeekRewards().size());
  if (!week) {
    FinishCurrentTask();
    return;
  }
  int32_t collectId = week->CollectItemId;
  auto r = model.AddCollectCnt(count);
  if (!r.done) {  // no level is running: nothing to count or show
    FinishCurrentTask();
    return;
  }
  // Kept for the animation steps, which run after this method has returned and must show this
  // addition's numbers, not whatever the model holds by then.
  pending_ = r;
  pendingCollectItemId_ = collectId;
  pendingRewardCount_ = rewards;
  // Nothing to fly, so the bar animates at once. RewardFinish relies on this when it passes 0 to
  // play a level already filled by carried-over items.
  if (count < 1) {
    CountAnimation();
    return;
  }
  // Makes InAction true during the flight, when no tween exists yet. CountAnimation clears it on
  // landing.
  flying = true;
  engine::Ref<Entrance> self(this);
  auto* from = UITMatchRootLevelButton::GetTopView();
  ItemFlyModel::Instance()->PlayItemAdd(collectId, count, from ? from->transform() : nullptr, [self] {
    if (self) self->CountAnimation();
  });
  // Sent just for additions of at least one item, so chained calls with 0 are not reported. The
  // level is read after the addition and sent less one: a CurLevel of 3 goes out as 2.
  QLBI::SendGameEvent(kPointsIncrease, std::to_string(TMatchModel::Instance()->GetMainLevel()), std::to_string(count),
                      std::to_string(collectId), std::to_string(model.storage()->CurLevel() - 1));
}

void Entrance::CountAnimation() {
  flying = false;
  // The count starts before the bar because the bar step can go on immediately when there is no
  // slider. A chained addition would then replace pending_ before the count had read it.
  AddCollectCntPlayTween1();
  AddCollectCntPlayTween3();
}

// Sets bar and text at once, without a tween, to give the following animation its starting point.
void Entrance::SetBar(float value, int32_t count, int32_t target) {
  if (!playProgressView) return;
  if (playProgressView->slider) playProgressView->slider->SetValue(value);
  if (playProgressView->planText) playProgressView->planText->SetText(TextFormat::Format("{0}/{1}", count, target));
}

namespace {
// An integer count written as "{0}/{1}" into the bar's text over 0.2 s.
engine::TweenPtr CountTween(engine::Ref<UITMatchWeeklyChallengeProgress> bar, int32_t from, int32_t to, int32_t target,
                            engine::TweenPtr* slot, engine::Object* owner) {
  auto t = engine::Tween::Value<int32_t>(from, to, 0.2f, [bar, target](int32_t v) {
    if (bar && bar->planText) bar->planText->SetText(TextFormat::Format("{0}/{1}", v, target));
  });
  // Binds the tween to its owner, so killing tweens by that target includes this one.
  t->SetTarget(owner);
  engine::Ref<engine::Object> alive(owner);
  // The slot is a raw pointer into the owner, so it is written only while the owner is alive.
  // Emptying it lets InAction see that the count has ended.
  t->OnComplete([slot, alive] {
    if (alive) *slot = nullptr;
  });
  return t;
}
}  // namespace

void Entrance::AddCollectCntPlayTween1() {
  Kill(tween);
  // With oldCount 3, newCount 8 and CollectNum 10 the text runs from 3/10 to 8/10. Nothing waits
  // for this tween; the sequence continues from the bar's.
  tween = CountTween(playProgressView, pending_.oldCount, pending_.newCount, pending_.levelRow.CollectNum, &tween, this);
}

void Entrance::AddCollectCntPlayTween3() {
  Kill(tween3);
  engine::Ref<Entrance> self(this);
  auto done = [self] {
    if (!self) return;
    // Cleared before going on, because the next steps may store a new tween here and clearing
    // afterwards would lose it.
    self->tween3 = nullptr;
    // A progress of 1 or more means the level was completed, so its reward is shown and the queue
    // stays held. Anything less ends the sequence here.
    if (self->pending_.progress >= 1.0f) self->OpenRewardWindow();
    else FinishCurrentTask();
  };
  engine::Ref<engine::Slider> slider = playProgressView ? playProgressView->slider : engine::Ref<engine::Slider>();
  if (!slider) {  // no bar to fill (not on the running face): the sequence goes on at once
    done();
    return;
  }
  // Starts from the slider's present value, so the fill continues from what the player already
  // sees.
  tween3 = engine::Tween::To<float>([slider] { return slider ? slider->value() : 0.0f; },
                                    [slider](float v) {
                                      if (slider) slider->SetValue(v);
                                    },
                                    pending_.progress, 0.2f);
  tween3->SetTarget(slider.get());
  tween3->OnComplete(done);
}

void Entrance::OpenRewardWindow() {
  auto& model = Model();
  engine::Ref<UITMatchWeeklyChallengeItem> view = playProgressView ? playProgressView->rewardView : engine::Ref<UITMatchWeeklyChallengeItem>();
  // Hidden because the popup flies the reward out of this spot. RewardFinish shows the cell again
  // while rewards remain.
  if (view) view->gameObject()->SetActive(false);
  auto data = std::make_shared<UITMatchWeeklyChallengeGetRewardControllerData>();
  data->curItem = UITMatchWeeklyChallengeItemData::Of(pending_.levelRow, pendingCollectItemId_);
  // Completing level 4 of 5 gives a next reward, since 4 < 5. Completing 5 of 5 leaves nextItem
  // empty, and the popup then closes without the swap.
  if (pending_.level < pendingRewardCount_)
    if (const auto* next = model.GetCurLevelReward()) data->nextItem = UITMatchWeeklyChallengeItemData::Of(*next, pendingCollectItemId_);
  // Without a reward cell the flight uses the button itself as its end point.
  data->src = engine::Ref<engine::Transform>(view ? view->transform() : transform());
  // Empty because the addition has already granted the reward.
  data->claim = [] {};
  engine::Ref<Entrance> self(this);
  auto next = data->nextItem;
  auto row = pending_.levelRow;
  // Holds next and row by value, since pending_ is overwritten by a later addition. If the
  // entrance is gone when the popup ends, the queue is still released.
  data->finish = [self, next, row] {
    if (self) self->RewardFinish(next, row);
    else FinishCurrentTask();
  };
  if (!UITMatchWeeklyChallengeGetRewardController::Open(data)) RewardFinish(next, row);  // no popup: nothing waits on it
}

void Entrance::RewardFinish(std::optional<UITMatchWeeklyChallengeItemData> nextItem,
                            const TMatchWeeklyChallengeModel::WeeklyChallengeReward& row) {
  auto& model = Model();
  // After the last level there is no bar left to fill: the queue is released and StateReset
  // switches to the Finish face.
  if (model.IsClaimedAll()) {
    FinishCurrentTask();
    StateReset();
    return;
  }
  if (playProgressView && playProgressView->rewardView) {
    playProgressView->rewardView->gameObject()->SetActive(true);
    if (nextItem) playProgressView->rewardView->Refresh(*nextItem);
  }
  // Brings the face to the new current level before its progress is read for the follow-up
  // animation.
  StateReset();
  float progress = model.GetCurLevelProgress();
  if (progress >= 1.0f) {
    // Carried-over items complete this level too: the chained addition releases the queue when it ends, so
    // the queue is released once and never under a later task.
    AddCollectCnt(0);
    return;
  }
  // Released before the last fill, so the lobby does not wait for it. InAction still reports the
  // fill through tween2 and tween3.
  FinishCurrentTask();
  // Nothing was carried over, so there is no fill to play.
  if (progress <= 0.0f) return;
  // Empties the bar so that both tweens below rise from zero to the carried-over amount.
  SetBar(0.0f, 0, row.CollectNum);
  RewardFinishPlayTween2();
  RewardFinishPlayTween3();
}

void Entrance::RewardFinishPlayTween2() {
  Kill(tween2);
  auto& model = Model();
  const auto* cur = model.GetCurLevelReward();
  // If 4 items were carried into a level that needs 20, the text runs from 0/20 to 4/20. Without a
  // current reward row the target is written as 0.
  tween2 = CountTween(playProgressView, 0, model.GetCurLevelCollectNum(), cur ? cur->CollectNum : 0, &tween2, this);
}

void Entrance::RewardFinishPlayTween3() {
  Kill(tween3);
  engine::Ref<engine::Slider> slider = playProgressView ? playProgressView->slider : engine::Ref<engine::Slider>();
  // Can simply stop, unlike AddCollectCntPlayTween3: the queue has been released and no step
  // follows this tween.
  if (!slider) return;
  engine::Ref<Entrance> self(this);
  tween3 = engine::Tween::To<float>([slider] { return slider ? slider->value() : 0.0f; },
                                    [slider](float v) {
                                      if (slider) slider->SetValue(v);
                                    },
                                    Model().GetCurLevelProgress(), 0.2f);
  tween3->SetTarget(slider.get());
  tween3->OnComplete([self] {
    if (self) self->tween3 = nullptr;
  });
}

ENGINE_REGISTER_COMPONENT(UITMatchWeeklyChallengeEntrance);
