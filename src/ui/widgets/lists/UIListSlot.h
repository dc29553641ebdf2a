// The empty placeholder of one list entry, laid out by the content's layout group; holds at most one item.
#pragma once
#include <memory>

#include "engine/core/GameObject.h"
#include "framework/scene/GameObjectWrapper.h"
#include "framework/utils/CommonUtilsLog.h"
#include "ui/widgets/lists/UIListItem.h"

// Ties an item to a placeholder object and holds a share in its ownership. AddItem puts the item's
// object under the slot and switches it on; RemoveItem undoes that and hands the item back to the
// caller, which decides what becomes of it.
template <typename D>
class UIListSlot : public Framework::Wrapper::UIGameObjectWrapper {
 public:
  explicit UIListSlot(engine::GameObject* slot) : UIGameObjectWrapper(slot), _slot(slot) {}

  void AddItem(std::shared_ptr<UIListItem<D>> item) {
    // A refused item is not kept: it stays alive only if the caller holds another pointer to it.
    if (_item) {
      CommonUtils::LogError("UIListSlot.AddContent, already has a content");
      return;
    }
    if (!item) return;
    if (engine::GameObject* go = item->GetGameObject()) {
      go->transform()->SetParent(_slot->transform(), false);
      go->transform()->SetLocalPosition(engine::Vector3::zero());
    }
    item->SetActive(true);
    _item = std::move(item);
  }
  std::shared_ptr<UIListItem<D>> RemoveItem() {
    auto item = std::move(_item);
    _item.reset();
    if (item) {
      // The object is left without a parent here, so the caller has to give it a new one if it
      // needs one.
      if (engine::GameObject* go = item->GetGameObject()) go->transform()->SetParent(nullptr, false);
      item->SetActive(false);
    }
    return item;
  }
  bool HasItem() const { return static_cast<bool>(_item); }
  UIListItem<D>* GetItem() const { return _item.get(); }
  engine::Vector3 LocalPosition() const { return _slot ? _slot->transform()->localPosition() : engine::Vector3(); }
  engine::GameObject* Slot() const { return _slot.get(); }

 private:
  engine::Ref<engine::GameObject> _slot;
  std::shared_ptr<UIListItem<D>> _item;
};
