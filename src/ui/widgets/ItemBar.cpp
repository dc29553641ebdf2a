// Item counter: binding, count animation, infinite-lives display, flights and clicks.
#include "ui/widgets/ItemBar.h"

#include <algorithm>
#include <cmath>

#include "economy/ItemFlyModel.h"
#include "engine/assets/Prefab.h"
#include "economy/ItemModel.h"
#include "engine/core/Time.h"
#include "engine/routines/Sequence.h"
#include "engine/routines/TweenShortcuts.h"
#include "framework/core/Events.h"
#include "config/ResUtil.h"
#include "config/CommonUtilsReward.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "sdk/asset/ResourcesManager.h"
#include "services/AudioManager.h"
#include "ui/triplematch/UIOutLivesController.h"
#include "ui/triplematch/UITMatchStoreBase.h"

namespace {
// Shows one item's count, or its unlimited time left, and keeps it in step with the game. SetData
// drops the old record's registrations and Refresh draws the new one and registers it with the fly
// model and the event bus. Events and landing flights set a target through SetTNum, and Update
// runs the shown number towards it. On a ticket bar unlimited time takes precedence, and the
// counting waits until it ends. Clear undoes the registrations, both for a new record and on
// destruction.
ItemModel& Items() { return *ItemModel::Instance(); }

template <typename T>
engine::Ref<T> Find(engine::Transform* root, const std::string& path) {
  // A missing node or component gives an empty reference, which is why the users of these fields
  // test them first.
  auto* t = root->Find(path);
  return t ? t->gameObject()->GetComponent<T>() : engine::Ref<T>();
}
}  // namespace

ItemBar* ItemBar::LoadItemBar(engine::Transform* parent, std::shared_ptr<Data> record) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(AssetPath);
  if (!prefab) return nullptr;
  auto go = engine::Instantiate(prefab, parent, false);
  if (!go) return nullptr;
  auto bar = go->AddComponent<ItemBar>();
  bar->SetData(std::move(record));
  return bar.get();
}

void ItemBar::Awake() {
  engine::Transform* root = transform();
  imgIcon = Find<engine::Image>(root, "BgImage/Icon");
  imgInfinity = Find<engine::Image>(root, "BgImage/Icon/Infinity");
  if (imgInfinity) imgInfinity->gameObject()->SetActive(false);
  if (auto* t = root->Find("BgImage/btnAdd")) btnAdd = engine::Ref<engine::GameObject>(t->gameObject());
  rectBg = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(root->Find("BgImage")));
  txtNum = Find<engine::Text>(root, "BgImage/textCount");
  if (txtNum) {
    // A count or a time left in words of any language is drawn smaller rather than cut.
    txtNum->resizeTextForBestFit = true;
    txtNum->resizeTextMaxSize = txtNum->fontSize();
    // The lower limit never exceeds the upper one: a font of 30 may shrink to 20, a font of 16
    // stays at 16.
    txtNum->resizeTextMinSize = std::min(kMinTextSize, txtNum->fontSize());
    // Taken before the first Refresh, because PlaceText moves the text and needs the original box
    // to return to.
    countBox_ = {txtNum->rectTransform()->anchoredPosition(), txtNum->rectTransform()->sizeDelta()};
  }
  // Kept as members so that Clear can remove the same listeners that Refresh added.
  onUpdate_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnItemUpdate(e); });
  onMaxUpdate_ = Framework::EventListener([this](Framework::BaseEvent& e) { OnItemMaxUpdate(e); });
  // Refresh returns early while rectBg is unset, so a record given before Awake is drawn by this
  // call. With no record it hides the bar.
  Refresh();
}

bool ItemBar::isTMEnergy() const { return cfg && cfg->Type == static_cast<int32_t>(ItemType::TMTicket); }

bool ItemBar::isShort() const { return (data && (data->Id == 501 || data->Id == 50003)) || isTMEnergy(); }

