// The choice row of a node in hand: up to three item slots previewed on the room at a tap, the OK button that
// fixes the choice, and for a node sold by videos or diamonds the watch and diamond buttons instead.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/media/Animator.h"
#include "engine/routines/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/scene/GameObjectWrapper.h"
#include "home/model/HomeDataRows.h"

// Declares the slots and the group that owns them. The group builds its row from a node's config
// through SetData and keeps the chosen item as a bare pointer beside that config. One callback
// carries its result out, with an Event value that tells a confirm from a cancel. Selection state
// is not held twice: a slot reads it back from its scene object.
class RoomItem;
class RoomNode;

// One slot of the row.
class UISelectableItem : public Framework::Wrapper::UIGameObjectWrapper {
 public:
  UISelectableItem(engine::GameObject* go, const std::string& iconPath, const std::string& selectPath,
                   const std::string& buttonPath, const std::string& guidePath, int32_t status, bool newTag,
                   std::function<void()> onClick);
  void SetSelected(bool selected, bool showRVPrice);
  void ShowBadge(bool showNoBadge, bool showPremiumBadge, bool showPriceBadge);
  void SetIcon(std::shared_ptr<engine::Sprite> sprite);
  void SetNew(bool isNew);
  void ShowGuide(bool show);
  // The scene object is the only record of the selection, so hiding _goSelectedBase by other means
  // also deselects the slot. A slot without that object reports false.
  bool IsSelected() const { return _goSelectedBase && _goSelectedBase->activeSelf(); }
  int32_t Status() const { return _status; }

 private:
  void updateStatus(bool newTag);
  void onLockClick();

  engine::Ref<engine::Image> _icon;
  engine::Ref<engine::GameObject> _goSelect, _goGuide, _goNoBadge, _goPremiumBadge, _goSelectedBase, _goNormalBase,
      _goNewTag;
  engine::Ref<engine::Animator> _animator;
  int32_t _status = 0;
  // ShowBadge has a parameter of the same name, which hides this field inside that method; reach
  // the field there through this->.
  bool showPriceBadge = false;
};

class UIItemGroup : public Framework::Wrapper::UIGameObjectWrapper {
 public:
  enum class Event : int32_t { SelectionConfirm = 0, SelectionCancel = 1 };
  static constexpr int32_t GreenIcon = 22;
  static constexpr int32_t GrayIcon = 23;
  // The {0} is a placeholder, so the path must be formatted with a slot number before it can be
  // looked up.
  static constexpr const char* kSlotPath = "SelectFurnituresGroup/FurnituresLayout/FurnitureItem{0}";

  UIItemGroup(engine::GameObject* go, std::function<void(Event)> onEvent);
  ~UIItemGroup() override;

  void SetData(std::shared_ptr<TableRoom_Node> nodeCfg, bool is_node_buy);
  void SelectItem(const std::string& itemId);
  void SetUISelect(const std::string& itemId);
  void SetAlwaysFirst(bool v) { m_AlwaysFirst = v; }
  bool AlwaysFirst() const { return m_AlwaysFirst; }
  bool IsNodeBuy() const { return m_IsNodeBuy; }
  void ShowCloseBtn(bool show);
  bool IsCloseShown() const;
  // Afterwards CurrentNodeId returns -1, while _selectItem and the slots stay as they are.
  void ClearNodeCfg() { _nodeCfg.reset(); }
  void OnSelectionCancelClick();
  void onSelectionConfirmClick();
  void OnWatchAdClicked();
  void OnDiamondBuyClicked();
  void UpdateNewState();
  void RevertHideNodes();
  void SetOKBtnEnable(bool enable);
  void UpdateAdButton();
  bool tryNodeStoryTrigger();
  void checkGuide() {}
  int64_t CurrentNodeId() const { return _nodeCfg ? _nodeCfg->id : -1; }
  RoomItem* SelectedItem() const { return _selectItem; }
  // A reference to the group's own vector: the group keeps ownership, and pointers taken from it
  // die with their slots.
  const std::vector<std::unique_ptr<UISelectableItem>>& Slots() const { return _uiItems; }

 private:
  void updateConfirmButton();
  RoomNode* Node() const;
  void ScheduleAdCheck();

  std::vector<std::unique_ptr<UISelectableItem>> _uiItems;
  // Not owned, like the entries of _itemList: this class must not delete them, and they are valid
  // only while their owner keeps them.
  RoomItem* _selectItem = nullptr;
  std::shared_ptr<TableRoom_Node> _nodeCfg;
  std::function<void(Event)> _onEvent;
  int32_t _itemChangeTime = 0;
  std::vector<RoomItem*> _itemList;
  engine::Ref<engine::Transform> _normalTransform;
  engine::Ref<engine::Text> _txtDebug;
  engine::Ref<engine::Button> _btnCancel, _btnOK, _btnWatchAd, _btnDiamondBuy;
  engine::Ref<engine::GameObject> _goLoadingAds;
  engine::Ref<engine::Text> _nameText;
  bool _hasPendingItem = false;
  bool m_AlwaysFirst = false;
  bool m_IsNodeBuy = false;
  engine::Coroutine _adCheck;
};
