// The recycling list.
#include "ui/widgets/lists/ReuseScrollView.h"

#include <algorithm>

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "sdk/util/DebugUtil.h"

// Shows a long list with a fixed set of item objects instead of one object per entry. Setup sizes
// the content, gives arrayCurrent one slot per entry and puts the objects in the leading slots;
// scrolling does nothing before that. Scroll events turn the content's offset into a first visible
// index, and OnScrollChange then either carries one object from one end of the run to the other or
// lets FixFastReload place the whole run again. loopItemList keeps the objects themselves, while
// arrayCurrent records which entry each one stands for.
ENGINE_REGISTER_COMPONENT(ReuseItemBase);
ENGINE_REGISTER_COMPONENT(ReuseScrollView);

void ReuseItemBase::Reload(ReuseScrollView* sv, int32_t _index) {
  // The object is handed from entry to entry, so an id stored for the previous one must not
  // survive.
  fbId.clear();
  scrollview = engine::Ref<ReuseScrollView>(sv);
  SetIndex(_index);
}

void ReuseScrollView::Awake() {
  scrollRect = gameObject()->GetComponent<engine::ScrollRect>();
  if (scrollRect) scrollRect->onValueChanged.AddListener([this](engine::Vector2 v) { OnScrollChange(v); });
}

void ReuseScrollView::Setup(int32_t numberItem, engine::GameObject* templ) {
  prefab = engine::Ref<engine::GameObject>(templ);
  totalNumberItem = std::max(0, numberItem);
  Setup();
}

engine::GameObject* ReuseScrollView::MakeItem(int32_t index) {
  auto obj = engine::Instantiate(prefab.get(), content ? content->transform() : transform(), false);
  if (!obj) return nullptr;
  obj->name = "item_" + std::to_string(index);
  obj->transform()->SetLocalScale({1, 1, 1});
  if (auto rect = obj->GetComponent<engine::RectTransform>()) {
    engine::Vector2 amin = rect->anchorMin(), amax = rect->anchorMax(), pivot = rect->pivot();
    // Puts the pivot on the edge the list starts from, because GetLocationAppear counts offsets
    // from that edge; the reversed directions move the anchors there too.
    if (Horizontal()) {
      if (horizontalType == HorizontalType::RigthToLeft) amin.x = amax.x = pivot.x = 1;
      else pivot.x = 0;
    } else {
      if (verticalType == VerticalType::BottomToTop) amin.y = amax.y = pivot.y = 0;
      else pivot.y = 1;
    }
    rect->SetAnchorMin(amin);
    rect->SetAnchorMax(amax);
    rect->SetPivot(pivot);
  }
  loopItemList.push_back(obj);
  return obj.get();
}

void ReuseScrollView::Setup() {
  if (!prefab) {
    QuenlowSDK::DebugUtil::LogError("ReuseScrollView: no item template is linked");
    return;
  }
  if (content) {
    engine::Vector2 size = content->sizeDelta();
    const float length = static_cast<float>(static_cast<int64_t>(itemSize * static_cast<float>(totalNumberItem)));
    (Horizontal() ? size.x : size.y) = length;
    content->SetSizeDelta(size);
  }
  arrayCurrent.assign(static_cast<size_t>(totalNumberItem), {});
  for (int32_t index = 0; index < itemGenerate; ++index) {
    engine::GameObject* obj = nullptr;
    if (index < static_cast<int32_t>(loopItemList.size())) {
      obj = loopItemList[static_cast<size_t>(index)].get();
      if (!obj) continue;
      if (index >= totalNumberItem) {
        obj->SetActive(false);
        continue;
      }
      obj->SetActive(true);
    } else {
      // A later setup with more items than the first one made objects for makes the missing ones.
      if (index >= totalNumberItem) continue;
      obj = MakeItem(index);
      if (!obj) continue;
    }
    Reload(obj, index);
    arrayCurrent[static_cast<size_t>(index)] = engine::Ref<engine::GameObject>(obj);
  }
  isInit = true;
}

void ReuseScrollView::Reload(engine::GameObject* obj, int32_t indexReload) {
  if (!obj) return;
  // FixFastReload recognises a placed object by this name, so an override that does not set it can
  // make an ordinary step look like a jump.
  obj->name = "item_" + std::to_string(indexReload);
  const engine::Vector3 local = obj->transform()->localPosition();
  obj->transform()->SetLocalPosition(GetLocationAppear({local.x, local.y}, std::max(0, indexReload)));
  if (auto item = obj->GetComponent<ReuseItemBase>()) item->Reload(this, indexReload);
}

