// The triple-match pass: its record, tables, ticket cap, pop-up, revive timing and fly item.
#include "monetisation/passes/TMBattlePass.h"

#include "config/tables/TMBattlePassConfigManager.h"
#include "economy/ItemModel.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "framework/utils/EWUtils.h"
#include "engine/routines/TweenShortcuts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/ProductGranters.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageActivity.h"
#include "storage/records/StorageTMatch.h"

namespace TMBattlePass {

namespace {
using Quenlow::Config::TMBattlePass::TMBattlePassConfigManager;
using QuenlowSDK::Storage::StorageManager;

// The entries are matched to the fields of BattlePass::PassTraits by position, so keep their
// order: two game events swapped here would still compile and be sent for the wrong action.
constexpr BattlePass::PassTraits kTraits{
    Model::kActivityType, Model::EntranceType, Model::RESOURCE_PATH, Model::kBuyGoldenPassSuccess,
    Model::kClaimedGoldenPassReward, 54,
    {GameEventType::GameEventTmBpEntermain, GameEventType::GameEventTmBpClaimrewards,
     GameEventType::GameEventTmBpPopGoldpass, GameEventType::GameEventTmBpGoldpassPurchase,
     GameEventType::GameEventTmBpLoop}};

// Dividing a millisecond time by this gives its day number, and its multiples are the day
// boundaries the pop-up waits for.
constexpr uint64_t kDayMs = 86400000;

// Holding the function in a local static creates it on first use, so the window layer may serve it
// at any point of the start-up. It is empty until then.
std::function<void(int32_t)>& BuyWindow() {
  static std::function<void(int32_t)> open;
  return open;
}

uint64_t Now() { return EWUtils::CurrentTimeMillis(); }

// Text that is empty, not a number or too large for 64 bits reads as 0, which the pop-up takes as
// "not shown yet".
uint64_t ReadMs(const std::string& text) {
  if (text.empty()) return 0;
  try {
    return std::stoull(text);
  } catch (const std::exception&) {
    return 0;
  }
}

// Null when the object, the child at `path` or the component is missing, so callers test the
// result. The pointer is not owning and must not outlive the object.
template <typename T>
T* ChildComponent(engine::GameObject* obj, const char* path) {
  auto* t = obj ? obj->transform()->Find(path) : nullptr;
  return t ? t->gameObject()->GetComponent<T>().get() : nullptr;
}
}  // namespace

void Model::RegisterGranter() {
  // Without a running pass there is nothing to unlock: the payment waits at the store for the next one.
  ProductGranters::Register(PurchaseSubSystem::eProductType::TMBP,
                                            [](const ::PurchaseItem& item) -> std::optional<std::string> {
                                              // A returned text refuses the grant and gives the
                                              // reason; nullopt reports it as done. The pass data
                                              // must be checked before OnPurchase for the refusal
                                              // to come in time.
                                              if (!Instance()->GetData()) return "no pass is running";
                                              Instance()->OnPurchase(&item);
                                              return std::nullopt;
                                            });
}

Model::Model() : BattlePassModel(kTraits) { isFirst = true; }

void Model::ServeBuyWindow(std::function<void(int32_t)> open) { BuyWindow() = std::move(open); }

void Model::OpenBuyWindow(int32_t sourceType) {
  if (BuyWindow()) BuyWindow()(sourceType);
}

// Null until the save has been read. The pointer leads into the storage record itself, so changes
// made through it are changes to the save.
Model::Dictionary* Model::Data() const {
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageActivity>()->ActivityTMBattlePass();
}

// The three row getters below return references into the lists of this same manager, not copies,
// so they depend on this call having filled them.
void Model::InitTables(const std::string& configJson) { TMBattlePassConfigManager::Instance()->InitConfig(configJson); }

const std::vector<BattlePass::Base>& Model::BaseRows() const { return TMBattlePassConfigManager::Instance()->BaseList; }
const std::vector<BattlePass::Rewards>& Model::RewardRows() const {
  return TMBattlePassConfigManager::Instance()->RewardsList;
}
const std::vector<BattlePass::CyclicRewards>& Model::CyclicRows() const {
  return TMBattlePassConfigManager::Instance()->CyclicRewardsList;
}

// nullopt accepts the reward; otherwise the text names the bad id, for example "unknown item 7".
std::optional<std::string> Model::RefuseReward(int32_t id) const {
  if (ItemModel::Instance()->GetConfigById(id)) return std::nullopt;
  return "unknown item " + std::to_string(id);
}

void Model::SetExtraCap(const std::string& key, int32_t value) { ItemModel::Instance()->SetTMTicketMax(key, value); }
int32_t Model::EnergyCap() const { return ItemModel::Instance()->GetItemMax(kTicketItem); }

// Adds only what is missing: with a cap of 8 and 5 tickets held it adds 3. With 10 held the
// difference is -2, and nothing is taken away.
void Model::FillEnergyToCap() {
  auto* items = ItemModel::Instance();
  const int32_t add = items->GetItemMax(kTicketItem) - items->GetNum(kTicketItem);
  if (add <= 0) return;
  QLBI::ItemChangeReasonArgs reason(ItemChangeReason::MatchBuylives);
  // The level is only a detail of the analytics reason, so the tickets are still added when the
  // save is not loaded.
  if (StorageManager::HasInstance() && StorageManager::Instance()->Inited())
    reason.data1 = std::to_string(StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageTMatch>()->MainLevel());
  reason.data2 = "TMBATTLEPASS";
  items->Add(kTicketItem, add, reason);
}

bool Model::TryToOpenBuyGoldenTicket() {
  // The first call after construction is used up here, before the other checks, so it counts even
  // if the pass is closed at that moment.
  if (isFirst) {
    isFirst = false;
    return false;
  }
  if (!IsActivityOpened(true) || IsBuy()) return false;
  auto data = GetData();
  if (!data) return false;
  const uint64_t now = Now();
  const uint64_t last = ReadMs(data->LastPopupTime().value_or(""));
  // Waits for the day after the last pop-up to begin, not for 24 hours to pass. A last time of
  // 100000000 lies in day 1, so the next pop-up is due from 2 * 86400000 = 172800000. A clock set
  // back also lands below that limit and is refused.
  if (last != 0 && now < (last / kDayMs + 1) * kDayMs) return false;
  OpenBuyWindow(0);
  // Stored as decimal text, the form ReadMs parses on the next call.
  data->SetLastPopupTime(std::to_string(now));
  return true;
}

// Only answers the question and records nothing; the wait starts again when SetLastShowTime is
// called.
bool Model::ReviveCanShow() {
  if (!IsActivityOpened(true) || IsBuy()) return false;
  auto data = GetData();
  const BattlePass::Base* base = GetBaseConfig();
  if (!data || !base) return false;
  const uint64_t now = Now(), last = data->LastReviveShowTime();
  // `now >= last` must come first, because the unsigned subtraction would wrap to a huge value
  // after a clock set back. The cooldown is in seconds and is widened before the multiplication so
  // that it cannot overflow 32 bits. With a cooldown of 60, a gap of 60000 ms is refused and 60001
  // ms passes.
  return now >= last && now - last > static_cast<uint64_t>(std::max(0, base->ReviveShowCd)) * 1000u;
}

void Model::SetLastShowTime() {
  if (auto data = GetData()) data->SetLastReviveShowTime(Now());
}

// The object grows for 0.2 s and then travels for 1.0 s, so the flight ends at 1.2 s. The fades
// start at 0.8 s and last 0.39 s, ending at 1.19 s, just before the object is destroyed. Change
// these times together.
void Model::PlayItemFlutter(engine::GameObject* obj, engine::Vector2 from, engine::Vector2 to,
                            std::function<void()> done, float scale) {
  if (!obj) return;
  auto* t = obj->transform();
  t->SetPosition({from.x, from.y, 0.0f});
  t->SetLocalScale({0.0f, 0.0f, 0.0f});
  engine::Ref<engine::GameObject> self(obj);
  auto seq = engine::Sequence::Create();
  seq->SetTarget(obj);
  seq->Append(engine::tween::DOScale(t, engine::Vector3{scale, scale, scale}, 0.2f));
  seq->Append(engine::tween::DOPath(t, {engine::Vector3{to.x, to.y, 0.0f}}, 1.0f, engine::PathType::Linear,
                                    engine::PathMode::Full3D, 10)
                  ->SetEase(engine::Ease::InQuart));
  // The icon and the number are optional children; a missing one only loses its fade.
  if (auto* icon = ChildComponent<engine::Image>(obj, "Icon"))
    seq->Insert(0.8f, engine::tween::DOFade(icon, 0.0f, 0.39f));
  if (auto* text = ChildComponent<engine::Text>(obj, "NumberText"))
    seq->Insert(0.8f, engine::tween::DOFade(text, 0.0f, 0.39f));
  // The object may be gone before the flight ends, so it is tested before it is destroyed, while
  // `done` runs in either case.
  seq->OnComplete([self, done] {
    if (self) engine::Destroy(self.get());
    if (done) done();
  });
}

void Model::PlayItemFlutter(engine::Transform* parent, int32_t itemId, int32_t itemCount, engine::Vector2 from,
                            std::function<void()> done, std::shared_ptr<engine::Sprite> icon, float scale) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(FLY_ITEM_PATH);
  // `done` still runs when nothing can be shown, so a caller that waits for the flight goes on.
  if (!prefab || !parent) {
    if (done) done();
    return;
  }
  auto fly = engine::Instantiate(prefab, parent);
  auto* obj = fly.get();
  // The icon takes the size of the parent's rectangle, so it matches the slot it rises from.
  if (auto* iconNode = obj->transform()->Find("Icon")) {
    auto* iconRect = dynamic_cast<engine::RectTransform*>(iconNode);
    auto* parentRect = dynamic_cast<engine::RectTransform*>(parent);
    if (iconRect && parentRect) iconRect->SetSizeDelta(parentRect->rect().size());
  }
  if (auto* tag = obj->transform()->Find("InfiniteTag")) tag->gameObject()->SetActive(false);
  auto* number = ChildComponent<engine::Text>(obj, "NumberText");
  if (number) number->gameObject()->SetActive(true);
  const auto* cfg = ItemModel::Instance()->GetConfigById(itemId);
  std::string text = std::to_string(itemCount);
  // For a duration item, Param[1] is the seconds one piece is worth: 2 pieces of 1800 s give 2 *
  // 1800 * 1000 = 3600000 ms. The count is widened first so that the product does not overflow 32
  // bits.
  if (cfg && cfg->Type == static_cast<int32_t>(ItemType::AddDuration) && cfg->Param.size() >= 2) {
    text = CommonUtils::FormatPropItemTime(static_cast<int64_t>(itemCount) * cfg->Param[1] * 1000, true);
    // The tag, hidden above, comes back only for an item whose duration applies to the tickets.
    if (cfg->Param.size() == 2 && cfg->Param[0] == kTicketItem)
      if (auto* tag = obj->transform()->Find("InfiniteTag")) tag->gameObject()->SetActive(true);
  }
  auto* image = ChildComponent<engine::Image>(obj, "Icon");
  // An icon given by the caller replaces the item's own sprite, and the number is blanked with it.
  if (icon) {
    if (image) image->SetSprite(std::move(icon));
    text.clear();
  } else if (image) {
    image->SetSprite(ItemModel::Instance()->GetItemSprite(itemId));
  }
  if (number) number->SetText(text);
  // The rise is in scene units of 100 design pixels, as the canvas scales them.
  const float unit = 100.0f * parent->lossyScale().y;
  PlayItemFlutter(obj, {from.x, from.y + 0.5f * unit}, {from.x, from.y + 2.5f * unit}, std::move(done), scale);
}

void Model::GrantItems(const ClaimItems& items, const QLBI::ItemChangeReasonArgs& reason) {
  if (items.empty()) return;
  std::vector<int32_t> ids, nums;
  // The two lists stay parallel: the count at an index belongs to the id at the same index.
  for (const auto& [id, cnt] : items) ids.push_back(id), nums.push_back(cnt);
  // The last argument leaves out the item model's change event. A failed grant is only logged; the
  // caller is not told.
  if (!ItemModel::Instance()->Add(ids, nums, reason, false))
    LogError(TextFormat::Format("some of the {0} claimed rewards could not be granted", ids.size()));
}

// Cyclic rewards carry their own reason, so analytics can tell them from the rewards of the
// ordinary rows.
ItemChangeReason Model::ClaimReasonOf(bool cyclic) const {
  return cyclic ? ItemChangeReason::TmBattlepassBpLoop : ItemChangeReason::TmBattlepassBp;
}

}  // namespace TMBattlePass
