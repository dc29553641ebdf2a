// Placeholders that borrow cells from one shared pool while they are inside their rectangle.
#include "ui/widgets/lists/UIReuseable.h"

#include "engine/assets/Prefab.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

// Lends a cell object to a placeholder while the placeholder lies in a given rectangle.
// FixedUpdate tests the position and acts on entering and leaving: entering takes a cell from the
// pool or clones the template, and leaving puts the cell back in the pool. Init supplies the
// template, the rectangle and the callback that prepares a cell.
void UIReuseable::Init(engine::GameObject* childTemplate, engine::Rect availableRect,
                       std::function<void(engine::GameObject*)> initChildCallback) {
  _childTemplateGameObject = childTemplate;
  _availableRect = availableRect;
  _initChildCallback = std::move(initChildCallback);
  _using = false;
}

engine::GameObject* UIReuseable::GetReusedCell(engine::GameObject* templateGo, engine::GameObject* parent) {
  engine::GameObject* cell = nullptr;
  while (!cell && !_cellPoolList.empty()) {
    cell = _cellPoolList.back().get();  // a destroyed cell is dropped
    _cellPoolList.pop_back();
  }
  if (cell) {
    cell->transform()->SetParent(parent->transform(), false);
  } else {
    // The template is needed only when the pool has no cell left to give.
    if (!templateGo) return nullptr;
    cell = engine::Instantiate(templateGo, parent->transform(), false).get();
    cell->SetActive(true);
  }
  if (auto* rt = dynamic_cast<engine::RectTransform*>(cell->transform())) {
    // With both anchors at one point, sizeDelta is the cell's whole size and does not stretch with
    // the parent's rectangle.
    rt->SetAnchorMin(engine::Vector2(0.5f, 0.5f));
    rt->SetAnchorMax(engine::Vector2(0.5f, 0.5f));
    if (auto* parentRt = dynamic_cast<engine::RectTransform*>(parent->transform()))
      rt->SetSizeDelta(parentRt->sizeDelta());
  }
  cell->transform()->SetLocalPosition(engine::Vector3::zero());
  return cell;
}

void UIReuseable::FixedUpdate() {
  _delayCheckDelta -= engine::Time::deltaTime();
  if (_delayCheckDelta > 0.0f) return;
  const engine::Vector3 p = transform()->position();
  const bool inside = _availableRect.Contains(engine::Vector2(p.x, p.y));
  if (inside && !_using) {
    _using = true;
    _childGameObject = GetReusedCell(_childTemplateGameObject.get(), gameObject());
    // Runs for pooled cells too, and such a cell may come from another placeholder, so the
    // callback has to replace the earlier content.
    if (_initChildCallback && _childGameObject) _initChildCallback(_childGameObject.get());
  } else if (!inside && _using) {
    _using = false;
    // The cell stays where it is until another placeholder takes it.
    if (_childGameObject) _cellPoolList.push_back(_childGameObject);
  }
}

ENGINE_REGISTER_COMPONENT(UIReuseable);
