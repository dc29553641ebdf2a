// Turns a horizontal scroll view into pages: a finished drag settles on the previous, the same or the next page.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/ScrollRect.h"

class UIPageable : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IEndDragHandler {
 public:
  std::function<void()> OnBeginDragDelegate;
  std::function<void()> OnEndDragDelegate;
  std::function<void(int32_t)> DelegatePageChanged;

  void Init(engine::ScrollRect* scrollRect, int32_t cellCount, int32_t initIndex);
  // A smoothing of -1 takes the fixed one.
  void GotoPage(int32_t index, float smooting = -1.0f);
  bool Moving() const { return _moving; }
  int32_t CurrentPageIndex() const { return _currentPageIndex; }

  void OnBeginDrag(engine::PointerEventData& eventData) override;
  void OnEndDrag(engine::PointerEventData& eventData) override;

 protected:
  void Update() override;

 private:
  float _startDragHorizontal = 0.0f;
  bool _isDrag = false;
  bool _moving = false;
  float _startTime = 0.0f;
  float _fixedSmooting = 4.0f;
  float _smooting = 4.0f;
  float _targethorizontal = 0.0f;
  std::vector<float> _posList;
  float _dragMaxDeltaOfScreen = 0.3f;
  int32_t _currentPageIndex = 0;
  engine::Ref<engine::ScrollRect> _scrollRect;
  bool _invokeDelegatePageChanged = true;
};
