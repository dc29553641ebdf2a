// The offer ladders, the energy-fill chain and the timed bundles over the save's strategy record.
#include "monetisation/StrategySubSystem.h"

#include <algorithm>
#include <fmt/format.h>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "analytics/QLBI.h"
#include "economy/DiamondModel.h"
#include "engine/assets/Resources.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Installed.h"
#include "framework/core/UINameConst.h"
#include "framework/core/WindowPort.h"
#include "framework/scene/SceneNavigator.h"
#include "framework/utils/CommonUtilsLog.h"
#include "framework/utils/CommonUtilsRandom.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/AdSubSystem.h"
#include "monetisation/IBundleWindow.h"
#include "monetisation/ProductGranters.h"
#include "monetisation/PurchaseSubSystem.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "monetisation/StrategyDataConfigManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageAdData.h"
#include "storage/records/StorageM3Game.h"
#include "storage/records/StorageMain.h"

using QuenlowSDK::Storage::StorageManager;
using QuenlowSDK::Storage::StorageStrategy;
using Table = Quenlow::StrategyDataConfigManager;

namespace {

// Both factors are 64-bit so that products with table values are too. In 32 bits, 35792 minutes or
// 597 hours in milliseconds would already overflow.
constexpr int64_t kMinuteMs = 60000;
constexpr int64_t kHourMs = 3600000;

// The one shared set of window functions, filled by `ServeWindows`. A function in it may be empty,
// so each use tests it first.
StrategySubSystem::Windows& Served() {
  static engine::Installed<StrategySubSystem::Windows> windows;
  return windows.Get();
}

int64_t Now() { return CommonUtils::GetCurTime(); }

// `HasInstance` is asked first, so `Instance` is not called here before the manager exists.
bool SaveLoaded() { return StorageManager::HasInstance() && StorageManager::Instance()->Inited(); }

// Null until the save is loaded. Callbacks that run after a window fetch the record again instead
// of keeping a pointer from before it opened.
StorageStrategy* StrategyRecord() {
  return SaveLoaded() ? &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageMain>()->StrategyData()
                      : nullptr;
}

// Without an installed counter this is 0, so any unlock level above 0 stays closed.
int32_t PassedLevels() {
  auto& f = AdSubSystem::PassedLevelCount();
  return f ? f() : 0;
}

// Without a global row all settings read as 0: no unlock level holds anything back and every
// interval has already passed. The reference points into the row that `GlobalData` owns, so read
// it at once and do not keep it across a table read.
const Quenlow::StrategyGlobalJson& Global() {
  static const Quenlow::StrategyGlobalJson none;
  auto g = Table::Instance()->GlobalData;
  return g ? *g : none;
}

// The presence of the key decides, whatever value is stored under it.
bool BoosterUnlocked(int32_t id) {
  if (!SaveLoaded()) return false;
  auto* m3 = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  return m3 && m3->BoostUseState().ContainsKey(id);
}

bool AnyBoosterUnlocked() {
  if (!SaveLoaded()) return false;
  auto* m3 = StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageM3Game>();
  return m3 && m3->BoostUseState().Count() > 0;
}

// `cb` must run on both paths, because the caller's flow waits for it: on close when the window
// opens, at once when it does not.
void PlainEnergyWindow(std::function<void()> cb) {
  if (engine::Behaviour* window = Framework::WindowPort::Open(UINameConst::UIBuyEnergy)) {
    Framework::WindowPort::SetCloseAction(window, std::move(cb));
    return;
  }
  CommonUtils::LogWarning("Ask4MoreEnergy: no more-lives window to open");
  if (cb) cb();
}

// One of the two booster ladders: its save fields, table rows and settings.
struct Ladder {
  // True selects the in-level boosters' save fields, tables and settings, false those of the
  // pre-level items. Every accessor below branches on it, which lets the rest of the logic be
  // written once.
  bool inGame;
  // A reference into the save, so a `Ladder` is built for immediate use. Deferred callbacks build
  // a new one from a record fetched again.
  StorageStrategy& s;

