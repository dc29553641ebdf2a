// The engine's live state: creation, activation, destruction, update order and scenes.
#include "engine/core/World.h"

#include <algorithm>
#include <array>
#include <deque>
#include <exception>
#include <typeinfo>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

// ---- RootList

void RootList::Add(GameObject* go) {
  go->rootSlot_ = slots_.size();
  slots_.push_back(go);
  ++live_;
}

void RootList::Remove(GameObject* go) {
  size_t i = go->rootSlot_;
  if (i >= slots_.size() || slots_[i] != go) return;
  slots_[i] = nullptr;
  --live_;
  // Squeezed once holes outnumber the roots, so each removal stays constant on average.
  if (slots_.size() > 16 && live_ < slots_.size() / 2) Squeeze();
}

void RootList::Squeeze() const { SqueezeSlots(slots_, &GameObject::rootSlot_); }

void RootList::Insert(size_t index, GameObject* go) {
  Squeeze();
  index = std::min(index, slots_.size());
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(index), go);
  ++live_;
  for (size_t i = index; i < slots_.size(); ++i) slots_[i]->rootSlot_ = i;
}

int32_t RootList::IndexOf(const GameObject* go) const {
  if (live_ != slots_.size()) Squeeze();
  size_t i = go->rootSlot_;
  return i < slots_.size() && slots_[i] == go ? static_cast<int32_t>(i) : -1;
}

std::vector<GameObject*> RootList::Snapshot() const {
  std::vector<GameObject*> out;
  out.reserve(live_);
  ForEach([&](GameObject* go) { out.push_back(go); });
  return out;
}

// ---- World

World& World::Get() {
  static World world;
  return world;
}

World::World() { Reset(); }

void World::Guard(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Debug::LogException(e);
  } catch (...) {
    Debug::LogError(std::string("Unknown exception in ") + what);
  }
}

GameObject* World::CreateGameObject(std::string name) {
  auto go = std::shared_ptr<GameObject>(new GameObject(std::move(name)));
  auto transform = std::make_shared<Transform>();
  transform->gameObject_ = go.get();
  transform->transform_ = transform.get();
  go->transform_ = transform.get();
  go->components_.push_back(transform);
  go->sceneHandle_ = activeScene_;
  if (SceneData* scene = FindScene(activeScene_)) scene->roots.Add(go.get());
  GameObject* raw = go.get();
  objects_.emplace(raw->GetInstanceID(), std::move(go));
  return raw;
}

void World::RegisterComponent(GameObject& owner, Component& component, std::type_index type) {
  component.gameObject_ = &owner;
  component.transform_ = owner.transform_;
  auto* b = dynamic_cast<Behaviour*>(&component);
  if (!b) return;
  b->contactCalls_ = ComponentRegistry::ContactCallsOf(type);
  owner.contactCalls_ |= b->contactCalls_;
  b->sequence_ = ++lastSequence_;
  b->executionOrder_ = ComponentRegistry::ExecutionOrderOf(type);
  behaviours_.Add(*b);
  if (!owner.activeInHierarchy()) return;
  b->awoken_ = true;
  Guard("Awake", [b] { b->Awake(); });
  if (!b->IsDestroyed() && b->enabled_ && owner.activeInHierarchy()) SendEnable(*b);
}

void World::SendEnable(Behaviour& b) {
  if (b.enableSent_ || b.IsDestroyed()) return;
  b.enableSent_ = true;
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    pendingStarts_.emplace_back(&b);
  }
  Guard("OnEnable", [&b] { b.OnEnable(); });
}

void World::SendDisable(Behaviour& b) {
  if (!b.enableSent_) return;
  b.enableSent_ = false;
  Guard("OnDisable", [&b] { b.OnDisable(); });
}

namespace {

// The component as a behaviour, or null. The answer depends on the class alone, so it is kept per class
// in a small table: destroying and showing objects runs it for every component, and dynamic_cast is slow.
Behaviour* AsBehaviour(Component* c) {
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the component to its behaviour base; -1: not a behaviour
  };
  static std::array<Entry, 64> cache;
  const std::type_info* type = &typeid(*c);
  Entry& e = cache[(reinterpret_cast<std::uintptr_t>(type) >> 4) % cache.size()];
  if (e.type != type) {
    Behaviour* b = dynamic_cast<Behaviour*>(c);
    e.type = type;
    e.offset = b ? reinterpret_cast<char*>(b) - reinterpret_cast<char*>(c) : -1;
    return b;
  }
  return e.offset < 0 ? nullptr : reinterpret_cast<Behaviour*>(reinterpret_cast<char*>(c) + e.offset);
}

