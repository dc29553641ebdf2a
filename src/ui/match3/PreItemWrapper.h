// One pre-level item button (rocket, bomb, light ball): lock, count or buy mark, selection and infinite-use
// time; remembers the selection and, at level start, hands the selected piece to the board.
#pragma once
#include <cstdint>
#include <functional>

#include "economy/ResourceId.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "match3/BlockType.h"

namespace QuenlowSDK::Storage {
class StorageM3Game;
}

class PreItemWrapper {
 public:
  enum class ItemState : int32_t { UnLocked = 0, NotUsing = 1, InUsing = 2, InfTime = 3 };

  PreItemWrapper() = default;
  PreItemWrapper(const PreItemWrapper&) = delete;
  PreItemWrapper& operator=(const PreItemWrapper&) = delete;
  // Takes its tap off the button, which outlives it when the window is opened again.
  ~PreItemWrapper();

  void Init(ResourceId item, engine::GameObject* go, std::function<void(ResourceId)> buy_cb);
  // Every rendered frame and after a buy; only an infinite-use time changes anything.
  void Update();
  void UpdateUsingState();
  // The wallet's count of the item changed while the window is open: a counted item becomes chosen. A locked item
  // stays locked, and one in its infinite-use time stays in it with the choice made before.
  void OnCountChanged();
  // Shows the choice the player made on the button this one replaces, where both are counted and some is held.
  void KeepChoice(ItemState before);
  // At level start: stores the choice (an infinite item keeps the one made before), hands the piece over and takes
  // one of a selected counted item.
  void Save();
  BlockType GetBlockType() const;
  void OnClicked();
  void OnLockedClicked();

  ItemState State() const { return _curState; }
  ResourceId Item() const { return _item; }

 private:
  void ShowOnly(const char* child);
  void SetChild(const char* child, bool show);
  void ShowTimeLeft(int64_t now);
  // The button answers only `tap` (nothing when empty).
  void BindTap(std::function<void()> tap);
  void ShowChoice(bool select);

  ItemState _curState = ItemState::UnLocked;
  ResourceId _item = ResourceId::RESOURCE_ITEM_ROCKET;
  engine::Ref<engine::GameObject> _go;
  int64_t _inf_end = 0;
  engine::Ref<engine::Text> _inf_text;
  engine::Ref<engine::Text> _txtCount;
  QuenlowSDK::Storage::StorageM3Game* _st = nullptr;
  std::function<void(ResourceId)> _buy_cb;
  engine::Ref<engine::Button> btn;
  engine::EventToken _tap = 0;
};