  // 0 means that no level is held yet. `LevelToTry` and `PlusButton` handle that case separately.
  int32_t Level() const { return inGame ? s.IngamePowerStrategy() : s.PregameItemStrategy(); }
  void StoreLevel(int32_t v) { inGame ? s.SetIngamePowerStrategy(v) : s.SetPregameItemStrategy(v); }
  // Steers the tested level while none is held. Once a level is held, `FailCount` does that
  // instead.
  int32_t TryCount() const { return inGame ? s.IngamePowerTryCount() : s.PregameItemTryCount(); }
  void SetTryCount(int32_t v) { inGame ? s.SetIngamePowerTryCount(v) : s.SetPregameItemTryCount(v); }
  int32_t FailCount() const { return inGame ? s.IngamePowerFailCount() : s.PregameItemFailCount(); }
  void SetFailCount(int32_t v) { inGame ? s.SetIngamePowerFailCount(v) : s.SetPregameItemFailCount(v); }
  // The number of the level being played when the last test offer was shown, which is passed
  // levels plus one. `TestDue` measures from it.
  int32_t LastTry() const { return inGame ? s.IngamePowerLastTryLevel() : s.PregameItemLastTryLevel(); }
  void SetLastTry(int32_t v) { inGame ? s.SetIngamePowerLastTryLevel(v) : s.SetPregameItemLastTryLevel(v); }
  int64_t FailTime() const { return inGame ? s.LastInGamePowerFailTime() : s.LastPreGameItemFailTime(); }
  void SetFailTime(int64_t v) { inGame ? s.SetLastInGamePowerFailTime(v) : s.SetLastPreGameItemFailTime(v); }
  auto& Usage() { return inGame ? s.IngamePowerUsageStat() : s.PregameItemUsageStat(); }

  int32_t UnlockLevel() const { return inGame ? Global().InGamePowerUnlockLevel : Global().PreGameItemUnlockLevel; }
  int32_t TryLevelCount() const {
    return inGame ? Global().InGamePowerTryLevelCount : Global().PreGameItemTryLevelCount;
  }
  int64_t FailIntervalMs() const {
    // Widened before the multiplication, so a long interval cannot overflow.
    return int64_t{inGame ? Global().InGamePowerFailInterval : Global().PreGameItemFailInterval} * kMinuteMs;
  }

  std::shared_ptr<const Quenlow::StrategyLevelJson> Row(int32_t id) const {
    return inGame ? Table::Instance()->GetInGamePowerStrategyData(id)
                  : Table::Instance()->GetPreGameItemStrategyData(id);
  }
  // Null at the top of the ladder, which `LevelToTry` passes on as "nothing to try".
  std::shared_ptr<const Quenlow::StrategyLevelJson> Upper(int32_t id) const {
    auto up = inGame ? Table::Instance()->GetInGamePowerStrategyUpperLevel(id)
                     : Table::Instance()->GetPreGameItemStrategyUpperLevel(id);
    if (!up) {
      const std::string line = "No upper level of strategy " + std::to_string(id);
      inGame ? CommonUtils::Log(line) : CommonUtils::LogError(line);
    }
    return up;
  }
  // Both ladders start from the top of group 0.
  std::shared_ptr<const Quenlow::StrategyLevelJson> Top() const {
    return inGame ? Table::Instance()->FindTopInGamePowerStrategy(0) : Table::Instance()->FindTopPreGameItemStrategy(0);
  }
  // The position's video id for booster `pid`; none for a missing position or one that is not a video.
  std::optional<int32_t> PosVideo(int32_t posId, int32_t pid) const {
    if (inGame) {
      auto pos = Table::Instance()->GetInGamePowerPosData(posId);
      if (!pos || pos->type != 0) return std::nullopt;
      return pos->GetByResourceId(pid);
    }
    auto pos = Table::Instance()->GetPreGameItemPosData(posId);
    if (!pos || pos->type != 0) return std::nullopt;
    return pos->GetByResourceId(pid);
  }

  // From `st`, down by `tried` declines: each level below takes its `test_num`; never `st` itself while it has
  // a next level.
  std::shared_ptr<const Quenlow::StrategyLevelJson> WalkDown(std::shared_ptr<const Quenlow::StrategyLevelJson> st,
                                                            int32_t tried) const {
    // Take A -> B -> C with `test_num` 2 for B and 3 for C. Up to 2 declines give B; 3 declines
    // use up B's 2 and give C; any more stay at C, the last level. The guard ends the walk if the
    // `next_level` links form a loop.
    for (int guard = 0; st && guard < 10000; ++guard) {
      // A `next_level` of 0 marks the bottom and is not looked up, since `Row` would log it as
      // missing.
      auto next = st->next_level ? Row(st->next_level) : nullptr;
      if (!next) return st;
      if (next->test_num >= tried) return next;
      tried -= next->test_num;
      st = next;
    }
    return st;
  }

