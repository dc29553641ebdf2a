// One item shown in a piece of a window: its icon, its name and its amount, the amount red when the player
// lacks it.
#pragma once
#include <memory>
#include <string>

#include "economy/ItemData.h"
#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "framework/scene/GameObjectWrapper.h"
#include "framework/scene/ResObject.h"
#include "services/LocalizeTextMeshProUGUI.h"

class UIItemData : public Framework::Wrapper::UIGameObjectWrapper {
 public:
  enum class ValueTextFormat { OnlyNumber = 0, PlusNumber = 1, MultiNumber = 2 };

  // Looks up the icon, and the name and value texts where their paths are not empty.
  UIItemData(engine::GameObject* go, const std::string& iconPath, const std::string& namePath,
             const std::string& valuePath);
  void SetData(const ItemData& itemData, ValueTextFormat valueTextFormat, bool setPic, bool redIfLack);
  engine::GameObject* GetImage() const { return _imgIcon ? _imgIcon->gameObject() : nullptr; }
  LocalizeTextMeshProUGUI* GetValueText() const { return _txtValue.get(); }
  void Dispose();

  ItemData itemData;
  std::shared_ptr<Framework::ResObject> _resObject;

 private:
  engine::Ref<engine::Image> _imgIcon;
  engine::Ref<LocalizeTextMeshProUGUI> _txtName;
  engine::Ref<LocalizeTextMeshProUGUI> _txtValue;
  engine::Color _defaultTextColor{1, 1, 1, 1};
};
