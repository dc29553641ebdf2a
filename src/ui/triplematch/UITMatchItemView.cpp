// The item cell of the mode's reward and challenge windows.
#include "ui/triplematch/UITMatchItemView.h"

#include "config/CommonUtilsReward.h"
#include "economy/ItemFlyModel.h"
#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "framework/utils/CommonUtilsTime.h"

namespace {
// Draws one item cell from an item id and count. Refresh is the entry: it binds the nodes if
// needed, stores the data and a copy of the config row, then lets SetVisible choose the tags and
// RefreshData write the texts. Both read ItemData, ItemCfg and hasCfg, so these must be set first.
constexpr int32_t kDuration = static_cast<int32_t>(ItemType::AddDuration);

engine::GameObject* Child(engine::GameObject* go, const char* path) {
  auto* t = go->transform()->Find(path);
  return t ? t->gameObject() : nullptr;
}
// A missing child gives an empty reference, which is why the users below test each part before
// touching it.
template <typename T>
engine::Ref<T> ComponentAt(engine::GameObject* go, const char* path) {
  auto* child = Child(go, path);
  return child ? child->GetComponent<T>() : engine::Ref<T>();
}
void Show(const engine::Ref<engine::GameObject>& go, bool show) {
  if (go) go->SetActive(show);
}
}  // namespace

void UITMatchItemView::BindParts() {
  icon = ComponentAt<engine::Image>(gameObject(), "Icon");
  text = ComponentAt<engine::Text>(gameObject(), "NumberText");
  infiniteTag = Child(gameObject(), "InfiniteTag");
  infiniteText = ComponentAt<engine::Text>(gameObject(), "TagImage/NumberText");
  tagImage = Child(gameObject(), "TagImage");
  countLess = Child(gameObject(), "Countless");
  numBg = Child(gameObject(), "NumBg");
}

void UITMatchItemView::Refresh(const TMatchItemViewParam& param) {
  // Refresh may come before Awake has bound the parts, so it binds them itself.
  if (!icon) BindParts();
  ItemData = param.data;
  const auto* row = ItemModel::Instance()->GetConfigById(ItemData.id);
  hasCfg = row != nullptr;
  // An unknown id resets the copy to defaults, so the row of the item shown before does not
  // linger.
  ItemCfg = row ? *row : Quenlow::Config::Game::ItemConfig{};
  if (icon) icon->SetSprite(CommonUtils::GetItemSprite(ItemData.id));
  SetVisible();
  RefreshData();
}

void UITMatchItemView::SetVisible() {
  // Tags are cleared first because a cell can be refreshed with another item; without a config row
  // they stay hidden.
  Show(infiniteTag, false);
  Show(tagImage, false);
  Show(countLess, false);
  if (!hasCfg) return;
  if (ItemCfg.Type == kDuration && ItemModel::Instance()->IsItemType(ItemCfg.Id, ItemType::TMTicket))
    Show(infiniteTag, true);
  // 0 and 1 show the plain number with its background; 2 shows the time tag and the countless mark
  // instead.
  if (ItemCfg.InfinityIcon == 0 || ItemCfg.InfinityIcon == 1) {
    if (text) text->gameObject()->SetActive(true);
    Show(numBg, true);
  } else if (ItemCfg.InfinityIcon == 2) {
    Show(tagImage, true);
    Show(countLess, true);
  }
}

void UITMatchItemView::RefreshData() {
  if (!hasCfg) return;
  if (ItemCfg.Type == kDuration) {
    // A duration row without its seconds reads as none rather than past its list.
    int64_t seconds = ItemCfg.Param.size() > 1 ? ItemCfg.Param[1] : 0;
    // Seconds become milliseconds in 64 bits: 1800 gives 1800000, and 30 days, 2592000000, would
    // not fit in 32.
    std::string t = CommonUtils::FormatPropItemTime(seconds * 1000, false);
    // "x1" only beside a tag that shows the time; a cell without one shows the time itself.
    const bool tagged = ItemCfg.InfinityIcon == 2 && tagImage && infiniteText;
    if (text) text->SetText(tagged ? std::string("x1") : t);
    if (infiniteText) infiniteText->SetText(t);
    return;
  }
  std::string count = std::to_string(ItemData.cnt);
  if (text) text->SetText(count);
  if (infiniteText) infiniteText->SetText(count);
}

void UITMatchItemView::Fly() {
  // Negative counts are stopped as well as 0.
  if (ItemData.cnt <= 0) return;
  ItemFlyModel::Instance()->PlayItemAdd(ItemData.id, ItemData.cnt, transform());
}

ENGINE_REGISTER_COMPONENT(UITMatchItemView);