  // Both counts were gathered at the level being left, so they restart with the new one.
  // `StoreLevel` alone would keep them.
  void Set(int32_t id) {
    CommonUtils::Log(std::string(inGame ? "InGamePower" : "PreGameItem") + " strategy set to " + std::to_string(id));
    StoreLevel(id);
    SetTryCount(0);
    SetFailCount(0);
  }
  // The step after a purchase: one level up, or from no level straight to the top of the ladder.
  void Raise() {
    std::shared_ptr<const Quenlow::StrategyLevelJson> target;
    if (Level() != 0) {
      target = inGame ? Table::Instance()->GetInGamePowerStrategyUpperLevel(Level())
                      : Table::Instance()->GetPreGameItemStrategyUpperLevel(Level());
      // Already at the top: the same level is set again, which still clears both counts. If its
      // row is gone too, nothing changes.
      if (!target) target = Row(Level());
    } else {
      target = Top();
    }
    if (target) Set(target->id);
  }
  // A decline counts once per fail interval; test and stable declines share the stamp.
  bool CountDecline() {
    // The interval runs from the last decline that counted. With 30 minutes, declines at 12:00,
    // 12:10 and 12:40 count twice, because the one at 12:10 neither counts nor moves the stamp.
    // With an interval of 0 every decline counts.
    const int64_t now = Now();
    if (now - FailTime() < FailIntervalMs()) return false;
    SetFailTime(now);
    return true;
  }

  // Picks the booster a test offer gives: the unlocked one with the largest share of recorded
  // uses, or a random one when there is nothing to compare.
  int32_t PickTryType() {
    const std::vector<int32_t> random = inGame ? std::vector<int32_t>{1, 4, 2, 3} : std::vector<int32_t>{5, 7, 6};
    const std::vector<int32_t> order = inGame ? std::vector<int32_t>{1, 2, 3, 4} : std::vector<int32_t>{5, 6, 7};
    int64_t sum = 0;
    // The sum covers all recorded uses, including those of boosters that are not candidates. This
    // scales every share alike and leaves their order unchanged.
    for (const auto& [id, n] : Usage()) sum += n;
    std::vector<std::pair<int32_t, float>> candidates;
    if (sum > 0)
      for (int32_t id : order)
        if (BoosterUnlocked(id)) {
          // An unlocked booster with no recorded use stays a candidate with share 0.
          int32_t n = 0;
          Usage().TryGetValue(id, n);
          candidates.emplace_back(id, static_cast<float>(n) / static_cast<float>(sum));
        }
    // No usage, or none of the used ones unlocked: the random pick.
    if (candidates.empty())
      return random[CommonUtils::GetRandomer().Next(0, static_cast<int32_t>(random.size()))];
    // The stable sort settles ties by `order`. With 3, 5 and 5 uses of boosters 1, 2 and 3,
    // booster 2 wins over 3.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return candidates.front().first;
  }
};

Ladder InGameLadder(StorageStrategy& s) { return Ladder{true, s}; }
Ladder PreGameLadder(StorageStrategy& s) { return Ladder{false, s}; }

// The callback is emptied before it runs, so a nested or later call through the same variable
// finds nothing left to run. An empty callback is ignored.
void RunOnce(std::function<void()>& cb) {
  if (auto run = std::exchange(cb, nullptr)) run();
}

}  // namespace

// Replaces the whole set at once, so functions installed earlier do not remain beside the new
// ones.
void StrategySubSystem::ServeWindows(Windows windows) { Served() = std::move(windows); }

StorageStrategy* StrategySubSystem::Record() { return StrategyRecord(); }

// ---- booster ladders ----

