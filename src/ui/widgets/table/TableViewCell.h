// One cell of a table view: a component on the cell's object, with hooks for moves between indices.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"

class TableViewCell : public engine::Behaviour {
 public:
  engine::RectTransform* RectTrans();

  virtual void OnCreated() {}
  // The moving copy arrived at the target index.
  virtual void OnUpdate(int32_t startIndex, int32_t tartgetIndex, float duration) {
    (void)startIndex, (void)tartgetIndex, (void)duration;
  }
  // The moved cell is in place.
  virtual void ShowComplete() {}

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
};
