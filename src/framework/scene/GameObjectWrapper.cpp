// Scene-object wrappers: every call is guarded against a missing or destroyed object.
#include "framework/scene/GameObjectWrapper.h"

#include <stdexcept>

#include "framework/scene/GameObjectFactory.h"
#include "framework/scene/TransformUtil.h"
#include "framework/utils/TextFormat.h"
#include "sdk/util/DebugUtil.h"

namespace Framework::Wrapper {

using engine::Quaternion;
using engine::Vector3;
using QuenlowSDK::DebugUtil;

namespace {
// The class name without its namespaces, as the run-time type's short name reads.
std::string ShortName(const std::string& full) {
  auto dot = full.rfind('.');
  return dot == std::string::npos ? full : full.substr(dot + 1);
}
}  // namespace

GameObjectWrapper::GameObjectWrapper(engine::GameObject* go) : _gameObject(go) {
  if (!go) DebugUtil::LogError(std::string("GameObjectWrapper: gameObject is null"));
}

engine::Transform* GameObjectWrapper::LiveTransform() const {
  auto* go = _gameObject.get();
  return go ? go->transform() : nullptr;
}

std::string GameObjectWrapper::Name() const { return _gameObject ? _gameObject->name : std::string(); }
void GameObjectWrapper::SetName(const std::string& name) {
  if (_gameObject) _gameObject->name = name;
}
engine::Transform* GameObjectWrapper::Transform() const { return LiveTransform(); }

int32_t GameObjectWrapper::GetInstanceID() const { return _gameObject ? _gameObject->GetInstanceID() : 0; }

std::string GameObjectWrapper::GetNameMark() const {
  auto* t = LiveTransform();
  if (!t) return "";
  return t->parent() ? _gameObject->name + t->parent()->gameObject()->name : _gameObject->name;
}

bool GameObjectWrapper::GetActive() const { return _gameObject && _gameObject->activeSelf(); }
void GameObjectWrapper::SetActive(bool active) {
  if (_gameObject) _gameObject->SetActive(active);
}

Vector3 GameObjectWrapper::GetPosition(RelativeTo relativeTo) const {
  auto* t = LiveTransform();
  if (!t) return Vector3::zero();
  return relativeTo == RelativeTo::Self ? t->localPosition() : t->position();
}

void GameObjectWrapper::SetPosition(const Vector3& position, RelativeTo relativeTo) {
  auto* t = LiveTransform();
  if (!t) return;
  if (relativeTo == RelativeTo::Self)
    t->SetLocalPosition(position);
  else
    t->SetPosition(position);
}

Quaternion GameObjectWrapper::GetRotation(RelativeTo relativeTo) const {
  auto* t = LiveTransform();
  if (!t) return Quaternion::identity();
  return relativeTo == RelativeTo::Self ? t->localRotation() : t->rotation();
}

void GameObjectWrapper::SetRotation(const Quaternion& rotation, RelativeTo relativeTo) {
  try {
    auto* t = LiveTransform();
    if (!t) return;
    if (relativeTo == RelativeTo::Self)
      t->SetLocalRotation(rotation);
    else
      t->SetRotation(rotation);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

void GameObjectWrapper::SetRotation(const Vector3& dir, const Vector3& up) {
  auto* t = LiveTransform();
  if (!t) return;
  Quaternion q;
  if (TransformUtil::ToRotation(dir, up, q)) t->SetRotation(q);
}

void GameObjectWrapper::SetRotationH(const Vector3& dir) {
  auto* t = LiveTransform();
  if (!t) return;
  Quaternion q;
  if (TransformUtil::ToRotationH(dir, q)) t->SetRotation(q);
}

Vector3 GameObjectWrapper::GetEulerAngles(RelativeTo relativeTo) const { return GetRotation(relativeTo).eulerAngles(); }
void GameObjectWrapper::SetEulerAngles(const Vector3& eulerAngles, RelativeTo relativeTo) {
  if (!LiveTransform()) return;
  SetRotation(Quaternion::Euler(eulerAngles), relativeTo);
}

Vector3 GameObjectWrapper::GetRight() const {
  auto* t = LiveTransform();
  return t ? t->right() : Vector3::zero();
}
Vector3 GameObjectWrapper::GetForward() const {
  auto* t = LiveTransform();
  return t ? t->forward() : Vector3::zero();
}
Vector3 GameObjectWrapper::GetUp() const {
  auto* t = LiveTransform();
  return t ? t->up() : Vector3::zero();
}

float GameObjectWrapper::GetAngleH() const { return TransformUtil::GetAngleH(GetRotation(RelativeTo::World)); }
void GameObjectWrapper::SetAngleH(float angle) {
  auto* t = LiveTransform();
  if (t) t->SetRotation(Quaternion::AngleAxis(angle, Vector3::up()));
}

Vector3 GameObjectWrapper::GetScale(RelativeTo relativeTo) const {
  auto* t = LiveTransform();
  if (!t) return Vector3::one();
  return relativeTo == RelativeTo::Self ? t->localScale() : t->lossyScale();
}

void GameObjectWrapper::SetScale(float scale) {
  if (scale > 0.0f) SetScale(Vector3(scale, scale, scale), RelativeTo::Self);
}

void GameObjectWrapper::SetScale(const Vector3& scale, RelativeTo relativeTo) {
  try {
    auto* t = LiveTransform();
    if (!t || !(scale.x > 0.0f && scale.y > 0.0f && scale.z > 0.0f)) return;
    if (relativeTo == RelativeTo::Self || !t->parent()) {
      t->SetLocalScale(scale);
      return;
    }
    Vector3 p = t->parent()->lossyScale();
    if (p.x > 0.0f && p.y > 0.0f && p.z > 0.0f) t->SetLocalScale({scale.x / p.x, scale.y / p.y, scale.z / p.z});
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

engine::Matrix4x4 GameObjectWrapper::GetLocalToWorldMatrix() const {
  auto* t = LiveTransform();
  return t ? t->localToWorldMatrix() : engine::Matrix4x4::identity();
}
engine::Matrix4x4 GameObjectWrapper::GetWorldToLocalMatrix() const {
  auto* t = LiveTransform();
  return t ? t->worldToLocalMatrix() : engine::Matrix4x4::identity();
}

engine::Transform* GameObjectWrapper::GetParent() const {
  auto* t = LiveTransform();
  return t ? t->parent() : nullptr;
}

void GameObjectWrapper::SetParent(const GameObjectWrapper* parent, bool worldPositionStays) {
  SetParent(parent ? parent->Transform() : nullptr, worldPositionStays);
}

void GameObjectWrapper::SetParent(engine::Transform* parent, bool worldPositionStays) {
  auto* t = LiveTransform();
  if (!t) return;
  t->SetParent(parent, worldPositionStays);
  if (!worldPositionStays) {
    t->SetLocalPosition(Vector3::zero());
    t->SetLocalRotation(Quaternion::identity());
  }
}

int32_t GameObjectWrapper::GetChildCount() const {
  auto* t = LiveTransform();
  return t ? t->childCount() : 0;
}

void GameObjectWrapper::AttachChild(engine::Transform* child, const Vector3& position, const Quaternion& rotation,
                                    const Vector3& scale) {
  try {
    auto* t = LiveTransform();
    engine::Ref<engine::Transform> c(child);
    if (!t || !c) return;
    c->SetParent(t, false);
    c->SetLocalPosition(position);
    c->SetLocalRotation(rotation);
    c->SetLocalScale(scale);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

void GameObjectWrapper::AttachChild(GameObjectWrapper* child, const Vector3& position, const Quaternion& rotation,
                                    const Vector3& scale) {
  try {
    auto* t = LiveTransform();
    if (!t) return;
    if (!child) throw std::invalid_argument("child wrapper is null");
    child->SetParent(t, false);
    child->SetPosition(position, RelativeTo::Self);
    child->SetRotation(rotation, RelativeTo::Self);
    child->SetScale(scale, RelativeTo::Self);
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

void GameObjectWrapper::DetachChild(engine::Transform* child) {
  engine::Ref<engine::Transform> c(child);
  if (c) c->SetParent(nullptr, true);
}

void GameObjectWrapper::DetachChild(GameObjectWrapper* child) {
  try {
    if (!child) return;
    DetachChild(child->Transform());
  } catch (const std::exception& e) {
    DebugUtil::LogError(e);
  }
}

void GameObjectWrapper::SetLayer(int32_t layer) {
  if (_gameObject) _gameObject->layer = layer;
}
int32_t GameObjectWrapper::GetLayer() const { return _gameObject ? _gameObject->layer : 0; }

Vector3 GameObjectWrapper::TransformPoint(const Vector3& position) const {
  return LiveTransform()->TransformPoint(position);
}
Vector3 GameObjectWrapper::TransformVector(const Vector3& position) const {
  return LiveTransform()->TransformVector(position);
}
Vector3 GameObjectWrapper::InverseTransformPoint(const Vector3& position) const {
  return LiveTransform()->InverseTransformPoint(position);
}
Vector3 GameObjectWrapper::InverseTransformVector(const Vector3& position) const {
  return LiveTransform()->InverseTransformVector(position);
}

// ---- UIGameObjectWrapper ----

engine::GameObject* UIGameObjectWrapper::TryGetItem(const char* key) const {
  if (!key) return nullptr;
  auto* go = _gameObject.get();
  if (!go) return nullptr;
  if (*key == '\0') return go;
  engine::Transform* found = go->transform()->Find(key);
  return found ? found->gameObject() : nullptr;
}

engine::GameObject* UIGameObjectWrapper::GetItem(const char* key) const {
  engine::GameObject* item = TryGetItem(key);
  if (!item)
    DebugUtil::LogError("GetItem failed, window controller name : {0},  key = {1}",
                        ShortName(detail::TypeFullName(typeid(*this))), key ? key : "");
  return item;
}

void UIGameObjectWrapper::LogMissingComponent(engine::GameObject* go, const std::string& typeName) const {
  DebugUtil::LogError("GetItem failed, window controller name : {0},  game object name = {1}, Component type:{2}",
                      ShortName(detail::TypeFullName(typeid(*this))), go->name, ShortName(typeName));
}

engine::Button* UIGameObjectWrapper::BindButton(const std::string& key, std::function<void()> action) {
  if (auto* button = GetItem<engine::Button>(key)) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
    return button;
  }
  DebugUtil::LogError("BindButton failed, button key = {0}", key);
  return nullptr;
}

engine::Button* UIGameObjectWrapper::BindButton(std::function<void()> action) {
  if (auto* button = GetItem<engine::Button>()) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(std::move(action));
    return button;
  }
  DebugUtil::LogError(std::string("BindButton failed. game object  = ") + Name());
  return nullptr;
}

// ---- Node ----

Node::Node() : GameObjectWrapper(GameObjectFactory::Create(true)) {}

Node& Node::Root() {
  static Node* root = new Node();
  return *root;
}

void Node::Dispose(bool disposing) {
  if (!disposing)
    DebugUtil::LogError("Node should call dispose method，or the inner game object wont destroy. node name: {0}",
                        Name());
  GameObjectFactory::Destroy(_gameObject);
}

}  // namespace Framework::Wrapper
