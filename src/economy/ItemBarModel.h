// The stack of item-bar layouts asked for by open windows; the top one is shown on the triple-match top bar.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "framework/core/Manager.h"

// One slot of an item bar: which item it counts and how (the bar widget's data).
class ItemBarSlot {
 public:
  ItemBarSlot(int32_t id, bool isShowAddBtn = true, bool isShowFlyAnim = true,
              std::function<void()> onAddBtnClick = nullptr, int32_t defaultValue = -1)
      : Id(id), IsShowAddBtn(isShowAddBtn), IsShowFlyAnim(isShowFlyAnim), OnAddBtnClick(std::move(onAddBtnClick)),
        DefaultValue(defaultValue) {}
  int32_t Id;
  bool IsShowAddBtn = true;
  bool IsShowFlyAnim = true;
  std::function<void()> OnAddBtnClick;
  int32_t DefaultValue = -1;
};

class IItemTop;

class ItemBarModel : public Framework::Manager<ItemBarModel> {
 public:
  using Slot = std::shared_ptr<ItemBarSlot>;
  enum class ItemBarStyle : int32_t { Normal = 0, TMatchRoot = 1 };

  struct ItemBarData {
    Slot Left1Data, Left2Data, Left3Data, RightData, Right2Data, Right3Data;
    ItemBarStyle Style = ItemBarStyle::Normal;
    engine::Ref<engine::Component> Window;
    std::string WindowName;
  };

  // Opens the top bar window; the window registers it.
  static inline std::function<void()> OpenItemTop;

  // Pushes the window's layout and opens the top bar when none is open. A missing window logs one line.
  void Show(engine::Component* window, Slot left1, Slot left2, Slot right, ItemBarStyle style = ItemBarStyle::Normal,
            Slot left3 = nullptr, Slot right2 = nullptr, Slot right3 = nullptr);
  // Removes the window's layouts, and every layout whose window is gone (one line each).
  void Hide(engine::Component* window);

  const std::vector<ItemBarData>& datas() const { return _datas; }
  bool isRefresh() const { return _isRefresh; }
  bool isPlayAnimation = false;
  // The open top bar (a window that implements IItemTop), or none; it sets and clears this itself.
  engine::Ref<engine::Behaviour> UIItemTop;
  IItemTop* Top() const;

  void Update() override;

 private:
  std::vector<ItemBarData> _datas;
  bool _isRefresh = false;
};

// What the item models need of the triple-match top bar window.
class IItemTop {
 public:
  virtual ~IItemTop() = default;
  // Redraws the bar from a layout (empty slots and Normal for none).
  virtual void RefreshItemBar(const ItemBarModel::ItemBarData& data) = 0;
  // Flies `count` icons of the item from `from` to `to`; `onArrive` as icons land, `onComplete` once at the end.
  virtual void PlayItemFlyAnimation(int32_t id, int32_t count, engine::Transform* from, engine::Transform* to,
                                    std::function<void()> onArrive, std::function<void()> onComplete) = 0;
};
