// Depth-first visitors and copy/re-parent helpers.
#include "framework/scene/GameObjectVisitor.h"

#include "framework/scene/TransformExtension.h"

namespace Framework {

engine::GameObject* GameObjectVisitor::FindChildInCondition(engine::GameObject* _this, const condition& cond) {
  if (!_this || _this->IsDestroyed()) return nullptr;
  // Copied: a condition may re-parent what it visits.
  std::vector<engine::Transform*> children = _this->transform()->children();
  for (engine::Transform* child : children) {
    if (cond(child->gameObject())) return child->gameObject();
    if (auto* found = FindChildInCondition(child->gameObject(), cond)) return found;
  }
  return nullptr;
}

engine::GameObject* GameObjectVisitor::FindChild(engine::GameObject* _this, const std::string& name) {
  return FindChildInCondition(_this, [&name](engine::GameObject* go) { return go->name == name; });
}

void GameObjectVisitor::FindChildrenInCondition(engine::GameObject* _this, std::vector<engine::GameObject*>& objs,
                                                const condition& cond) {
  if (!_this || _this->IsDestroyed()) return;
  std::vector<engine::Transform*> children = _this->transform()->children();
  for (engine::Transform* child : children) {
    if (cond(child->gameObject())) objs.push_back(child->gameObject());
    FindChildrenInCondition(child->gameObject(), objs, cond);
  }
}

void GameObjectVisitor::FindChildren(engine::GameObject* _this, const std::string& name,
                                     std::vector<engine::GameObject*>& objs) {
  FindChildrenInCondition(_this, objs, [&name](engine::GameObject* go) { return go->name == name; });
}

void GameObjectVisitor::VisitChildren(engine::GameObject* _this, const std::function<void(engine::GameObject*)>& fn) {
  std::vector<engine::Transform*> children = _this->transform()->children();
  for (engine::Transform* child : children) {
    fn(child->gameObject());
    VisitChildren(child->gameObject(), fn);
  }
}

void GameObjectVisitor::RemoveAllChildren(engine::GameObject* _this) {
  for (engine::Transform* child : _this->transform()->children()) engine::Destroy(child->gameObject());
}

engine::GameObject* MonoBehaviourVisitor::FindChild(engine::Component* _this, const std::string& name) {
  return (_this && !_this->IsDestroyed()) ? GameObjectVisitor::FindChild(_this->gameObject(), name) : nullptr;
}

void MonoBehaviourVisitor::FindChildren(engine::Component* _this, const std::string& name,
                                        std::vector<engine::GameObject*>& objs) {
  if (_this && !_this->IsDestroyed()) GameObjectVisitor::FindChildren(_this->gameObject(), name, objs);
}

engine::Ref<engine::GameObject> GameObject_Instantiate::Instantiate(engine::GameObject* _this) {
  if (!_this || _this->IsDestroyed()) return nullptr;
  return engine::Instantiate(_this);
}

engine::Ref<engine::GameObject> GameObject_Instantiate::Instantiate(engine::GameObject* _this,
                                                                    const engine::Vector3& position,
                                                                    const engine::Quaternion& rotation) {
  auto copy = Instantiate(_this);
  if (!copy) return nullptr;
  copy->transform()->SetLocalPosition(position);
  copy->transform()->SetLocalRotation(rotation);
  return copy;
}

void GameObject_Hierarchy::ChangeParent(engine::GameObject* _this, engine::GameObject* parent, bool resetMat) {
  if (!_this) return;
  TransformExtension::ChangeParent(_this->transform(), parent ? parent->transform() : nullptr, resetMat);
}

void GameObject_Hierarchy::ChangeParent(engine::GameObject* _this, engine::GameObject* parent,
                                        const engine::Vector3& localPosition) {
  ChangeParent(_this, parent, false);
  if (_this) _this->transform()->SetLocalPosition(localPosition);
}

}  // namespace Framework