void ItemBar::SetData(std::shared_ptr<Data> record) {
  // Must come before data is replaced: Clear does nothing without a record, and it needs the ids
  // registered for the old one.
  Clear();
  data = std::move(record);
  cfg = data ? Items().GetConfigById(data->Id) : nullptr;
  auto button = gameObject()->GetComponent<engine::Button>();
  if (button) button->SetInteractable(false);
  if (button && data && cfg && data->IsShowAddBtn) {
    button->SetInteractable(true);
    // One listener for the bar's life: a bar refreshed many times still runs its click once.
    if (!clickListener_) {
      button->onClick.AddListener([this] { OnAddClick(); });
      clickListener_ = true;
    }
  }
  Refresh();
}

// Needs a record. The lives bar also stands for the other ticket items, so their flights end at
// its icon too; another bar lists its own id alone.
std::vector<int32_t> ItemBar::FlyIds() const {
  std::vector<int32_t> ids{data->Id};
  if (data->Id == kLives)
    for (const auto& row : Quenlow::Config::Game::GameConfigManager::Instance()->ItemConfigList())
      if (row.Id != kLives && std::find(ids.begin(), ids.end(), row.Id) == ids.end() &&
          Items().IsItemType(row.Id, ItemType::TMTicket))
        ids.push_back(row.Id);
  return ids;
}

void ItemBar::Refresh() {
  if (!rectBg) return;
  if (!data) {
    gameObject()->SetActive(false);
    return;
  }
  gameObject()->SetActive(true);
  rectBg->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, kBarWidth);
  int32_t id = data->Id;
  uint64_t countdown = ShownCountdown();
  SetAddBtnShow((data->IsShowAddBtn || data->OnAddBtnClick) && !Items().IsNumMax(id) && countdown == 0);
  // Items on their way here (or granted and still to fly) are counted as they land.
  int32_t count = data->DefaultValue != -1 ? data->DefaultValue : Items().GetNum(id);
  // The larger of the two amounts is taken, not their sum: with 12 owned, 5 delayed and 5 held,
  // the bar shows 7, not 2. A given default value is reduced by the bar's own delay alone.
  count -= data->DefaultValue != -1 ? tDelayAddNum : std::max(tDelayAddNum, ItemFlyModel::Instance()->Held(id));
  tDelayAddNum = 0;
  // The default serves for one refresh; -1 means none, so the next one reads the real count.
  data->DefaultValue = -1;
  // Target and shown number are set alike, so a refresh jumps to the count instead of running to
  // it.
  tNum = count;
  SetNum(count);
  if (imgIcon) imgIcon->SetSprite(ResUtil::GetIcon(id == kLives && countdown > 0 ? kInfiniteLives : id));
  // Every refresh registers with the fly model, which refuses (and says so) a transform it already holds.
  if (data->IsShowFlyAnim && imgIcon) {
    flyIds_ = FlyIds();
    auto* icon = imgIcon->transform();
    for (int32_t flyId : flyIds_) {
      ItemFlyModel::Instance()->RegisterFlyTo(
          flyId, icon, this, [this](int32_t d) { OnItemFly(d); }, [this] { OnItemArrive(); },
          [this](int32_t a) { OnItemBeforeFly(a); });
      ItemFlyModel::Instance()->RegisterFlyOut(flyId, icon, this, [this](int32_t d) { OnItemFly(d); });
    }
  }
  // The bus listens once per bound record: it keeps every copy added and Clear takes one away, so a listener
  // added at each refresh would outlive the bar and be called on it after it is gone.
  if (bound_) return;
  bound_ = true;
  auto* bus = Framework::EventDispatcher::Instance();
  bus->AddEventListener(Framework::ItemUpdateEvent::Type, onUpdate_);
  bus->AddEventListener(Framework::ItemMaxUpdateEvent::Type, onMaxUpdate_);
}

void ItemBar::Clear() {
  // Makes a second call harmless, as when a cleared bar is later destroyed.
  if (!data || !bound_) return;
  bound_ = false;
  if (imgIcon)
    for (int32_t flyId : flyIds_) {
      // Goes by the stored list, so what is taken away is what the last refresh registered.
      ItemFlyModel::Instance()->UnregisterFlyTo(flyId, imgIcon->transform(), this);
      ItemFlyModel::Instance()->UnregisterFlyOut(flyId, imgIcon->transform(), this);
    }
  flyIds_.clear();
  if (Framework::EventDispatcher::HasInstance()) {
    auto* bus = Framework::EventDispatcher::Instance();
    bus->RemoveEventListener(Framework::ItemUpdateEvent::Type, onUpdate_);
    bus->RemoveEventListener(Framework::ItemMaxUpdateEvent::Type, onMaxUpdate_);
  }
}

