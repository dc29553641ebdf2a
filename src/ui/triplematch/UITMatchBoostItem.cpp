// The level-start boost button.
#include "ui/triplematch/UITMatchBoostItem.h"

#include "economy/ItemModel.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "framework/utils/CommonUtilsTime.h"
#include "framework/utils/TextFormat.h"
#include "storage/StorageManager.h"
#include "storage/records/StorageTMatch.h"
#include "triplematch/TMatchModel.h"
#include "triplematch/TMatchGuideSubSystem.h"
#include "ui/triplematch/UIBuyPropsController.h"

namespace {
// Keeps one boost button in step with the item's count, its unlimited time and a switch held in
// the TMatch storage. Init settles the item's kind, then either stops at the lock look or wires
// the tap and draws the button. A tap flips the stored switch or opens the buy window, and both
// paths end in RefreshBoostItem, which redraws the tags from the current data. Update works only
// while the item is unlimited and redraws when that time ends.
QuenlowSDK::Storage::StorageLevelBoost& Switches() {
  return QuenlowSDK::Storage::StorageManager::Instance()
      ->GetStorage<QuenlowSDK::Storage::StorageTMatch>()
      ->LevelBoost();
}
constexpr auto kLevelPrepareBoost = static_cast<GuideTargetType>(11);
}  // namespace

void UITMatchBoostItem::Awake() {
  auto* text = TextAt("TagImage/Text");
  m_infiniteTimeText = text ? engine::Ref<engine::Text>(text) : engine::Ref<engine::Text>();
}

engine::Text* UITMatchBoostItem::TextAt(const char* path) const {
  auto* t = gameObject()->transform()->Find(path);
  return t ? t->gameObject()->GetComponent<engine::Text>().get() : nullptr;
}

void UITMatchBoostItem::Show(const char* child, bool show) {
  if (auto* t = gameObject()->transform()->Find(child)) t->gameObject()->SetActive(show);
}

void UITMatchBoostItem::Init(int32_t itemId) {
  auto* items = ItemModel::Instance();
  if (const auto* row = items->GetConfigById(itemId)) m_itemCfg = *row;
  // Set apart from the row copy, so an item without a config row still has the right id for count
  // and countdown lookups.
  m_itemCfg.Id = itemId;
  m_IsLighting = items->IsItemType(itemId, ItemType::Lighting);
  m_IsClock = items->IsItemType(itemId, ItemType::Clock);
  // The kind flags must be set before this test, since GetUnlockLevel reads them. With an unlock
  // level of 12, main level 11 is locked and 12 is not. A locked button returns before any tap or
  // guide target is set up.
  if (TMatchModel::Instance()->GetMainLevel() < GetUnlockLevel()) {
    LockBoostItem();
    return;
  }
  if (auto button = gameObject()->GetComponent<engine::Button>()) {
    // Clearing first keeps a repeated Init from stacking handlers; two of them would flip the
    // switch on and straight back off.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] {
      TMatchModel::Instance()->PlaySound("Yx_Botton_tip", false);
      BoosetItemOnClick();
      if (TMatchGuideSubSystem::HasInstance()) TMatchGuideSubSystem::Instance()->FinishCurrent(kLevelPrepareBoost);
    });
  }
  RefreshBoostItem();
  if (TMatchGuideSubSystem::HasInstance())
    TMatchGuideSubSystem::Instance()->RegisterTarget(kLevelPrepareBoost, gameObject()->transform(), GetItemId());
}

int32_t UITMatchBoostItem::GetUnlockLevel() const {
  const auto& globals =
      Quenlow::Config::TMatch::TMatchConfigManager::Instance()->getConfig<Quenlow::Config::TMatch::Global>();
  // An empty config, like an item of neither kind, gives level 1.
  if (globals.empty()) return 1;
  if (m_IsLighting) return globals.front().MatchLevelBoosterLightningUnlock;
  if (m_IsClock) return globals.front().MatchLevelBoosterClockUnlock;
  return 1;
}

// The id comes from the match model by kind, not from m_itemCfg, and is the key under which the
// guide target is registered. Other kinds give an empty string.
std::string UITMatchBoostItem::GetItemId() const {
  auto* model = TMatchModel::Instance();
  if (m_IsLighting) return std::to_string(model->OuterBoostLightingItemId);
  if (m_IsClock) return std::to_string(model->OuterBoostClockItemId);
  return {};
}

bool UITMatchBoostItem::GetUseItemStorage() const {
  if (m_IsLighting) return Switches().UseLighting();
  if (m_IsClock) return Switches().UseClock();
  return false;
}

void UITMatchBoostItem::RefreshBoostItem() {
  auto* items = ItemModel::Instance();
  bool on = GetUseItemStorage();
  m_itemIsInfinite = items->IsUnlimitedItem(m_itemCfg.Id);
  // No countdown gives -1 seconds, so the next Update writes the time text even if the second is
  // unchanged.
  lastShownSeconds_ = -1;
  int32_t count = items->GetNum(m_itemCfg.Id);
  if (auto* text = TextAt("NumberTag/NbText")) text->SetText(std::to_string(count));
  Show("Icon", true);
  Show("Lock", false);
  Show("InfiniteTag", false);
  // With 3 held, the number shows while the boost is off and the tick while it is on. With 0 held
  // the buy tag shows whatever the switch says. Unlimited time hides all three in favour of the
  // timer.
  Show("NumberTag", !m_itemIsInfinite && !on);
  Show("CheckTag", !m_itemIsInfinite && on && count > 0);
  Show("BuyTag", !m_itemIsInfinite && count == 0);
  Show("TagImage", m_itemIsInfinite);
  Show("Countless", m_itemIsInfinite);
}

void UITMatchBoostItem::LockBoostItem() {
  for (const char* child : {"CheckTag", "NumberTag", "Icon", "BuyTag"}) Show(child, false);
  Show("Lock", true);
  if (auto* text = TextAt("Lock/LockText")) text->SetText(TextFormat::Format("Lv.{0}", GetUnlockLevel()));
}

void UITMatchBoostItem::BoosetItemOnClick() {
  // An unlimited boost has nothing to switch or buy, so the tap ends here.
  if (m_itemIsInfinite) return;
  if (ItemModel::Instance()->GetNum(m_itemCfg.Id) >= 1) {
    if (m_IsLighting) Switches().SetUseLighting(!Switches().UseLighting());
    if (m_IsClock) Switches().SetUseClock(!Switches().UseClock());
    RefreshBoostItem();
    return;
  }
  // The buy window can outlast this button, so its callback goes through a reference that it
  // checks before redrawing.
  engine::Ref<UITMatchBoostItem> self(this);
  UITMatchBuyPropsData data;
  data.inItem = m_itemCfg;
  UIBuyPropsController::Open(data, [self] {
    if (auto* item = self.get()) item->RefreshBoostItem();
  });
}

void UITMatchBoostItem::Update() {
  if (!m_itemIsInfinite) return;
  uint64_t left = ItemModel::Instance()->GetCountdown(m_itemCfg.Id);
  // The redraw reads the unlimited flag again; once that is false, Update returns at its first
  // line.
  if (left == 0) {
    RefreshBoostItem();
    return;
  }
  // The text changes once a second; the frames between leave it alone.
  int64_t seconds = static_cast<int64_t>(left / 1000);
  if (seconds == lastShownSeconds_) return;
  lastShownSeconds_ = seconds;
  if (m_infiniteTimeText) m_infiniteTimeText->SetText(CommonUtils::FormatPropItemTime(static_cast<int64_t>(left), false));
}

ENGINE_REGISTER_COMPONENT(UITMatchBoostItem);
