// One cell of a table view.
#include "ui/widgets/table/TableViewCell.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"

// Looks up the cell's RectTransform on first use and keeps it, searching again while none is held.
engine::RectTransform* TableViewCell::RectTrans() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  return _rectTransform.get();
}

ENGINE_REGISTER_COMPONENT(TableViewCell);