// A copy of a component or child list that callbacks cannot change under the walk. The copies are kept
// per nesting depth and reused, so that showing and hiding objects allocates nothing once warm.
template <typename T>
class ListCopy {
 public:
  explicit ListCopy(const std::vector<T>& from) {
    Take();
    list_->assign(from.begin(), from.end());
  }
  // The behaviours among an object's components, as plain pointers: a destroyed behaviour stays in the
  // graveyard until the frame is over, so these outlive the walk without a reference count each.
  explicit ListCopy(const std::vector<std::shared_ptr<Component>>& from) {
    Take();
    for (const auto& c : from)
      if (Behaviour* b = AsBehaviour(c.get())) list_->push_back(b);
  }
  ~ListCopy() {
    list_->clear();
    --depth();
  }
  ListCopy(const ListCopy&) = delete;
  ListCopy& operator=(const ListCopy&) = delete;
  const std::vector<T>& items() const { return *list_; }

 private:
  // A deque: lists of outer walks stay where they are while inner ones are added.
  static std::deque<std::vector<T>>& pool() {
    static std::deque<std::vector<T>> lists;
    return lists;
  }
  static size_t& depth() {
    static size_t d = 0;
    return d;
  }
  void Take() {
    if (pool().size() <= depth()) pool().emplace_back();
    list_ = &pool()[depth()++];
  }
  std::vector<T>* list_;
};

}  // namespace

void World::Activate(GameObject& go) {
  Ref<GameObject> keep(&go);
  // Copy: callbacks may add or remove components.
  ListCopy<Behaviour*> behaviours(go.components_);
  for (Behaviour* b : behaviours.items()) {
    if (b->IsDestroyed() || !keep || !go.activeInHierarchy()) continue;
    if (!b->awoken_) {
      b->awoken_ = true;
      Guard("Awake", [b] { b->Awake(); });
    }
    if (b->enabled_ && !b->IsDestroyed() && go.activeInHierarchy()) SendEnable(*b);
  }
  if (!keep) return;
  ListCopy children(go.transform_->children());
  for (Transform* child : children.items()) {
    Ref<Transform> alive(child);
    if (alive && child->gameObject_->activeSelf_) Activate(*child->gameObject_);
  }
}

void World::Deactivate(GameObject& go) {
  ListCopy<Behaviour*> behaviours(go.components_);
  for (Behaviour* b : behaviours.items()) {
    if (b->IsDestroyed()) continue;
    if (b->enableSent_) SendDisable(*b);
    Behaviour::HostStopped().Invoke(b);
  }
  ListCopy children(go.transform_->children());
  for (Transform* child : children.items()) {
    Ref<Transform> alive(child);
    if (alive && child->gameObject_->activeSelf_) Deactivate(*child->gameObject_);
  }
}

void World::UpdateActiveInHierarchy(GameObject& go) {
  const Transform* parent = go.transform_->parent_;
  const bool active = go.activeSelf_ && !go.destroyed_ && (!parent || parent->gameObject_->activeInHierarchy_);
  if (go.activeInHierarchy_ == active) return;
  go.activeInHierarchy_ = active;
  for (Transform* child : go.transform_->children_)
    if (child) UpdateActiveInHierarchy(*child->gameObject_);
}

void World::SetActive(GameObject& go, bool value) {
  if (go.activeSelf_ == value) return;
  bool parentActive = !go.transform_->parent_ || go.transform_->parent_->gameObject_->activeInHierarchy();
  go.activeSelf_ = value;
  // Before any callback, so that every one of them reads the whole subtree's new state.
  UpdateActiveInHierarchy(go);
  if (!parentActive) return;
  if (value)
    Activate(go);
  else
    Deactivate(go);
}

void World::SetBehaviourEnabled(Behaviour& b, bool value) {
  if (b.enabled_ == value || b.IsDestroyed()) return;
  b.enabled_ = value;
  if (!b.gameObject_ || !b.gameObject_->activeInHierarchy()) return;
  if (value) {
    if (!b.awoken_) {
      b.awoken_ = true;
      Guard("Awake", [&b] { b.Awake(); });
    }
    if (b.enabled_) SendEnable(b);
  } else {
    SendDisable(b);
  }
}

