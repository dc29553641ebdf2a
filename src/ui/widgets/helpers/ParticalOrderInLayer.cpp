// Keeps effect renderers ordered relative to their window's canvas.
#include "ui/widgets/helpers/ParticalOrderInLayer.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

// Awake records each renderer found below the element with the sorting order it has then, and
// RefreshSortingOrder writes the canvas's order plus that record. Adding to the record, not to the
// current value, keeps repeated refreshes from piling up: a recorded 3 gives 103 under a canvas at
// 100 and 203 once it moves to 200. Update refreshes only when the canvas's order differs from the
// one last applied.
void ParticalOrderInLayer::Awake() {
  RenderSortingOrderDic.clear();
  renders.clear();
  for (auto& r : gameObject()->GetComponentsInChildren<engine::Renderer>(true)) {
    if (!r) continue;
    renders.push_back(r);
    RenderSortingOrderDic[r.get()] = r->sortingOrder;
  }
}

void ParticalOrderInLayer::RefreshSortingOrder() {
  parentCanvas = GetComponentInParent<engine::Canvas>(true);
  if (!parentCanvas) return;
  parentOrder = parentCanvas->sortingOrder();
  for (auto& r : renders) {
    if (!r) continue;
    auto it = RenderSortingOrderDic.find(r.get());
    if (it != RenderSortingOrderDic.end()) r->sortingOrder = parentOrder + it->second;
  }
}

void ParticalOrderInLayer::Update() {
  if (parentCanvas && parentCanvas->sortingOrder() != parentOrder) RefreshSortingOrder();
}

ENGINE_REGISTER_COMPONENT(ParticalOrderInLayer);