namespace {

// Shows the test offer of `level` at its `test_item` position; `end(watched)` after it, or `skipped` at once
// when nothing was shown.
void TryLevel(Ladder l, std::shared_ptr<const Quenlow::StrategyLevelJson> level,
              std::function<void(bool watched)> end, std::function<void()> skipped) {
  // Each reason for not showing the offer leads to `skipped`, and `end` is then dropped. Only an
  // offer that is really handed over gets `end`.
  if (!level) return RunOnce(skipped);
  const int32_t pid = l.PickTryType();
  auto rv = l.PosVideo(level->test_item, pid);
  if (!rv || !AdSubSystem::Instance()->IsRVReady() || !Served().propsAds) return RunOnce(skipped);
  // Stamped only when the offer is about to show, so a skipped one does not use up the wait before
  // the next.
  l.SetLastTry(PassedLevels() + 1);
  Served().propsAds(*rv, std::move(end), false);
}

// The level a test offer tries now; none when there is nothing to try.
std::shared_ptr<const Quenlow::StrategyLevelJson> LevelToTry(Ladder& l) {
  // With no level held, the offers start just below the top and go down as `TryCount` grows.
  if (l.Level() == 0) return l.WalkDown(l.Top(), l.TryCount());
  auto cur = l.Row(l.Level());
  // At a held level the player is first tempted upwards. With `fail_num` 3, counts 0 to 2 try the
  // level above and count 3 tries the one below. If that one has `test_num` 2, it stays on offer
  // up to count 5.
  if (cur && l.FailCount() < cur->fail_num) {
    auto up = l.Upper(cur->id);
    return up;
  }
  if (!cur) return nullptr;
  // Only the declines beyond `fail_num` move the walk, so it starts from 0 at the level directly
  // below.
  return l.WalkDown(cur, l.FailCount() - cur->fail_num);
}

// Limits how often test offers come. With a try count of 5 and a last try at level 10, 13 passed
// levels give 14 - 10 = 4 and are too few, while 14 give 5 and are enough. Any one unlocked
// booster opens the gate for both ladders.
bool TestDue(Ladder& l) {
  return AnyBoosterUnlocked() && PassedLevels() >= l.UnlockLevel() &&
         PassedLevels() + 1 - l.LastTry() >= l.TryLevelCount();
}

// The plus-button path shared by both ladders.
void PlusButton(bool inGame, ResourceId resource) {
  // With no level held, the buy window comes first and a test offer may follow. With a held level,
  // its stable video comes first and the buy window is the fallback.
  auto* s = StrategyRecord();
  const int32_t pid = static_cast<int32_t>(resource);
  // Opens the buy window. A purchase raises the ladder, and closing it unbought runs `declined`
  // when there is one. The captures are values, because the window outlives this call.
  auto buy = [inGame, pid](std::function<void()> declined) {
    if (!Served().propsBuy) return;
    Served().propsBuy(pid, [inGame, declined = std::move(declined)](bool bought) {
      // The record is fetched anew, since the save may have changed while the window was open.
      auto* rec = StrategyRecord();
      if (!rec) return;
      Ladder l{inGame, *rec};
      if (bought)
        l.Raise();
      else if (declined)
        declined();
    });
  };
  // Without a save there is no ladder to read, so only the plain purchase is offered.
  if (!s) return buy(nullptr);
  Ladder l{inGame, *s};
  if (l.Level() == 0) {
    // Closing the buy window unbought may lead straight to a test offer.
    return buy([inGame] {
      auto* rec = StrategyRecord();
      if (!rec) return;
      Ladder again{inGame, *rec};
      auto level = LevelToTry(again);
      // Only the id is carried into the callback. When `level` is null, `TryLevel` shows nothing,
      // so the 0 given here is never stored.
      TryLevel(again, level, [inGame, id = level ? level->id : 0](bool watched) {
        auto* m = StrategyRecord();
        if (!m) return;
        Ladder after{inGame, *m};
        // Watching the test video makes the tested level the held one and clears both counts.
        if (watched)
          after.Set(id);
        else if (after.CountDecline())
          after.SetTryCount(after.TryCount() + 1);
      }, nullptr);
    });
  }
  auto cur = l.Row(l.Level());
  if (!cur) return;
  // The stable offer is for the booster whose button was pressed, unlike a test offer, which picks
  // its own through `PickTryType`.
  auto rv = l.PosVideo(cur->stable_item, pid);
  if (!rv) return;
  // When the video cannot play, the buy window takes its place, and closing that window does not
  // count as a decline.
  if (!AdSubSystem::Instance()->CanPlayRV(*rv) || !Served().propsAds) return buy(nullptr);
  Served().propsAds(*rv, [inGame, buy](bool watched) {
    auto* m = StrategyRecord();
    if (!m) return buy(nullptr);
    Ladder after{inGame, *m};
    // A watched video wipes the earlier declines, so only those since the last watched one bring
    // the tested level down.
    if (watched) {
      after.SetFailCount(0);
      return;
    }
    // The decline is stored before the buy window opens. A purchase there then clears it again
    // through `Raise`.
    if (after.CountDecline()) after.SetFailCount(after.FailCount() + 1);
    buy(nullptr);
  }, true);
}

}  // namespace

// The caller's flow waits on `close_cb`, so each path passes it on: at once when no offer is due
// or shown, otherwise when the offer ends.
void StrategySubSystem::CheckInGamePowerPopup(const std::function<void()>& close_cb) {
  std::function<void()> cb = close_cb;
  auto* s = Record();
  if (!s) return RunOnce(cb);
  Ladder l = InGameLadder(*s);
  if (!TestDue(l)) return RunOnce(cb);
  auto level = LevelToTry(l);
  TryLevel(l, level,
           [cb, id = level ? level->id : 0](bool watched) mutable {
             // If the save is gone by now, the result is dropped but the callback still runs.
             if (auto* rec = Record()) {
               Ladder after = InGameLadder(*rec);
               if (watched)
                 after.Set(id);
               else if (after.CountDecline())
                 after.SetTryCount(after.TryCount() + 1);
             }
             RunOnce(cb);
           },
           cb);
}