void World::ScheduleDestroy(Object* object, float delay) {
  if (!object || object->IsDestroyed()) return;
  scheduled_.push_back({Ref<Object>(object), Time::time() + std::max(0.0f, delay)});
}

void World::DestroyNow(Object* object) { DestroyObject(object, false); }

void World::DestroyObject(Object* object, bool leaveHole) {
  if (!object || object->IsDestroyed()) return;
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    DestroyGameObject(*go, leaveHole);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c == c->gameObject_->transform_) {
      Debug::LogError("Destroying the transform component is not permitted; destroy its game object instead.");
      return;
    }
    DestroyComponent(*c);
  }
}

void World::DestroyComponent(Component& c) {
  Behaviour* b = AsBehaviour(&c);
  if (b) {
    SendDisable(*b);
    Behaviour::HostStopped().Invoke(b);
    if (b->awoken_) Guard("OnDestroy", [b] { b->OnDestroy(); });
    ForgetBehaviour(b);
  }
  c.destroyed_ = true;
  auto& list = c.gameObject_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    graveyard_.push_back(*it);
    list.erase(it);
  }
}

void World::DestroyGameObject(GameObject& go, bool leaveHole) {
  Ref<GameObject> keep(&go);
  if (go.activeInHierarchy()) Deactivate(go);
  // OnDestroy for the whole subtree, parents first.
  // The list is shared with destroys nested in these OnDestroy calls: each appends past this one's
  // part and takes only its own back off.
  const size_t first = stopping_.size();
  StopHosts(go, stopping_);
  const size_t last = stopping_.size();
  for (size_t i = first; i < last; ++i) {
    Behaviour* b = stopping_[i];
    Ref<Behaviour> alive(b);
    if (alive) Guard("OnDestroy", [b] { b->OnDestroy(); });
  }
  stopping_.resize(first);
  if (!keep) return;  // destroyed from inside its own OnDestroy
  if (Transform* parent = go.transform_->parent_) {
    if (go.transform_->DetachFromParent(leaveHole)) holedParents_.emplace_back(parent);
  } else {
    RemoveFromRoots(go);
  }
  MarkDestroyed(go);
}

void World::MarkDestroyed(GameObject& go) {
  go.destroyed_ = true;
  go.activeInHierarchy_ = false;
  for (auto& c : go.components_) {
    c->destroyed_ = true;
    if (Behaviour* b = AsBehaviour(c.get())) ForgetBehaviour(b);
  }
  for (Transform* child : go.transform_->children()) MarkDestroyed(*child->gameObject_);
  auto it = objects_.find(go.GetInstanceID());
  if (it != objects_.end()) {
    graveyard_.push_back(std::move(it->second));
    objects_.erase(it);
  }
}

void World::StopHosts(GameObject& g, std::vector<Behaviour*>& awoken) {
  for (auto& c : g.components_) {
    Behaviour* b = AsBehaviour(c.get());
    if (!b || b->IsDestroyed()) continue;
    Behaviour::HostStopped().Invoke(b);
    if (b->awoken_) awoken.push_back(b);
  }
  for (Transform* child : g.transform_->children()) StopHosts(*child->gameObject_, awoken);
}

void World::ForgetBehaviour(Behaviour* b) { behaviours_.Remove(*b); }

void World::RemoveFromRoots(GameObject& go) {
  if (SceneData* scene = FindScene(go.sceneHandle_)) scene->roots.Remove(&go);
}

void World::SetSceneHandle(GameObject& g, int32_t handle) {
  g.sceneHandle_ = handle;
  for (Transform* child : g.transform_->children()) SetSceneHandle(*child->gameObject_, handle);
}

void World::OnParentChanged(GameObject& go, Transform* oldParent, Transform* newParent) {
  if (!oldParent) RemoveFromRoots(go);
  if (newParent) {
    // A child lives in its parent's scene.
    SetSceneHandle(go, newParent->gameObject_->sceneHandle_);
  } else if (SceneData* scene = FindScene(go.sceneHandle_)) {
    scene->roots.Add(&go);
  }
}

void World::MoveToScene(GameObject& root, int32_t sceneHandle) {
  if (root.transform_->parent_) return;
  RemoveFromRoots(root);
  SetSceneHandle(root, sceneHandle);
  if (SceneData* scene = FindScene(sceneHandle)) scene->roots.Add(&root);
}

