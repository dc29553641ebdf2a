// The home-mode pass: its record, tables of bonus rows, energy cap and home entrance.
#include "monetisation/passes/HVBattlePass.h"

#include "config/tables/HVBattlePassConfigManager.h"
#include "config/tables/MainDataConfigManager.h"
#include "economy/EnergyModel.h"
#include "economy/UserData.h"
#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/utils/TextFormat.h"
#include "monetisation/passes/TMBattlePass.h"
#include "monetisation/ProductGranters.h"
#include "monetisation/PurchaseSubSystem.h"
#include "sdk/asset/ResourcesManager.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageActivity.h"

namespace HVBattlePass {

namespace {
using Quenlow::Config::HVBattlePass::HVBattlePassConfigManager;
using QuenlowSDK::Storage::StorageManager;

// The fields are filled by position, so the order must follow PassTraits: the five strings share
// one type and would compile if swapped. The events keep the order open main, claim, pop-up,
// purchase, loop.
constexpr BattlePass::PassTraits kTraits{
    Model::kActivityType, Model::EntranceType, Model::RESOURCE_PATH, Model::kBuySuccess, Model::kClaimedReward, 4,
    {GameEventType::GameEventHvBpEntermain, GameEventType::GameEventHvBpClaimrewards,
     GameEventType::GameEventHvBpPopGoldpass, GameEventType::GameEventHvBpGoldpassPurchase,
     GameEventType::GameEventHvBpLoop}};

// The function-local static is built on first call, so setting the hook does not depend on static
// initialisation order. It stays empty until ServeEntranceAttach fills it.
std::function<void(engine::GameObject*)>& EntranceAttach() {
  static std::function<void(engine::GameObject*)> attach;
  return attach;
}
}  // namespace

void Model::RegisterGranter() {
  // Without a running pass there is nothing to unlock: the payment waits at the store for the next one.
  ProductGranters::Register(PurchaseSubSystem::eProductType::HVBP,
                                            [](const ::PurchaseItem& item) -> std::optional<std::string> {
                                              // GetData creates a missing record, so it is null
                                              // only without a run or a save. The returned text is
                                              // the refusal, and nullopt means granted.
                                              if (!Instance()->GetData()) return "no pass is running";
                                              // OnPurchase unlocks once, so a product delivered a
                                              // second time changes nothing and still reports
                                              // success.
                                              Instance()->OnPurchase(&item);
                                              return std::nullopt;
                                            });
}

Model::Model() : BattlePassModel(kTraits) {}

// The tables load before the event goes out, so listeners read the new rows. The result of
// LoadConfig is not passed on: the event is sent for a refused text too, and a listener has to ask
// ConfigValid.
void Model::SetupFromServerData(const std::string& configJson) {
  LoadConfig(configJson);
  Framework::EventDispatcher::Instance()->DispatchEvent(kDataDownloaded);
  ChangeExtraEnergyMax();
}

bool Model::ClaimedAnyOfFreeReward() {
  auto data = GetData();
  return data && data->FreeRecord().Count() > 0;
}

// PayRewardID holds bonus ids, while the result is keyed by the resource each bonus gives. Two
// bonuses of resource 101 with counts 5 and 10 become one entry, 101 to 15, placed where 101 was
// first met. Ids without a bonus row are left out.
tsl::ordered_map<int32_t, int32_t> Model::GetAllBuyRewards() {
  tsl::ordered_map<int32_t, int32_t> sums;
  auto* main = Quenlow::MainDataConfigManager::Instance();
  for (const auto& row : GetRewardsConfigList())
    for (int32_t id : row.PayRewardID)
      if (const auto* bonus = main->GetBonus(id)) sums[bonus->rewardid] += bonus->num;
  return sums;
}

namespace {
std::function<void()>& MainWindow() {
  static std::function<void()> open;
  return open;
}
}  // namespace

void Model::ServeMainWindow(std::function<void()> open) { MainWindow() = std::move(open); }

// Does nothing until a window has been served.
void Model::OpenMainWindow() {
  if (MainWindow()) MainWindow()();
}

void Model::ServeEntranceAttach(std::function<void(engine::GameObject*)> attach) {
  EntranceAttach() = std::move(attach);
}

// Passing false lets the entrance show before the pass's resources are downloaded. The attach hook
// runs on every check that finds the pass active, so it must cope with an entrance it has already
// served.
void Model::CheckEntranceState(engine::GameObject* entrance) {
  if (!entrance) return;
  const bool shown = IsActivityActive(false);
  entrance->SetActive(shown);
  if (shown && EntranceAttach()) EntranceAttach()(entrance);
}

Model::BonusShow Model::ShowOfBonus(int32_t bonusId) {
  BonusShow show;
  show.config.reward = {bonusId};
  auto* main = Quenlow::MainDataConfigManager::Instance();
  const auto* bonus = main->GetBonus(bonusId);
  // An unknown bonus returns with only its id set: no text, no image, and `known` still false.
  if (!bonus) return show;
  show.known = true;
  const auto image = main->GetResourceImage(bonus->rewardid);
  // With an atlas the name is joined as "atlas#image"; without one it is the bare image name.
  show.config.resImage = image.atlas.empty() ? image.image : image.atlas + "#" + image.image;
  if (show.config.IsCoinReward()) {
    show.text = TextFormat::Format("x{0}", bonus->num);
    return show;
  }
  show.infinite = UserData::IsUnlimitPreItem(static_cast<ResourceId>(bonus->rewardid));
  show.text = bonus->ToResData().NumString(show.infinite ? "" : "x");
  return show;
}

void Model::PlayItemFlutter(engine::Transform* parent, int32_t itemId, int32_t, engine::Vector2 from,
                            std::function<void()> done, std::shared_ptr<engine::Sprite> icon, float scale) {
  auto prefab = QuenlowSDK::Asset::ResourcesManager::Instance()->LoadResource<engine::Prefab>(FLY_ITEM_PATH);
  // `done` is called even when nothing can fly, so a caller waiting on it still goes on.
  if (!prefab || !parent) {
    if (done) done();
    return;
  }
  auto* obj = engine::Instantiate(prefab, parent).get();
  const BonusShow show = ShowOfBonus(itemId);
  auto* t = obj->transform();
  if (auto* node = t->Find("Icon"))
    if (auto image = node->gameObject()->GetComponent<engine::Image>())
      image->SetSprite(icon ? std::move(icon) : show.config.GetRewardSprite());
  if (auto* node = t->Find("NumberText"))
    if (auto text = node->gameObject()->GetComponent<engine::Text>()) text->SetText(show.text);
  if (auto* tag = t->Find("InfiniteTag")) tag->gameObject()->SetActive(show.infinite);
  // The rise is in scene units of 100 design pixels, as the canvas scales them.
  const float unit = 100.0f * parent->lossyScale().y;
  // The item starts half a unit above `from` and rises two units, or 200 design pixels. With a
  // parent scale of 0.01 the unit is 1, so a `from.y` of 2 flies from 2.5 to 4.5.
  TMBattlePass::Model::PlayItemFlutter(obj, {from.x, from.y + 0.5f * unit}, {from.x, from.y + 2.5f * unit},
                                       std::move(done), scale);
}

// The pointer leads into the activity save, which keeps ownership. HasInstance is asked first, so
// Instance is not reached before the storage manager exists.
Model::Dictionary* Model::Data() const {
  if (!StorageManager::HasInstance() || !StorageManager::Instance()->Inited()) return nullptr;
  return &StorageManager::Instance()->GetStorage<QuenlowSDK::Storage::StorageActivity>()->ActivityHalvoryBattlePass();
}

void Model::InitTables(const std::string& configJson) { HVBattlePassConfigManager::Instance()->InitConfig(configJson); }

const std::vector<BattlePass::Base>& Model::BaseRows() const { return HVBattlePassConfigManager::Instance()->BaseList; }
const std::vector<BattlePass::Rewards>& Model::RewardRows() const {
  return HVBattlePassConfigManager::Instance()->RewardsList;
}
const std::vector<BattlePass::CyclicRewards>& Model::CyclicRows() const {
  return HVBattlePassConfigManager::Instance()->CyclicRewardsList;
}

// Uses the same lookup as GrantItems, which skips an unknown id silently, so a bad id has to be
// caught here.
std::optional<std::string> Model::RefuseReward(int32_t id) const {
  if (Quenlow::MainDataConfigManager::Instance()->GetBonus(id)) return std::nullopt;
  return "unknown bonus " + std::to_string(id);
}

void Model::SetExtraCap(const std::string& key, int32_t value) { UserData::Instance()->ChangeEnergyMax(key, value); }
int32_t Model::EnergyCap() const { return EnergyModel::Instance()->MaxEnergyNum(); }

// With energy 3 and a cap of 8 it adds 5. Energy at or above the cap is left alone, never cut
// down. The cap is read here, so a raise must be set before this call.
void Model::FillEnergyToCap() {
  auto* energy = EnergyModel::Instance();
  const int32_t add = energy->MaxEnergyNum() - energy->EnergyNumber();
  if (add > 0) energy->AddEnergy(add, ItemChangeReason::Energy);
}

void Model::GrantItems(const ClaimItems& items, const QLBI::ItemChangeReasonArgs& reason) {
  // The entries are bonus rows: each grants its own resource and count.
  for (const auto& [id, cnt] : items)
    if (const auto* bonus = Quenlow::MainDataConfigManager::Instance()->GetBonus(id))
      UserData::Instance()->AddRes(static_cast<ResourceId>(bonus->rewardid), bonus->num, static_cast<int32_t>(reason.reason),
                                   reason.data1, reason.data2, reason.data3, "");
}

ItemChangeReason Model::ClaimReasonOf(bool cyclic) const {
  return cyclic ? ItemChangeReason::HvBattlepassBpLoop : ItemChangeReason::HvBattlepassBp;
}

}  // namespace HVBattlePass
