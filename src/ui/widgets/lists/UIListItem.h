// One live element of a recycled list: bound to an entry while its slot is near the view, pooled otherwise.
#pragma once
#include <any>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "framework/scene/GameObjectFactory.h"
#include "framework/scene/GameObjectWrapper.h"

// Gives list elements a common life: Init wraps the object and builds the UI, ReUse binds an entry
// each time the item is taken, Dispose ends a binding and Release destroys the object. The public
// methods forward to protected hooks that a subclass fills in, so the list can drive any item
// without knowing its concrete type.
template <typename D>
class UIListItem {
 public:
  virtual ~UIListItem() = default;

  void Init(engine::GameObject* go, std::any context) {
    _go = std::make_unique<Framework::Wrapper::UIGameObjectWrapper>(go);
    _go->SetActive(true);
    _context = std::move(context);
    // Runs last, so that a subclass finds _go and _context ready.
    InitUI(*_go);
  }
  engine::GameObject* GetGameObject() const { return _go ? _go->GameObject() : nullptr; }
  void SetScale(float scale) {
    if (_go) _go->SetScale(scale);
  }
  // Keeps the local placement.
  void SetParent(engine::Transform* parent) {
    if (_go) _go->SetParent(parent, false);
  }
  void SetActive(bool flag) {
    if (_go) _go->SetActive(flag);
  }
  void Dispose() { OnDispose(); }
  void ReUse(const D& data) { OnBindData(data); }
  void SetSelected(bool flag) { OnSelected(flag); }
  void SetIndex(int32_t index) { _index = index; }
  int32_t Index() const { return _index; }
  void DistancePercentFromViewCenter(float percent) { OnDistancePercentFromViewCenter(percent); }
  // Runs OnDispose even when the item is already unbound. Afterwards GetGameObject() gives null
  // and SetScale, SetParent and SetActive do nothing.
  void Release() {
    Dispose();
    if (_go) Framework::GameObjectFactory::Destroy(engine::Ref<engine::GameObject>(_go->GameObject()));
    _go.reset();
  }

 protected:
  virtual void InitUI(Framework::Wrapper::UIGameObjectWrapper& wrapper) = 0;
  virtual void OnDispose() = 0;
  virtual void OnBindData(const D& data) = 0;
  virtual void OnSelected(bool selected) = 0;
  virtual void OnDistancePercentFromViewCenter(float percent) { (void)percent; }

  std::unique_ptr<Framework::Wrapper::UIGameObjectWrapper> _go;
  std::any _context;
  int32_t _index = 0;
};