SceneData* World::FindScene(int32_t handle) {
  for (auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

SceneData* World::FindSceneByName(const std::string& name) {
  for (auto& s : scenes_)
    if (s.name == name && s.handle != dontDestroyScene_) return &s;
  return nullptr;
}

SceneData& World::CreateScene(const std::string& name) {
  SceneData data;
  data.handle = ++lastSceneHandle_;
  data.name = name;
  scenes_.push_back(std::move(data));
  return scenes_.back();
}

void World::UnloadScene(int32_t handle) {
  SceneData* scene = FindScene(handle);
  if (!scene) return;
  auto roots = scene->roots.Snapshot();
  for (GameObject* root : roots) {
    Ref<GameObject> alive(root);
    if (alive) DestroyGameObject(*root);
  }
  scenes_.erase(std::remove_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.handle == handle; }),
                scenes_.end());
}

void World::CollectObjects(std::vector<GameObject*>& out, bool includeInactive) {
  FindObject(includeInactive, [&](GameObject& g) {
    out.push_back(&g);
    return false;
  });
}

void World::RunPendingStarts() {
  // Starts made while starting run in this same pass.
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    Behaviour* b = pendingStarts_[i].get();
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || !b->isActiveAndEnabled()) continue;
    b->started_ = true;
    Guard("Start", [b] { b->Start(); });
  }
  pendingStarts_.clear();
}

void World::RunPass(BehaviourPass pass) {
  void (Behaviour::*method)() = pass == BehaviourPass::FixedUpdate ? &Behaviour::FixedUpdate
                                : pass == BehaviourPass::Update    ? &Behaviour::Update
                                                                   : &Behaviour::LateUpdate;
  behaviours_.ForEachIn(static_cast<uint8_t>(pass), [method](Behaviour& b) {
    // OnEnable delivered and not taken back stands for "enabled on an active object" and is read from
    // the behaviour itself, so the pass does not touch each game object.
    if (!b.started_ || !b.enableSent_) return;
    try {
      (b.*method)();
    } catch (const std::exception& e) {
      Debug::LogException(e);
    } catch (...) {
      Debug::LogError("Unknown exception in a frame callback");
    }
  });
}

void World::ForEachBehaviour(const std::function<void(Behaviour&)>& fn) {
  behaviours_.ForEach([&](Behaviour& b) {
    if (!b.IsDestroyed()) Guard("callback", [&] { fn(b); });
  });
}

void World::ProcessDestroys(bool frameEnd) {
  if (scheduled_.empty()) return;
  float now = Time::time();
  // Destroys scheduled by the callbacks below wait for the next pass.
  std::vector<Scheduled>& due = due_;
  size_t kept = 0;
  for (size_t i = 0; i < scheduled_.size(); ++i) {
    if (frameEnd && scheduled_[i].due <= now)
      due.push_back(std::move(scheduled_[i]));
    else if (kept++ != i)
      scheduled_[kept - 1] = std::move(scheduled_[i]);
  }
  scheduled_.erase(scheduled_.begin() + static_cast<std::ptrdiff_t>(kept), scheduled_.end());
  for (auto& s : due)
    if (Object* o = s.object.get()) DestroyObject(o, true);
  due.clear();
  // One pass per parent that lost children rather than one erase per child.
  for (auto& parent : holedParents_)
    if (Transform* t = parent.get()) t->SqueezeChildren();
  holedParents_.clear();
}

void World::FlushGraveyard() {
  // Objects may be freed only when no callback of theirs can be on the stack.
  dead_.swap(graveyard_);
  dead_.clear();
}

void World::DestroyAll(bool withCallbacks) {
  if (withCallbacks) {
    auto scenes = scenes_;
    for (auto& s : scenes) UnloadScene(s.handle);
  }
  for (auto& [id, go] : objects_) {
    go->destroyed_ = true;
    go->activeInHierarchy_ = false;
    for (auto& c : go->components_) c->destroyed_ = true;
  }
  behaviours_.Clear();
  graveyard_.clear();
  objects_.clear();
  pendingStarts_.clear();
  scheduled_.clear();
  holedParents_.clear();
  scenes_.clear();
}

void World::Reset() {
  DestroyAll(false);
  lastSceneHandle_ = 0;
  activeScene_ = CreateScene("Untitled").handle;
  dontDestroyScene_ = CreateScene("DontDestroyOnLoad").handle;
}

}  // namespace engine
