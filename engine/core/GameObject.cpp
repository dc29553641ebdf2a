// Game objects: creation, activation, components, lookup by name, destruction entry points.
#include "engine/core/GameObject.h"

#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"

namespace engine {

// Hands creation, activation, scene moves and destruction to the one World, while the component
// list is changed here. components_ owns the components and transform_ is a bare pointer to the
// one in its first slot, so a swap of the transform must update both. A name with a slash is
// walked down from the scene roots; a plain name or a tag is matched in World's visit of the
// active objects.
GameObject::GameObject(std::string n) : name(std::move(n)) {}
GameObject::~GameObject() = default;

Ref<GameObject> GameObject::Create(std::string name) { return Ref<GameObject>(World::Get().CreateGameObject(std::move(name))); }

void GameObject::SetActive(bool value) {
  if (destroyed_) return;
  World::Get().SetActive(*this, value);
}

Scene GameObject::scene() const { return Scene{sceneHandle_}; }

Component* GameObject::Attach(std::shared_ptr<Component> component, std::type_index type) {
  Component* raw = component.get();
  components_.push_back(std::move(component));
  // Runs once components_ owns the component, so World is handed an object that already has an
  // owner.
  World::Get().RegisterComponent(*this, *raw, type);
  return raw;
}

Component* GameObject::ReplaceTransform(std::shared_ptr<Transform> replacement) {
  const Transform& current = *transform_;
  const Transform& next = *replacement;
  // Compares the exact dynamic types: asking for the type already in place returns the current
  // transform and drops the replacement.
  if (typeid(current) == typeid(next)) return transform_;
  Transform* previous = transform_;
  replacement->gameObject_ = this;
  replacement->transform_ = previous;  // what its transform() read while the placement moves over
  replacement->TakeOver(*previous);
  transform_ = replacement.get();
  previous->destroyed_ = true;
  replacement->transform_ = transform_;
  for (auto& c : components_) c->transform_ = transform_;  // the previous one (still first) too
  // Must come last: the assignment gives up this list's hold on the previous transform, which the
  // steps above still use.
  components_[0] = std::move(replacement);
  return transform_;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  if (destroyed_) return nullptr;
  return ComponentRegistry::Create(typeName, *this);
}

namespace {
Transform* FindFromRoots(std::string_view path) {
  // For "a/b/c", roots named "a" are asked for "b/c". Without a slash, substr takes the whole path
  // and the root itself is the answer.
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& scene : World::Get().scenes()) {
    Transform* found = nullptr;
    scene.roots.ForEach([&](GameObject* r) {
      // A root whose name fits but whose child path fails leaves found null, so a later root of
      // the same name still gets its turn.
      if (found || r->IsDestroyed() || r->name != first) return;
      found = slash == std::string_view::npos ? r->transform() : r->transform()->Find(path.substr(slash + 1));
    });
    if (found) return found;
  }
  return nullptr;
}
}  // namespace

Ref<GameObject> GameObject::Find(std::string_view name) {
  if (name.find('/') != std::string_view::npos) {
    // "/Door" becomes "Door" but still takes this branch, so it matches roots only, while a plain
    // "Door" matches at any depth.
    if (name.front() == '/') name.remove_prefix(1);
    Transform* t = FindFromRoots(name);
    return (t && t->gameObject()->activeInHierarchy()) ? Ref<GameObject>(t->gameObject()) : nullptr;
  }
  return Ref<GameObject>(FindGameObject(false, [name](GameObject& go) { return go.name == name; }));
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view t) {
  std::vector<Ref<GameObject>> out;
  FindGameObject(false, [&](GameObject& go) {
    if (go.tag == t) out.emplace_back(&go);
    // False keeps the visit going, so it reaches every active object.
    return false;
  });
  return out;
}

std::vector<GameObject*> AllGameObjects(bool includeInactive) {
  std::vector<GameObject*> all;
  World::Get().CollectObjects(all, includeInactive);
  return all;
}

GameObject* detail::VisitGameObjects(bool includeInactive, bool (*visit)(GameObject&, void*), void* context) {
  return World::Get().FindObject(includeInactive, [&](GameObject& go) { return visit(go, context); });
}

void Destroy(Object* object, float delay) { World::Get().ScheduleDestroy(object, delay); }

void DestroyImmediate(Object* object) { World::Get().DestroyNow(object); }

void DontDestroyOnLoad(GameObject* object) {
  if (!object || object->IsDestroyed()) return;
  Transform* root = object->transform();
  while (root->parent()) root = root->parent();
  World::Get().MoveToScene(*root->gameObject(), World::Get().dontDestroyScene());
}

}  // namespace engine