// Unlike the in-game check, `close_cb` runs here only when no offer was shown. After an offer, the
// next window is chosen by scene instead.
void StrategySubSystem::CheckPreGameItemPopup(const std::function<void()>& close_cb) {
  std::function<void()> cb = close_cb;
  auto* s = Record();
  if (!s) return RunOnce(cb);
  Ladder l = PreGameLadder(*s);
  if (!TestDue(l)) return RunOnce(cb);
  auto level = LevelToTry(l);
  TryLevel(l, level,
           [id = level ? level->id : 0](bool watched) {
             auto* rec = Record();
             if (!rec) return;
             Ladder after = PreGameLadder(*rec);
             // Read when the offer ends, not when it was shown, because the window that follows
             // must fit the scene the player is in now. Scenes other than the two handled below
             // open nothing.
             const SceneType scene = Framework::SceneNavigator::CurrentScene();
             if (!watched) {
               if (after.CountDecline()) after.SetTryCount(after.TryCount() + 1);
             } else if (scene == SceneType::Home) {
               after.Set(id);
             }
             CommonUtils::Log(std::string("Pre game item test offer ended in scene ") + SceneTypeName(scene));
             if (scene == SceneType::Home) {
               Framework::WindowPort::Open(UINameConst::GameBegin);
             } else if (scene == SceneType::MatchGame) {
               after.StoreLevel(1);
               after.Raise();
               Framework::WindowPort::Open(UINameConst::UIRetry);
             }
           },
           cb);
}

void StrategySubSystem::PopupInGamePowerBuy(ResourceId pid) { PlusButton(true, pid); }
void StrategySubSystem::PopupPreGameItemBuy(ResourceId pid) { PlusButton(false, pid); }

// The counts feed the shares in `PickTryType`, so recording a use shifts which booster later test
// offers give. The first use of an id stores 1, as a missing entry reads as 0.
void StrategySubSystem::RecordInGamePowerUse(ResourceId id) {
  if (auto* s = Record()) s->IngamePowerUsageStat().Set(static_cast<int32_t>(id), InGamePowerUseCount(id) + 1);
}
void StrategySubSystem::RecordPreGameItemUse(ResourceId id) {
  if (auto* s = Record()) s->PregameItemUsageStat().Set(static_cast<int32_t>(id), PreGameItemUseCount(id) + 1);
}
// Without a save, or for an id never used, the result is 0.
int32_t StrategySubSystem::InGamePowerUseCount(ResourceId id) const {
  int32_t n = 0;
  if (auto* s = Record()) s->IngamePowerUsageStat().TryGetValue(static_cast<int32_t>(id), n);
  return n;
}
int32_t StrategySubSystem::PreGameItemUseCount(ResourceId id) const {
  int32_t n = 0;
  if (auto* s = Record()) s->PregameItemUsageStat().TryGetValue(static_cast<int32_t>(id), n);
  return n;
}

// ---- energy ----

void StrategySubSystem::Ask4MoreEnergy(std::function<void()> callback) {
  // Walks the control group's chain of energy offers, one step per completed offer. Whenever a
  // step cannot be shown, the plain window opens with the same callback, so the request always
  // leads somewhere.
  auto* s = Record();
  const auto* control = AdSubSystem::Instance()->GetCurControlData();
  std::vector<int32_t> chain;
  if (control) chain = control->GetEnergyFillChain();
  if (!s || chain.empty()) return PlainEnergyWindow(std::move(callback));
  // The stamp is written only when the chain restarts, not at every request, so it marks the
  // beginning of the current run through the chain.
  if (CommonUtils::IsTimeOverNextClock(s->LastTriggerEnergyFillTime(), 0)) {
    s->SetLastTriggerEnergyFillTime(Now());
    s->SetCurEnergyFillStraIndex(0);
  }
  const int32_t index = s->CurEnergyFillStraIndex();
  // Running past the end is the normal finish: a chain of 2 offers its steps at index 0 and 1, and
  // from 2 on the plain window opens. The test for a negative index must come before the cast to
  // an unsigned type.
  if (index < 0 || index >= static_cast<int32_t>(chain.size())) return PlainEnergyWindow(std::move(callback));
  auto row = Table::Instance()->GetEnergyFillStra(chain[static_cast<size_t>(index)]);
  if (!row) return PlainEnergyWindow(std::move(callback));
  if (row->type != 0) {
    CommonUtils::LogError(TextFormat::Format("Unfinished energy fill stra {0} type {1}", row->id, row->type));
    return PlainEnergyWindow(std::move(callback));
  }
  if (!AdSubSystem::Instance()->IsRVReady() || !Served().energyFill) {
    CommonUtils::Log("Rv is not ready for Energy Fill");
    return PlainEnergyWindow(std::move(callback));
  }
  EnergyFillStrategyJson step{row->id, row->type, row->item};
  // The callback is copied, because either the offer or the plain window it falls back to may need
  // it.
  Served().energyFill(step, callback, [callback] { PlainEnergyWindow(callback); });
}

