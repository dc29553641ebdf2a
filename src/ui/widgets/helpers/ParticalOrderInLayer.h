// Keeps the draw order of the renderers below it relative to the nearest canvas's sorting order.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/media/Renderer.h"
#include "engine/ui/Canvas.h"

class ParticalOrderInLayer : public engine::Behaviour {
 public:
  void RefreshSortingOrder();

 protected:
  void Awake() override;
  void OnEnable() override { RefreshSortingOrder(); }
  void Update() override;

 private:
  engine::Ref<engine::Canvas> parentCanvas;
  int32_t parentOrder = 0;
  std::vector<engine::Ref<engine::Renderer>> renders;
  // The authored order of each renderer, recorded once at creation.
  std::unordered_map<const engine::Renderer*, int32_t> RenderSortingOrderDic;
};
