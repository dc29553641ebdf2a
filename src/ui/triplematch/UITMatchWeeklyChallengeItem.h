// The weekly challenge's reward cell: the mode's item cell with a coin-style amount, the "Double" badge of
// buff rewards and a grey state; and the cell data of a reward row, built the same way everywhere.
#pragma once
#include <optional>

#include "engine/math/Color.h"
#include "triplematch/TMatchWeeklyChallengeModel.h"
#include "ui/triplematch/UITMatchItemView.h"

struct UITMatchWeeklyChallengeItemData : TMatchItemViewParam {
  std::optional<TMatchItemData> buffData;  // the buff reward item, for buff rewards only

  // A buff reward shows the week's collect item and carries the buff; any other shows its own item.
  static UITMatchWeeklyChallengeItemData Of(const TMatchWeeklyChallengeModel::WeeklyChallengeReward& row,
                                            int32_t collectItemId);
};

namespace WeeklyChallengeViews {
// The duration of a timed item (its second parameter, seconds) in the item-duration format.
std::string DurationText(int32_t itemId);
// Writes "x{0}" into the cell's amount for an item shown with a plain count (not unlimited, not timed).
void WriteCount(const engine::Ref<engine::Text>& amount, int32_t itemId, int32_t cnt);
// The buff look on a cell: no coin, the "Double" badge, the buff's duration in the tag, the countless mark.
void ShowItemBuffStyle(UITMatchItemView& view, int32_t buffItemId);
// A destroyed popup's item-bar layout taken away.
void RestoreItemBar(engine::Component* window);
}  // namespace WeeklyChallengeViews

class UITMatchWeeklyChallengeItem : public UITMatchItemView {
 public:
  void BindParts() override;
  void InitView();
  void Refresh(const TMatchItemViewParam& param) override;
  void RefreshTextColor();
  void CloseItemInfo();
  void SetCoinText();
  void ShowBuff(const TMatchItemData& buff);
  void SetColor(bool gray);
  engine::Color GetColor(bool gray) const { return gray ? grayColor : engine::Color::white(); }

  engine::Ref<engine::Text> doubleNumberText, coinNumberText;
  engine::Ref<engine::Image> countlessImage;
  engine::Ref<engine::GameObject> doubleGroup, coin;
  engine::Color grayColor{0.5f, 0.5f, 0.5f, 1.0f};
  engine::Color infiniteTextColor = engine::Color::white(), doubleNumberTextColor = engine::Color::white(),
                coinNumberTextColor = engine::Color::white();
};
