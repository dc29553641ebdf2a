// Item-bar layouts by window, top last.
#include "economy/ItemBarModel.h"

#include "engine/core/GameObject.h"
#include "framework/utils/CommonUtilsLog.h"

// Keeps the layouts of open windows in a list whose last entry is the one drawn. Show and Hide
// only edit the list and raise _isRefresh; Update does the drawing, so several changes between two
// updates cost one redraw.
IItemTop* ItemBarModel::Top() const { return dynamic_cast<IItemTop*>(UIItemTop.get()); }

void ItemBarModel::Show(engine::Component* window, Slot left1, Slot left2, Slot right, ItemBarStyle style, Slot left3,
                        Slot right2, Slot right3) {
  if (!window) {
    CommonUtils::LogError("Show item bar failed! window is null!", true);
    return;
  }
  ItemBarData data;
  data.Left1Data = std::move(left1);
  data.Left2Data = std::move(left2);
  data.Left3Data = std::move(left3);
  data.RightData = std::move(right);
  data.Right2Data = std::move(right2);
  data.Right3Data = std::move(right3);
  data.Style = style;
  data.Window = window;
  // Copied now because Hide logs the name after the window itself is gone.
  data.WindowName = window->gameObject() ? window->gameObject()->GetName() : std::string();
  _datas.push_back(std::move(data));
  _isRefresh = true;
  if (!Top() && OpenItemTop) OpenItemTop();
}

void ItemBarModel::Hide(engine::Component* window) {
  // Runs from the back, so erasing an entry does not shift those still to be visited. The test
  // comes before the decrement takes effect, so an empty list ends at once.
  for (size_t i = _datas.size(); i-- > 0;) {
    const ItemBarData& data = _datas[i];
    const bool gone = !data.Window;
    if (!gone && data.Window.get() != window) continue;
    if (gone) CommonUtils::LogError("Using item bar window is null, Window name: " + data.WindowName, true);
    _datas.erase(_datas.begin() + static_cast<std::ptrdiff_t>(i));
  }
  _isRefresh = true;
}

void ItemBarModel::Update() {
  // Without a top bar the flag stays raised, and the layout is drawn once the bar has opened.
  IItemTop* top = _isRefresh ? Top() : nullptr;
  if (!top) return;
  _isRefresh = false;
  if (_datas.empty())
    top->RefreshItemBar(ItemBarData{});
  else
    top->RefreshItemBar(_datas.back());
}