// The index may grow beyond the chain. `Ask4MoreEnergy` reads that as finished until its restart
// sets it to 0.
void StrategySubSystem::EnergyFillStraMakeProgress() {
  if (auto* s = Record()) s->SetCurEnergyFillStraIndex(s->CurEnergyFillStraIndex() + 1);
}

// ---- timed bundles ----

std::vector<ResData> StrategySubSystem::BundleRewards(const BundleDiscountJson& bundle) {
  // An id without a bonus row is left out, so the list can be shorter than the row's or empty.
  std::vector<ResData> list;
  for (int32_t id : bundle.rewards)
    if (const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(id)) list.push_back(bonus->ToResData());
  return list;
}

StrategySubSystem::PaidBundle StrategySubSystem::BundleOfPurchase(int32_t purchaseItemId) const {
  // For a `Pay` bundle `cost` holds a catalogue id, for other types something else. Without the
  // type test, a bundle costing 120 diamonds would match catalogue product 120.
  const auto paid = [purchaseItemId](const BundleDiscountJson& b) {
    return b.type == static_cast<int32_t>(BundleType::Pay) && b.cost == purchaseItemId;
  };
  // Active places are searched before the table, because only a match there tells which place to
  // free. The first match in this order wins.
  for (auto pos : {BundleShowPos::Lobby, BundleShowPos::InGame, BundleShowPos::Shop})
    if (auto active = GetActiveBundle(pos); active && paid(*active)) return {active, pos};
  // Paid for after its time was up (or resumed at a later start): the row of that price still says what it gives.
  for (const auto& [id, row] : Table::Instance()->Bundles())
    if (row && paid(*row)) return {std::make_shared<BundleDiscountJson>(*row), std::nullopt};
  return {};
}

void StrategySubSystem::RegisterGranter() {
  // Registers two functions: one says whether a product belongs to a bundle, the other grants it.
  // The second looks the bundle up again instead of relying on the first one's answer.
  ProductGranters::RegisterRowGranter(
      "strategy bundles",
      {[](const ::PurchaseItem& item) {
         return StrategySubSystem::Instance()->BundleOfPurchase(item.id).bundle != nullptr;
       },
       [](const ::PurchaseItem& item, const std::string& transactionId) {
         auto* self = StrategySubSystem::Instance();
         const auto paid = self->BundleOfPurchase(item.id);
         ProductGranters::RowGrant out;
         if (!paid.bundle) {
           out.refused = "no bundle of this price";
           return out;
         }
         // The rewards are worked out before anything changes, so a bundle that would give nothing
         // is refused with the hook, the player's goods and the place untouched.
         out.granted = BundleRewards(*paid.bundle);
         if (out.granted.empty()) {
           out.refused = fmt::format("bundle {} grants nothing", paid.bundle->id);
           return out;
         }
         // Taken out of the member before the call, so it runs for one grant only, and runs before
         // the first resource is added.
         if (auto hook = std::exchange(self->m_BeforeGrant, nullptr)) hook(item.product_id);
         const int32_t reason = static_cast<int32_t>(ItemChangeReason::Iap);
         for (auto& r : out.granted)
           UserData::Instance()->AddRes(static_cast<ResourceId>(r.id), r.num.Num(), reason, item.product_id, transactionId);
         // Bought: the place is free again, in the purchase's commit.
         if (paid.pos) self->RemoveBundleAtPos(*paid.pos);
         return out;
       }});
}

// The order matters: spend, grant, free the place, save. A failed spend returns before anything
// else changes, so the offer stays active.
bool StrategySubSystem::BuyBundleWithDiamonds(const BundleDiscountJson& bundle, BundleShowPos pos, int32_t reason) {
  // The rewards follow only a spend that went through; a price below 1 is no spend.
  if (bundle.cost < 1 || !UserData::Instance()->CosumeRes(ResourceId::Diamond, bundle.cost, reason)) {
    CommonUtils::Log("Bundle " + std::to_string(bundle.id) + ": the diamonds could not be spent, nothing granted");
    return false;
  }
  for (auto& r : BundleRewards(bundle)) UserData::Instance()->AddRes(static_cast<ResourceId>(r.id), r.num.Num(), reason);
  RemoveBundleAtPos(pos);
  if (StorageManager::HasInstance() && StorageManager::Instance()->Inited()) {
    // Waiting here means that true is returned only after the spend, the rewards and the freed
    // place have gone through the save together.
    StorageManager::Instance()->SaveToLocal();
    StorageManager::Instance()->WaitForSaves();
  }
  return true;
}