void ItemBar::ShowCount(int32_t count) {
  if (!txtNum || !data) return;
  uint64_t countdown = ShownCountdown();
  if (countdown > 0) {
    ShowTimeLeft(countdown);
    return;
  }
  // The time left may have widened the text, so the count gets its own box back first.
  PlaceText(false);
  if (isShowMax())
    txtNum->SetText(TextFormat::Format("{0}/{1}", count, Items().GetItemMax(data->Id)));
  else
    txtNum->SetText(TextFormat::Format("{0:N0}", count));
}

// While time runs the add button is hidden, and the time left takes its room too.
void ItemBar::PlaceText(bool timeLeft) {
  if (!txtNum) return;
  auto* rect = txtNum->rectTransform();
  if (!timeLeft) {
    rect->SetAnchoredPosition(countBox_.first);
    rect->SetSizeDelta(countBox_.second);
    return;
  }
  // Measured from the bar's centre. The left edge stays and the right one moves to 157.5 - 12 =
  // 145.5: a box at 10 with width 120 starts at -50, and becomes 195.5 wide with its centre at
  // 47.75.
  const float left = countBox_.first.x - countBox_.second.x / 2, right = kBarWidth / 2 - kTimeLeftMargin;
  rect->SetAnchoredPosition(engine::Vector2((left + right) / 2, countBox_.first.y));
  rect->SetSizeDelta(engine::Vector2(right - left, countBox_.second.y));
}

uint64_t ItemBar::ShownCountdown() {
  // Unlimited time still to land here is not shown running yet.
  const uint64_t countdown = Items().GetCountdown(data->Id), held = ItemFlyModel::Instance()->HeldTimeMs(data->Id);
  // The comparison guards an unsigned subtraction: 5000 running with 8000 held gives 0 instead of
  // wrapping to a huge time.
  return countdown > held ? countdown - held : 0;
}

void ItemBar::ShowTimeLeft(uint64_t countdown) {
  if (!txtNum) return;
  PlaceText(true);
  // Milliseconds become whole seconds, rounded down: 90500 gives 90.
  txtNum->SetText(CommonUtils::GetLimitTimeNumText(static_cast<int32_t>(countdown / 1000)));
}

void ItemBar::SetNum(int32_t count) {
  num = count;
  ShowCount(count);
}

void ItemBar::SetTNum(int32_t target) {
  // Starts from the number now shown, so a new target in mid-run takes the full tNumTime again
  // without a jump.
  tCurNum = static_cast<float>(num);
  tNum = target;
  tNumDelta = target - num;
  if (data && data->IsShowAddBtn && cfg) SetAddBtnShow(!Items().IsNumMax(cfg->Id));
}

void ItemBar::SetAddBtnShow(bool show) {
  if (btnAdd) btnAdd->SetActive(show);
}

void ItemBar::Update() {
  if (!data) return;
  float dt = engine::Time::deltaTime();
  if (isTMEnergy() && UpdateInfinity(dt)) return;
  if (num == tNum) return;
  // The speed follows the distance: from 10 to 20 in 0.5 s, a frame of 0.1 s adds 2. The fraction
  // stays in tCurNum, so that small steps are not lost.
  tCurNum += dt * static_cast<float>(tNumDelta) / tNumTime;
  auto value = static_cast<int32_t>(std::trunc(tCurNum));
  // Held at the target so that the count never passes it.
  if ((tNumDelta >= 0 && value > tNum) || (tNumDelta < 0 && value < tNum)) value = tNum;
  if (value != num) SetNum(value);
}