// Only the scroll axis is computed; the other coordinate is kept from initVec. With itemSize 68,
// location 3 lies at y -204 from top to bottom and at y 204 from bottom to top.
engine::Vector3 ReuseScrollView::GetLocationAppear(engine::Vector2 initVec, int32_t location) const {
  const float along = itemSize * static_cast<float>(location);
  if (Horizontal())
    return {horizontalType == HorizontalType::RigthToLeft ? -along : along, initVec.y, 0};
  return {initVec.x, verticalType == VerticalType::TopToBottom ? -along : along, 0};
}

int32_t ReuseScrollView::GetCurrentIndex() const {
  if (!content) return 0;
  const engine::Vector2 pos = content->anchoredPosition();
  float offset = Horizontal() ? (horizontalType == HorizontalType::LeftToRight ? -pos.x : pos.x)
                              : (verticalType == VerticalType::TopToBottom ? pos.y : -pos.y);
  // The cast drops the fraction: an offset of 150 with itemSize 68 gives index 2.
  int32_t index = itemSize > 0 ? static_cast<int32_t>(offset / itemSize) : 0;
  index = std::max(0, index);
  // An empty list yields -1 here, which is why the callers clamp the result to 0 again.
  return std::min(index, totalNumberItem - 1);
}

void ReuseScrollView::OnScrollChange(engine::Vector2) {
  if (arrayCurrent.empty()) return;
  const int32_t a = std::max(0, GetCurrentIndex());
  if (a == cacheOld) return;
  cacheOld = a;
  if (FixFastReload(a)) return;
  auto slot = [this](int32_t i) -> engine::Ref<engine::GameObject>& { return arrayCurrent[static_cast<size_t>(i)]; };
  if (!slot(a)) {
    // One item back: the object after the visible run comes to the front.
    const int32_t b = a + itemGenerate;
    if (b > totalNumberItem - 1 || !slot(b)) return;
    slot(a) = slot(b);
    slot(b) = {};
    Reload(slot(a).get(), a);
  } else {
    // One item on: the object that left at the front goes to the end of the run.
    if (a < 1 || !slot(a - 1)) return;
    // With 10 objects, stepping from index 0 to 1 moves the object of slot 0 to slot 1 + 10 - 1 =
    // 10, so the run becomes 1 to 10.
    const int32_t b = a + itemGenerate - 1;
    if (b > totalNumberItem - 1 || slot(b)) return;
    slot(b) = slot(a - 1);
    slot(a - 1) = {};
    Reload(slot(b).get(), b);
  }
}

bool ReuseScrollView::FixFastReload(int32_t index) {
  bool placed = true;
  // With 10 objects at 0 to 9, a step to 1 checks 2 to 9 and passes, while a jump to 2 checks 3 to
  // 10, finds slot 10 empty and rebuilds.
  for (int32_t i = index + 1; i <= index + itemGenerate - 2 && i < totalNumberItem; ++i) {
    const auto& obj = arrayCurrent[static_cast<size_t>(i)];
    if (!obj || obj->name != "item_" + std::to_string(i)) {
      placed = false;
      break;
    }
  }
  if (placed) return false;
  // The slots are emptied first; otherwise an object would stay recorded under its old entry as
  // well as its new one.
  for (auto& s : arrayCurrent) s = {};
  // A list shorter than the run of objects starts at 0 and places only as many as it has items.
  const int32_t count = std::min<int32_t>({itemGenerate, static_cast<int32_t>(loopItemList.size()), totalNumberItem});
  // Near the end the run is moved back to fit: index 95 with 10 objects and 100 items starts at
  // 90.
  int32_t start = index + count > totalNumberItem ? totalNumberItem - count : index;
  start = std::max(0, start);
  for (int32_t j = 0; j < count; ++j) {
    engine::GameObject* obj = loopItemList[static_cast<size_t>(j)].get();
    if (!obj) continue;
    arrayCurrent[static_cast<size_t>(start + j)] = engine::Ref<engine::GameObject>(obj);
    Reload(obj, start + j);
  }
  return true;
}

void ReuseScrollView::InternalReload() { FixFastReload(std::max(0, GetCurrentIndex())); }

float ReuseScrollView::GetContentSize() const { return content ? content->sizeDelta().y : 0.0f; }
