// Pre-level item buttons.
#include "ui/match3/PreItemWrapper.h"

#include <stdexcept>
#include <string>

#include "match3/boosters/BoosterPurchase.h"
#include "services/HapticService.h"
#include "economy/UserData.h"
#include "framework/utils/CommonUtilsTime.h"
#include "match3/MatchGameData.h"
#include "monetisation/StrategySubSystem.h"
#include "network/proto/halvory_bi.pb.h"
#include "services/AudioManager.h"
#include "ui/match3/BoosterLock.h"
#include "framework/core/SfxNameConst.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageM3Game.h"

using QuenlowSDK::Storage::StorageM3Game;

namespace {
// The children that ShowOnly switches between. A state group left out of this list would stay
// visible when another one is shown.
constexpr const char* kChildren[] = {"AddGroup", "CountGroup", "UseGroup", "LockGroup", "InfiniteGroup"};

engine::Ref<engine::Text> TextAt(engine::GameObject* go, const char* path) {
  auto* t = go ? go->transform()->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

void PreItemWrapper::SetChild(const char* child, bool show) {
  if (auto* t = _go ? _go->transform()->Find(child) : nullptr) t->gameObject()->SetActive(show);
}

void PreItemWrapper::ShowOnly(const char* child) {
  // Names are compared by content, and one that matches nothing, such as "", hides all five
  // groups.
  for (const char* name : kChildren) SetChild(name, std::string(name) == child);
}

PreItemWrapper::~PreItemWrapper() {
  // The tap handlers capture `this`, so the listener has to go before the wrapper does. A `_tap`
  // of 0 means none is bound.
  if (btn && _tap) btn->onClick.RemoveListener(_tap);
}

void PreItemWrapper::BindTap(std::function<void()> tap) {
  if (!btn) return;
  // Clearing first keeps one handler per button, since each change of state binds again. It also
  // removes listeners that other code put on this button.
  btn->onClick.RemoveAllListeners();
  _tap = tap ? btn->onClick.AddListener(std::move(tap)) : 0;
  btn->SetInteractable(true);
}

// Picks the state in a fixed order: locked first, then infinite use, then the counted states. Each
// of the first two returns early, so only an unlocked item without a running end time reaches
// UpdateUsingState.
void PreItemWrapper::Init(ResourceId item, engine::GameObject* go, std::function<void(ResourceId)> buy_cb) {
  _item = item;
  _go = engine::Ref<engine::GameObject>(go);
  _buy_cb = std::move(buy_cb);
  _txtCount = TextAt(go, "CountGroup/Text");
  btn = go ? go->GetComponent<engine::Button>() : nullptr;
  _st = QuenlowSDK::Storage::StorageManager::Instance()->GetStorage<StorageM3Game>();
  const int32_t key = static_cast<int32_t>(item);
  // The key's presence means unlocked; its bool value is the saved choice, which UpdateUsingState
  // reads.
  if (!_st->BoostUseState().ContainsKey(key)) {
    ShowOnly("LockGroup");
    // A locked item says from which level it can be taken, under its padlock and on a tap.
    if (auto label = TextAt(go, "LockGroup/Text")) label->SetText(BoosterLock::Label(item));
    BindTap([this] { OnLockedClicked(); });
    // Despite its name, this value marks an item that is still locked; OnCountChanged and Save
    // turn back on it.
    _curState = ItemState::UnLocked;
    return;
  }
  int64_t end = 0;
  const int64_t now = CommonUtils::GetCurTime();
  bool stored = _st->PreItemINFEndTime().TryGetValue(key, end);
  // The end moment itself still counts as running: an end of 1000 is kept at time 1000 and removed
  // at 1001. Update uses the same comparison.
  if (stored && end < now) {
    _st->PreItemINFEndTime().Remove(key);
    stored = false;
  }
  if (stored) {
    // No choice is offered during infinite use, so the button keeps no handler until
    // UpdateUsingState binds one again.
    BindTap(nullptr);
    _curState = ItemState::InfTime;
    _inf_end = end;
    ShowOnly("InfiniteGroup");
    _inf_text = TextAt(go, "InfiniteGroup/TimeGroup/Text");
    ShowTimeLeft(now);
    return;
  }
  UpdateUsingState();
}

void PreItemWrapper::ShowTimeLeft(int64_t now) {
  if (_inf_text) _inf_text->SetText(CommonUtils::GetLeftTimeString(CommonUtils::TimeSpan{_inf_end - now}));
}

void PreItemWrapper::Update() {
  // Only infinite use changes with time; the other states move through taps and count changes, so
  // they cost nothing here.
  if (_curState != ItemState::InfTime || !_st) return;
  const int32_t key = static_cast<int32_t>(_item);
  const int64_t now = CommonUtils::GetCurTime();
  int64_t end = 0;
  // An end removed elsewhere counts as run out.
  if (!_st->PreItemINFEndTime().TryGetValue(key, end) || end < now) {
    _st->PreItemINFEndTime().Remove(key);
    // Falls back to the counted look, which also restores the tap handler that infinite use had
    // cleared.
    UpdateUsingState();
    return;
  }
  // The end is taken from the record on each call, so an extension made elsewhere shows up in the
  // time left.
  _inf_end = end;
  ShowTimeLeft(now);
}

void PreItemWrapper::UpdateUsingState() {
  if (!_st) return;
  const int32_t count = UserData::Instance()->GetRes(_item);
  bool saved = false;
  _st->BoostUseState().TryGetValue(static_cast<int32_t>(_item), saved);
  // A saved choice needs stock behind it: saved with 0 left shows AddGroup, saved with 2 shows
  // UseGroup, and not saved with 2 shows CountGroup.
  const bool selected = saved && count > 0;
  BindTap([this] { OnClicked(); });
  if (_txtCount) _txtCount->SetText(std::to_string(count));
  if (selected) {
    _curState = ItemState::InUsing;
    ShowOnly("UseGroup");
    return;
  }
  _curState = ItemState::NotUsing;
  // Hides every group first, including the lock or infinite one from an earlier state, before one
  // of the next two is shown.
  ShowOnly("");
  SetChild("AddGroup", count < 1);
  SetChild("CountGroup", count > 0);
}

void PreItemWrapper::OnClicked() {
  HapticService::Vibrate();
  Quenlow::AudioManager::PlaySound(SfxNameConst::sfx_common_click);
  // With nothing in stock the tap goes to the buy callback and the state stays as it is.
  if (UserData::Instance()->GetRes(_item) <= 0) {
    if (_buy_cb) _buy_cb(_item);
    return;
  }
  // Flips the choice on screen only; the record is not written until Save.
  ShowChoice(_curState != ItemState::InUsing);
}

void PreItemWrapper::ShowChoice(bool select) {
  _curState = select ? ItemState::InUsing : ItemState::NotUsing;
  SetChild("UseGroup", select);
  SetChild("CountGroup", !select);
  SetChild("AddGroup", false);
  SetChild("InfiniteGroup", false);
}

void PreItemWrapper::OnCountChanged() {
  // A grant must not unlock an item before its level, nor put one in its infinite-use time on the bill.
  if (!_st || _curState == ItemState::UnLocked || _curState == ItemState::InfTime) return;
  // Marks the item as chosen before the redraw, so one that has just been bought appears selected
  // if its count is now above zero.
  _st->BoostUseState().Set(static_cast<int32_t>(_item), true);
  UpdateUsingState();
}

// Puts back the choice held in `before` after a refresh changed it. For example, before InUsing,
// now NotUsing, with 2 in stock, selects the item again. Locked and infinite states are left alone
// on either side, and so is an item with no stock.
void PreItemWrapper::KeepChoice(ItemState before) {
  auto counted = [](ItemState s) { return s == ItemState::NotUsing || s == ItemState::InUsing; };
  if (!counted(before) || !counted(_curState) || before == _curState) return;
  if (UserData::Instance()->GetRes(_item) <= 0) return;
  ShowChoice(before == ItemState::InUsing);
}

void PreItemWrapper::OnLockedClicked() { BoosterLock::SayWhyLocked(_item); }

void PreItemWrapper::Save() {
  if (_curState == ItemState::UnLocked || !_st) return;
  // An item in its infinite-use time is placed without a choice: the one the player made before stays saved, so
  // that when the time runs out an item the player had taken off is not chosen (and spent) again.
  if (_curState != ItemState::InfTime) _st->BoostUseState().Set(static_cast<int32_t>(_item), _curState == ItemState::InUsing);
  // An unselected item has its false stored by now and places nothing on the board.
  if (_curState == ItemState::NotUsing) return;
  MatchGame::MatchGameData::Instance()->SetPreItem(GetBlockType());
  // Both chosen and infinite items were handed to the level above, but only a chosen one is spent
  // below.
  if (_curState != ItemState::InUsing) return;
  BoosterPurchase::UsePreLevelItem(_item);
}

BlockType PreItemWrapper::GetBlockType() const {
  switch (_item) {
    case ResourceId::RESOURCE_ITEM_ROCKET: return BlockType::Rocket;
    case ResourceId::RESOURCE_ITEM_BOMB: return BlockType::Bomb;
    case ResourceId::RESOURCE_ITEM_LIGHTBALL: return BlockType::LightBall;
    // Save calls this for a chosen or infinite item, so a new pre-level item needs its case here
    // or Save throws.
    default: throw std::logic_error("not implemented: pre item " + ResourceIdName(_item));
  }
}