// The three maps describe one offer per place and must lose their entries together.
// `NextBundleTime` is left alone, so an early purchase does not bring the next bundle sooner.
void StrategySubSystem::RemoveBundleAtPos(BundleShowPos pos) {
  auto* s = Record();
  if (!s) return;
  const int32_t key = static_cast<int32_t>(pos);
  s->ActiveBundles().Remove(key);
  s->BundleStartTime().Remove(key);
  s->BundleIsAlong().Remove(key);
}

// The running time is not checked: a bundle whose time is up is still returned until
// `UpdateBundle` removes it. A stored id without a table row gives null as well.
std::shared_ptr<BundleDiscountJson> StrategySubSystem::GetActiveBundle(BundleShowPos pos) const {
  auto* s = Record();
  int32_t id = 0;
  if (!s || !s->ActiveBundles().TryGetValue(static_cast<int32_t>(pos), id)) return nullptr;
  return Table::Instance()->GetBundleData(id);
}

// Moves one place forward: ends its bundle when the time is up, then starts the next in the
// rotation if that one is due and belongs here. The round, the next start time and the skip count
// are shared by all places.
void StrategySubSystem::UpdateBundle(BundleShowPos pos) {
  auto* s = Record();
  if (!s || PassedLevels() < Global().BundleUnlockLevel) return;
  const int32_t key = static_cast<int32_t>(pos);
  const int64_t now = Now();
  int32_t activeId = 0;
  if (s->ActiveBundles().TryGetValue(key, activeId)) {
    auto row = Table::Instance()->GetBundleData(activeId);
    if (!row) return;
    int64_t start = 0;
    s->BundleStartTime().TryGetValue(key, start);
    // Still running. With `last_time` 2, a bundle started at 10:00 holds its place until 12:00 and
    // is over at that moment.
    if (start + int64_t{row->last_time} * kHourMs > now) return;
    bool along = false;
    s->BundleIsAlong().TryGetValue(key, along);
    RemoveBundleAtPos(pos);
    // A companion bundle ends without starting a successor in the same call. The rotation belongs
    // to the main bundles.
    if (along) return;
  }
  if (now < s->NextBundleTime()) return;
  const auto* control = AdSubSystem::Instance()->GetCurControlData();
  // 0 names no strategy: the group is offered no bundles.
  if (!control || control->bundle_strategy == 0) return;
  auto strategy = Table::Instance()->GetBundleStrategyData(control->bundle_strategy);
  if (!strategy) return;
  // Decides both the list and the pause, so the two always come from the same half of the strategy
  // row.
  const bool paid = PurchaseSubSystem::Instance()->IsPlayerPaid();
  const auto& list = paid ? strategy->normal_bundle : strategy->try_bundle;
  const int32_t interval = paid ? strategy->normal_interval : strategy->try_interval;
  if (list.empty()) return;
  const int32_t round = s->CurBundleIndex();
  // The round keeps counting up and wraps around the list: with 3 bundles, round 7 gives index 1.
  // The lower bound keeps a negative round from becoming a huge index.
  const int32_t candidate = list[static_cast<size_t>(std::max(round, 0)) % list.size()];
  auto row = Table::Instance()->GetBundleData(candidate);
  // The next bundle is meant for one place. A call for another place leaves the round as it is, so
  // the bundle waits for its own.
  if (!row || row->pos != key) return;
  if (row->type == static_cast<int32_t>(BundleType::Coin) && row->coin_trigger > 0) {
    const int32_t diamonds = DiamondModel::Instance()->DiamondNumber();
    // A coin bundle appears only to players who hold at least the trigger but less than the price.
    // With trigger 50 and cost 100, that means 50 to 99 diamonds.
    if (diamonds < row->coin_trigger || diamonds >= row->cost) {
      const int32_t skips = s->CoinBundleTriggerCount() + 1;
      // A bundle that keeps missing its range must not block the rotation. With a limit of 3, the
      // third skipped attempt moves on to the next round and restarts the count.
      if (skips >= row->coin_trigger_limit) {
        s->SetCurBundleIndex(round + 1);
        s->SetCoinBundleTriggerCount(0);
      } else {
        s->SetCoinBundleTriggerCount(skips);
      }
      return;
    }
  }
  s->SetCurBundleIndex(round + 1);
  s->ActiveBundles().Set(key, row->id);
  s->BundleStartTime().Set(key, now);
  s->BundleIsAlong().Set(key, false);
  s->SetCoinBundleTriggerCount(0);
  // Counted from the start, not the end: 24 hours of running and a pause of 12 put the next bundle
  // 36 hours from now.
  s->SetNextBundleTime(now + (int64_t{row->last_time} + interval) * kHourMs);
  if (row->along_bundle < 1) return;
  auto along = Table::Instance()->GetBundleData(row->along_bundle);
  if (!along) return;
  // At the same place, the companion would overwrite the main bundle stored just above.
  if (along->pos == row->pos) {
    CommonUtils::LogError(TextFormat::Format("Bundle {0} along bundle is same pos {1}", row->id, row->pos));
    return;
  }
  // The companion starts at the same moment but ends by its own `last_time`. It takes over its
  // place whatever was active there, and changes neither the round nor the next start time.
  s->ActiveBundles().Set(along->pos, along->id);
  s->BundleStartTime().Set(along->pos, now);
  s->BundleIsAlong().Set(along->pos, true);
}