bool ItemBar::UpdateInfinity(float dt) {
  uint64_t countdown = ShownCountdown();
  if (countdown == 0 && !isInfinity) return false;
  infinityTime -= dt;
  // Between the once-a-second redraws the frame still counts as taken, so Update does not write a
  // count over the time.
  if (infinityTime > 0) return true;
  if (countdown == 0) {
    // The time has run out, so this writes the count again. Returning false below lets a waiting
    // count run on in the same frame.
    ShowCount(num);
    if (isInfinity) {
      if (imgIcon) imgIcon->SetSprite(ResUtil::GetIcon(kLives));
      if (imgInfinity) imgInfinity->gameObject()->SetActive(false);
      isInfinity = false;
    }
    return false;
  }
  infinityTime = 1;
  ShowTimeLeft(countdown);
  if (!isInfinity) {
    if (imgIcon) imgIcon->SetSprite(ResUtil::GetIcon(kInfiniteLives));
    if (imgInfinity) {
      imgInfinity->SetSprite(CommonUtils::GetTMatchItemSprite("ui_common_icon_live_infinite"));
      imgInfinity->gameObject()->SetActive(true);
    }
    isInfinity = true;
  }
  return true;
}

void ItemBar::OnAddClick() {
  Quenlow::AudioManager::PlaySound("sfx_ui_btn_tap");
  if (!data) return;
  if (data->OnAddBtnClick) {
    // The record's own action replaces the built-in ones below.
    data->OnAddBtnClick();
    return;
  }
  if (isTMEnergy()) {
    // The lives popup stays shut while unlimited time runs or the lives are full.
    if (Items().GetCountdown(kLives) > 0) return;
    if (Items().GetNum(kLives) < Items().GetItemMax(kLives)) UIOutLivesController::Open();
  }
  if (data->Id == kCoins) {
    auto store = std::make_shared<UITMatchStoreBaseData>();
    store->onlyPopUp = false;
    UITMatchStoreController::Open(store);
  }
}

void ItemBar::OnItemBeforeFly(int32_t amount) {
  // A Refresh before the landing leaves this amount out of the count.
  tDelayAddNum = amount;
  if (data) tTotalNum = Items().GetNum(data->Id);
}

void ItemBar::OnItemFly(int32_t delta) {
  tDelayAddNum = 0;
  // Adds to the target, not to the shown number, so landings in quick succession add up: target 5,
  // then +2 and +3, gives 10 even if 6 is showing.
  int32_t target = tNum + delta;
  // Never above the count the item had when the flight began.
  if (tTotalNum > 0 && target > tTotalNum) target = tTotalNum;
  // Zero means no limit; the limit holds for one landing, until OnItemBeforeFly sets it again.
  tTotalNum = 0;
  SetTNum(target);
}

void ItemBar::OnItemArrive() {
  if (!imgIcon) return;
  auto* icon = imgIcon->transform();
  // Ends a pulse still running, so that arrivals close together do not scale the icon against each
  // other. The new pulse takes 3 x 0.1 s.
  engine::Tween::Kill(icon);
  auto pulse = engine::Sequence::Create();
  pulse->Append(engine::tween::DOScale(icon, 1.2f, 0.05f));
  pulse->Append(engine::tween::DOScale(icon, 1.0f, 0.05f));
  pulse->SetLoops(3);
  pulse->SetTarget(icon);
}

void ItemBar::OnItemUpdate(Framework::BaseEvent& evt) {
  tDelayAddNum = 0;
  auto* update = dynamic_cast<Framework::ItemUpdateEvent*>(&evt);
  if (!update || !data) return;
  if (update->Id == data->Id || (data->Id == kLives && Items().IsItemType(update->Id, ItemType::TMTicket)))
    SetTNum(update->Count);
}

void ItemBar::OnItemMaxUpdate(Framework::BaseEvent& evt) {
  auto* update = dynamic_cast<Framework::ItemMaxUpdateEvent*>(&evt);
  // Update redraws only when the number changes, so a new maximum is written here even at the same
  // count, as from 5/5 to 5/8.
  if (update && data && update->Id == data->Id) SetNum(Items().GetNum(data->Id));
}

ENGINE_REGISTER_COMPONENT(ItemBar);
