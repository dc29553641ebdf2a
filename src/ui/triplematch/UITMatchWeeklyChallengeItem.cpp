// The weekly challenge's reward cell.
#include "ui/triplematch/UITMatchWeeklyChallengeItem.h"

#include "economy/ItemBarModel.h"
#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "ui/widgets/helpers/NodeViews.h"

namespace {
// Turns a reward row into cell data and draws it either as a plain amount or as a timed buff. Of
// decides which: a buff row fills buffData, and Refresh reads that to choose between the Coin and
// Double groups. Refresh first lets the base view draw, then hides the optional parts and turns on
// those that apply. SetColor later dims the cell, using the text colours Refresh stored. The
// WeeklyChallengeViews helpers offer the same texts and buff look to other views.
constexpr int32_t kTimed = static_cast<int32_t>(ItemType::AddDuration);

// Halves red, green and blue but keeps alpha, so a gray cell gets darker, not more transparent:
// 0.8 becomes 0.4.
engine::Color Times(engine::Color c, bool gray) { return gray ? engine::Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, c.a) : c; }
template <typename G>
void Tint(const engine::Ref<G>& g, engine::Color c) {
  if (g) g->SetColor(c);
}
void TintImageOf(const engine::Ref<engine::GameObject>& go, engine::Color c) {
  if (!go) return;
  if (auto img = go->GetComponent<engine::Image>()) img->SetColor(c);
}
}  // namespace

UITMatchWeeklyChallengeItemData UITMatchWeeklyChallengeItemData::Of(
    const TMatchWeeklyChallengeModel::WeeklyChallengeReward& row, int32_t collectItemId) {
  UITMatchWeeklyChallengeItemData d;
  bool buff = TMatchWeeklyChallengeModel::IsBuffReward(row);
  // For a buff the cell is drawn as the collect item, and the buff's own id and count go into
  // buffData. Any other reward is drawn as itself and leaves buffData empty.
  d.data.id = buff ? collectItemId : row.RewardId;
  d.data.cnt = row.RewardCnt;
  if (buff) d.buffData = TMatchItemData{row.RewardId, row.RewardCnt};
  return d;
}

namespace WeeklyChallengeViews {

std::string DurationText(int32_t itemId) {
  const auto* row = ItemModel::Instance()->GetConfigById(itemId);
  // The length is the second entry of Param, in seconds; an unknown item or a shorter list gives
  // 0. It is passed on in milliseconds, so 1800 becomes 1,800,000.
  int64_t seconds = row && row->Param.size() > 1 ? row->Param[1] : 0;
  return CommonUtils::FormatPropItemTime(seconds * 1000, false);
}

void WriteCount(const engine::Ref<engine::Text>& amount, int32_t itemId, int32_t cnt) {
  const auto* row = ItemModel::Instance()->GetConfigById(itemId);
  // Leaves the text untouched for unknown items, timed items and those with InfinityIcon of 2 or
  // more, so a count such as x3 never replaces what they show.
  if (!row || row->InfinityIcon >= 2 || row->Type == kTimed || !amount) return;
  amount->SetText(TextFormat::Format("x{0}", cnt));
}

void ShowItemBuffStyle(UITMatchItemView& view, int32_t buffItemId) {
  auto* go = view.gameObject();
  NodeViews::Show(go, "Coin", false);
  NodeViews::Show(go, "Double", true);
  if (view.tagImage) view.tagImage->SetActive(true);
  if (view.text) view.text->gameObject()->SetActive(false);
  if (view.infiniteText) view.infiniteText->SetText(DurationText(buffItemId));
  if (view.countLess) view.countLess->SetActive(true);
}

void RestoreItemBar(engine::Component* window) {
  if (ItemBarModel::HasInstance()) ItemBarModel::Instance()->Hide(window);
}

}  // namespace WeeklyChallengeViews

void UITMatchWeeklyChallengeItem::BindParts() {
  // The base view binds its parts first; InitView adds the ones this cell has on top.
  UITMatchItemView::BindParts();
  InitView();
}

void UITMatchWeeklyChallengeItem::InitView() {
  doubleNumberText = NodeViews::ComponentAt<engine::Text>(gameObject(), "Double/NumberText");
  countlessImage = NodeViews::ComponentAt<engine::Image>(gameObject(), "Countless/Image");
  doubleGroup = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "Double"));
  coin = engine::Ref<engine::GameObject>(NodeViews::Node(gameObject(), "Coin"));
  coinNumberText = NodeViews::ComponentAt<engine::Text>(gameObject(), "Coin/NumberText");
}

void UITMatchWeeklyChallengeItem::Refresh(const TMatchItemViewParam& param) {
  UITMatchItemView::Refresh(param);
  // Looks the parts up again if neither group has been found so far, as the steps below work on
  // them.
  if (!doubleGroup && !coin) InitView();
  RefreshTextColor();
  // Hides the optional parts before choosing, so a reused cell shows nothing of its previous
  // reward.
  CloseItemInfo();
  if (hasCfg && ItemCfg.InfinityIcon < 2 && coin) coin->SetActive(true);
  SetCoinText();
  // A plain parameter without weekly data skips the buff step. The step comes last because
  // ShowBuff has to switch off the coin that may just have been turned on.
  const auto* weekly = dynamic_cast<const UITMatchWeeklyChallengeItemData*>(&param);
  if (weekly && weekly->buffData) ShowBuff(*weekly->buffData);
}

void UITMatchWeeklyChallengeItem::RefreshTextColor() {
  if (infiniteText) infiniteTextColor = infiniteText->color();
  if (doubleNumberText) doubleNumberTextColor = doubleNumberText->color();
  if (coinNumberText) coinNumberTextColor = coinNumberText->color();
}

void UITMatchWeeklyChallengeItem::CloseItemInfo() {
  if (text) text->gameObject()->SetActive(false);
  if (numBg) numBg->SetActive(false);
  if (coin) coin->SetActive(false);
  if (doubleGroup) doubleGroup->SetActive(false);
}

void UITMatchWeeklyChallengeItem::SetCoinText() {
  if (!coinNumberText) return;
  // A timed item shows its duration here; everything else shows the bare count, without the x that
  // WriteCount adds.
  coinNumberText->SetText(hasCfg && ItemCfg.Type == kTimed ? WeeklyChallengeViews::DurationText(ItemData.id)
                                                           : std::to_string(ItemData.cnt));
}

void UITMatchWeeklyChallengeItem::ShowBuff(const TMatchItemData& buff) {
  if (coin) coin->SetActive(false);
  if (doubleGroup) doubleGroup->SetActive(true);
  if (tagImage) tagImage->SetActive(true);
  if (infiniteText) infiniteText->SetText(WeeklyChallengeViews::DurationText(buff.id));
}

void UITMatchWeeklyChallengeItem::SetColor(bool gray) {
  auto c = GetColor(gray);
  Tint(icon, c);
  TintImageOf(infiniteTag, c);
  Tint(text, c);
  TintImageOf(doubleGroup, c);
  Tint(countlessImage, c);
  TintImageOf(coin, c);
  // Texts are tinted from their stored colour, not from the one on screen, so two gray calls in a
  // row give the same result and a call with false brings the stored colour back.
  Tint(infiniteText, Times(infiniteTextColor, gray));
  Tint(doubleNumberText, Times(doubleNumberTextColor, gray));
  Tint(coinNumberText, Times(coinNumberTextColor, gray));
}

ENGINE_REGISTER_COMPONENT(UITMatchWeeklyChallengeItem, UITMatchItemView);
