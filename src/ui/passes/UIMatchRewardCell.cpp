// The home-mode pass's reward cell: bonus rows drawn as coins, chests or resources, and granted as resources.
#include "ui/passes/UIMatchRewardCell.h"

#include "config/tables/MainDataConfigManager.h"
#include "economy/UserData.h"
#include "engine/core/ComponentRegistry.h"
#include "ui/passes/UIHVGetRewardView.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Draws one row of the reward track from bonus ids and passes claimed items to the box window. It
// works through overrides of the base cell: the drawing methods fill the two slots and the bubble,
// Reward turns an index into an id and a count, and OpenBox packs the items with their close
// action. Counts come from the bonus rows, not from the counts the base cell hands over.
const Quenlow::MainBonusDataJson* Bonus(int32_t id) { return Quenlow::MainDataConfigManager::Instance()->GetBonus(id); }
}  // namespace

void UIMatchRewardCell::Awake() {
  UIPassRewardCell::Awake();
  // FlyFrom answers one of these two images: the free one for claimed type 0, the golden one
  // otherwise.
  freeIcon = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "Root/Free/RewardGroup/RewardCoin/Image"));
  payIcon = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "Root/Gold/RewardGroup/RewardCoin/Image"));
}

void UIMatchRewardCell::DrawRewards(const Rewards& row) {
  RefreshItem(row.FreeRewardID, NodeViews::Node(gameObject(), "Root/Free/RewardGroup"), true);
  RefreshItem(row.PayRewardID, NodeViews::Node(gameObject(), "Root/Gold/RewardGroup"), false);
}

void UIMatchRewardCell::RefreshItem(const std::vector<int32_t>& rewards, engine::GameObject* itemView, bool isFree) {
  // A golden slot without rewards keeps its laid-out look.
  if (!itemView || rewards.empty()) return;
  // More than one id makes a chest: {5} is drawn as a single reward, {5, 8} as a chest.
  const bool chest = rewards.size() > 1;
  HVBattlePassItemConfig record;
  record.reward = rewards;
  record.isBox = chest;
  const auto* bonus = Bonus(rewards[0]);
  if (chest) {
    // The picture number is the slot's box value from the row's config: 2 gives
    // "ui_home_icon_chest_02". Without a config it falls back to 0.
    record.resImage = "UIDecorationMainAtlas#ui_home_icon_chest_0" + std::to_string(config ? (isFree ? config->FreeIsBox : config->PayIsBox) : 0);
  } else {
    record.resImage = HVBattlePass::Model::ShowOfBonus(rewards[0]).config.resImage;
  }
  // Both slots write this field. The golden slot is drawn second, so its record remains unless it
  // has no rewards or no node.
  hvItemData = record;
  const bool coin = record.IsCoinReward();
  // At most one of the three nodes is shown. Coin is tested first, so a record that counts as a
  // coin reward hides the chest even with several ids.
  NodeViews::Show(itemView, "RewardCoin", coin);
  NodeViews::Show(itemView, "RewardChest", chest && !coin);
  NodeViews::Show(itemView, "RewardIcon", !chest && !coin);
  if (coin) {
    NodeViews::SetSprite(itemView, "RewardCoin/Image", record.GetRewardSprite());
    // Only the first row's number is shown; a missing row gives "x0".
    NodeViews::SetText(itemView, "RewardCoin/Text", "x" + std::to_string(bonus ? bonus->num : 0));
    return;
  }
  if (chest) {
    NodeViews::SetSprite(itemView, "RewardChest/Chest", record.GetRewardSprite());
    return;
  }
  // Without a table row the icon node is shown with whatever picture and text it already had.
  if (!bonus) return;
  const auto rid = static_cast<ResourceId>(bonus->rewardid);
  NodeViews::SetSprite(itemView, "RewardIcon/Image",
                       UserData::GetResourceIcon(rid, UserData::ResourceSubType::ForRibbon));
  // The two labels exclude each other: an unlimited item uses the infinite group and no prefix,
  // another resource the plain text with "x".
  const bool infinite = UserData::IsUnlimitPreItem(rid);
  NodeViews::Show(itemView, "RewardIcon/Text", !infinite);
  NodeViews::Show(itemView, "RewardIcon/InfiniteGroup", infinite);
  if (infinite)
    NodeViews::SetText(itemView, "RewardIcon/InfiniteGroup/Text", bonus->ToResData().NumString(""));
  else
    NodeViews::SetText(itemView, "RewardIcon/Text", bonus->ToResData().NumString("x"));
}

void UIMatchRewardCell::DrawBubbleItem(engine::GameObject* item, int32_t id, int32_t) {
  const auto show = HVBattlePass::Model::ShowOfBonus(id);
  NodeViews::SetSprite(item, "Icon", show.config.GetRewardSprite());
  NodeViews::SetText(item, "NumberText", show.text);
  NodeViews::Show(item, "InfiniteTag", false);
}

std::pair<int32_t, int32_t> UIMatchRewardCell::Reward(const std::vector<int32_t>& ids, const std::vector<int32_t>&,
                                                      size_t i) const {
  // An index past the end gives id 0, and an id without a row gives count 0, so the caller gets a
  // pair in either case.
  const int32_t id = i < ids.size() ? ids[i] : 0;
  const auto* bonus = Bonus(id);
  return {id, bonus ? bonus->num : 0};
}

void UIMatchRewardCell::OpenBox(const std::vector<std::pair<int32_t, int32_t>>& items, int32_t boxType, bool loop,
                                const std::string& data1, const std::string& data2, const std::string& data3,
                                std::function<void()> close) {
  auto param = std::make_shared<HVBattlePass::HVBattlePassRewardViewParam>();
  for (const auto& [id, cnt] : items) param->itemDatas.push_back({id, cnt});
  param->boxType = boxType;
  // With fly off, the reward window raises GAME_ITEM_CHANGE for each item when it closes.
  param->fly = false;
  param->itemChangeReasonArgs =
      QLBI::ItemChangeReasonArgs(loop ? ItemChangeReason::HvBattlepassBpLoop : ItemChangeReason::HvBattlepassBp);
  param->itemChangeReasonArgs.data1 = data1;
  param->itemChangeReasonArgs.data2 = data2;
  // An empty data3 is not copied, so the value the arguments were built with stays.
  if (!data3.empty()) param->itemChangeReasonArgs.data3 = data3;
  // The window runs this once, from its Settle, and not when the box opens.
  param->closeAction = std::move(close);
  UIHVBattlePassRewardController::Open(param);
}

// Picks the side by the same rule as FlyFrom, so start and parent match; null when that side has
// no claim button.
engine::Transform* UIMatchRewardCell::FlyParent(int32_t claimedType) const {
  const auto& button = claimedType == 0 ? freeClaimButton : payClaimButton;
  return button ? button->transform() : nullptr;
}

ENGINE_REGISTER_COMPONENT(UIMatchRewardCell, TableViewCell);