// The pop-up stamp is shared by all places, so an offer shown at one delays the others too. With
// an interval of 30 minutes, one shown at 12:00 holds them back until 12:30.
bool StrategySubSystem::ShouldPopupBundle(BundleShowPos pos) const {
  auto* s = Record();
  return s && s->ActiveBundles().ContainsKey(static_cast<int32_t>(pos)) &&
         Now() >= s->LastBundlePopupTime() + int64_t{Global().BundlePopUpInterval} * kMinuteMs;
}

// The raw counter, not wrapped to the length of the bundle list.
int32_t StrategySubSystem::GetCurBundleRound() const {
  auto* s = Record();
  return s ? s->CurBundleIndex() : 0;
}

namespace {
// Milliseconds left of the place's active bundle; none when idle, without row, or ended.
std::optional<int64_t> BundleLeftMs(StorageStrategy* s, const std::shared_ptr<BundleDiscountJson>& bundle,
                                    BundleShowPos pos) {
  int64_t start = 0;
  if (!s || !bundle || !s->BundleStartTime().TryGetValue(static_cast<int32_t>(pos), start)) return std::nullopt;
  const int64_t left = start + int64_t{bundle->last_time} * kHourMs - Now();
  // Exactly 0 still counts as time left and is returned.
  if (left < 0) return std::nullopt;
  return left;
}
}  // namespace

std::string StrategySubSystem::GetBundleLeftTime(BundleShowPos pos) const {
  auto left = BundleLeftMs(Record(), GetActiveBundle(pos), pos);
  if (!left) return "--:--:--";
  const int64_t sec = *left / 1000;
  // 3725000 ms become 3725 seconds and print as 01:02:05. Hours are not wrapped into days, so 25
  // hours print as 25:00:00.
  return TextFormat::Format("{0:D2}:{1:D2}:{2:D2}", sec / 3600, sec / 60 % 60, sec % 60);
}

int32_t StrategySubSystem::GetBundleLeftTimeInMinute(BundleShowPos pos) const {
  auto left = BundleLeftMs(Record(), GetActiveBundle(pos), pos);
  // Rounded to the nearest minute, so 90 seconds give 2 and 20 seconds give 0. A result of 0
  // therefore does not prove that the bundle has ended.
  return left ? static_cast<int32_t>(std::nearbyint(static_cast<double>(*left) / kMinuteMs)) : 0;
}

namespace {
// The windows an offer row may name: a row's path picks a window class, so only the offer windows may open.
std::set<std::string>& BundleWindows() {
  static engine::Installed<std::set<std::string>> paths;
  return paths.Get();
}
}  // namespace

// Must run for a window before its bundle pops up: `PopupBundle` refuses every path that is not in
// this set.
void StrategySubSystem::RegisterBundleWindow(const std::string& path) { BundleWindows().insert(path); }

void StrategySubSystem::PopupBundle(BundleShowPos pos, std::function<void()> cb, bool record_time) {
  // Whatever keeps the offer from showing, the caller's flow goes on: a level paused for it resumes.
  auto bundle = GetActiveBundle(pos);
  if (!bundle) return RunOnce(cb);
  // The window path is design data: it may only name an asset of the game that is an offer window.
  if (!engine::Resources::IsSafePath(bundle->ui_path) || !BundleWindows().count(bundle->ui_path)) {
    CommonUtils::LogError("Bundle " + std::to_string(bundle->id) + " refuses ui_path \"" + bundle->ui_path +
                          "\": not an offer window");
    return RunOnce(cb);
  }
  // The cast gives null both when no window opened and when the opened one is not an offer window.
  // The caller then continues at once.
  auto* window = dynamic_cast<IBundleWindow*>(Framework::WindowPort::Open(bundle->ui_path));
  if (!window) return RunOnce(cb);
  window->SetBundleData(bundle);
  // From here on the window holds the callback and the flow resumes through it. Every earlier exit
  // has already run it.
  window->CloseHandler = std::move(cb);
  // This stamp starts the wait that `ShouldPopupBundle` checks. With `record_time` false, showing
  // the offer does not delay the next automatic one.
  if (record_time)
    if (auto* s = Record()) s->SetLastBundlePopupTime(Now());
}
