// The item display widget.
#include "ui/widgets/UIItemData.h"

#include "economy/UserData.h"
#include "framework/utils/EColor.h"
#include "framework/utils/TextFormat.h"

namespace {
// A label's localised text part, added when a plain text element has none.
engine::Ref<LocalizeTextMeshProUGUI> LabelAt(engine::GameObject* go) {
  if (!go) return {};
  if (auto found = go->GetComponent<LocalizeTextMeshProUGUI>()) return found;
  // A node without any text yields an empty reference, which callers test before use.
  if (!go->GetComponent<engine::Text>()) return {};
  return go->AddComponent<LocalizeTextMeshProUGUI>();
}
}  // namespace

UIItemData::UIItemData(engine::GameObject* go, const std::string& iconPath, const std::string& namePath,
                       const std::string& valuePath)
    : UIGameObjectWrapper(go) {
  if (auto* icon = TryGetItem(iconPath)) _imgIcon = icon->GetComponent<engine::Image>();
  if (!namePath.empty()) _txtName = LabelAt(TryGetItem(namePath));
  if (!valuePath.empty()) {
    _txtValue = LabelAt(TryGetItem(valuePath));
    // Remembered before SetData can turn the text red, so that the normal colour can be restored.
    if (_txtValue) _defaultTextColor = _txtValue->GetColor();
  }
}

void UIItemData::SetData(const ItemData& data, ValueTextFormat valueTextFormat, bool setPic, bool redIfLack) {
  itemData = data;
  const auto id = static_cast<ResourceId>(data.id);
  // With setPic false the sprite already on the icon stays.
  if (_imgIcon && setPic) _imgIcon->SetSprite(UserData::GetResourceIcon(id));
  if (_txtValue) {
    const std::string amount = ItemData::GetValueTextFormat(data);
    switch (valueTextFormat) {
      case ValueTextFormat::OnlyNumber: _txtValue->SetText(amount); break;
      case ValueTextFormat::PlusNumber: _txtValue->SetText("+ " + amount); break;
      default: _txtValue->SetText("x " + amount); break;
    }
    // Holding 3 of a required 5 counts as lacking; holding exactly 5 does not.
    const bool lacking = redIfLack && UserData::Instance()->GetRes(id) < data.count;
    // Set on each call, because a reused widget may still be red from its previous item.
    _txtValue->SetColor(lacking ? EColor::NOT_HAS_COINS : _defaultTextColor);
  }
  if (_txtName) _txtName->SetText(UserData::GetResourceName(id));
}

// Drops the element references, so a later SetData would store the item but draw nothing. The
// resource object is disposed before its pointer is released.
void UIItemData::Dispose() {
  itemData = ItemData();
  _imgIcon = {};
  _txtName = {};
  _txtValue = {};
  if (_resObject) {
    _resObject->Dispose();
    _resObject.reset();
  }
}
