// Internal: the engine's live state — objects, behaviours in update order, scenes, pending work.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BehaviourOrder.h"
#include "engine/core/GameObject.h"

namespace engine {

// Squeezes the holes (null) out in one pass, keeping the order and renumbering the slots.
template <typename T>
void SqueezeSlots(std::vector<T*>& list, size_t T::*slot) {
  size_t n = 0;
  for (T* member : list)
    if (member) {
      member->*slot = n;
      list[n++] = member;
    }
  list.resize(n);
}

// A scene's root objects in order. A removal leaves a hole that is squeezed out later, so
// destroying a root costs the same however many roots there are.
class RootList {
 public:
  void Add(GameObject* go);
  void Remove(GameObject* go);
  // Inserts at a position among the live roots (clamped).
  void Insert(size_t index, GameObject* go);
  // Position among the live roots; -1 when not here.
  int32_t IndexOf(const GameObject* go) const;
  size_t size() const { return live_; }
  // Calls fn for each live root in order; roots added meanwhile are not visited.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    const size_t n = slots_.size();
    for (size_t i = 0; i < n; ++i)
      if (GameObject* go = slots_[i]) fn(go);
  }
  std::vector<GameObject*> Snapshot() const;

 private:
  void Squeeze() const;
  mutable std::vector<GameObject*> slots_;
  size_t live_ = 0;
};

struct SceneData {
  int32_t handle = 0;
  std::string name;
  bool loaded = true;
  RootList roots;
};

class World {
 public:
  static World& Get();

  int32_t NextInstanceId() { return ++lastInstanceId_; }

  // Objects.
  GameObject* CreateGameObject(std::string name);
  void RegisterComponent(GameObject& owner, Component& component, std::type_index type);
  void SetActive(GameObject& go, bool value);
  void SetBehaviourEnabled(Behaviour& b, bool value);
  // Brings the cached hierarchy flag of an object and its subtree in step with its own flag and its
  // parent's, after either changed; subtrees whose flag is unchanged are not walked.
  static void UpdateActiveInHierarchy(GameObject& go);
  // After a parent change moved an object in or out of an active hierarchy.
  void OnHierarchyActiveChanged(GameObject& go, bool nowActive) { nowActive ? Activate(go) : Deactivate(go); }
  void ScheduleDestroy(Object* object, float delay);
  void DestroyNow(Object* object);
  void OnParentChanged(GameObject& go, Transform* oldParent, Transform* newParent);
  void MoveToScene(GameObject& root, int32_t sceneHandle);

  // Scenes.
  SceneData* FindScene(int32_t handle);
  SceneData* FindSceneByName(const std::string& name);
  SceneData& CreateScene(const std::string& name);
  int32_t activeScene() const { return activeScene_; }
  void SetActiveSceneHandle(int32_t handle) { activeScene_ = handle; }
  int32_t dontDestroyScene() const { return dontDestroyScene_; }
  std::vector<SceneData>& scenes() { return scenes_; }
  // Destroys the roots of a scene (callbacks run) and removes it.
  void UnloadScene(int32_t handle);
  void CollectObjects(std::vector<GameObject*>& out, bool includeInactive);
  // Depth first in scene and root order, without copying; stops at the first object `match` accepts.
  template <typename Fn>
  GameObject* FindObject(bool includeInactive, Fn&& match) {
    for (auto& scene : scenes_) {
      GameObject* found = nullptr;
      scene.roots.ForEach([&](GameObject* root) {
        if (!found) found = Walk(*root, includeInactive, match);
      });
      if (found) return found;
    }
    return nullptr;
  }

  // Player loop passes.
  void RunPendingStarts();
  void RunPass(BehaviourPass pass);
  void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);
  // How many places of the update order the walks have looked at: what the passes cost, for tests.
  uint64_t BehaviourVisits() const { return behaviours_.visits(); }
  void ProcessDestroys(bool frameEnd);
  void FlushGraveyard();
  void DestroyAll(bool withCallbacks);
  void Reset();

  // Runs a callback, logging instead of letting a failure escape.
  static void Guard(const char* what, const std::function<void()>& fn);

 private:
  World();
  template <typename Fn>
  static GameObject* Walk(GameObject& g, bool includeInactive, Fn& match);
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void SendEnable(Behaviour& b);
  void SendDisable(Behaviour& b);
  // leaveHole: the object leaves a hole in its parent's child list, squeezed when the destroys end.
  void DestroyObject(Object* object, bool leaveHole);
  void DestroyGameObject(GameObject& go, bool leaveHole = false);
  void DestroyComponent(Component& c);
  void ForgetBehaviour(Behaviour* b);
  void MarkDestroyed(GameObject& go);
  void RemoveFromRoots(GameObject& go);
  static void SetSceneHandle(GameObject& g, int32_t handle);
  // Stops what runs on the subtree's behaviours and lists the awoken ones, parents first.
  static void StopHosts(GameObject& g, std::vector<Behaviour*>& awoken);

  int32_t lastInstanceId_ = 0;
  uint64_t lastSequence_ = 0;
  int32_t lastSceneHandle_ = 0;
  int32_t activeScene_ = 0;
  int32_t dontDestroyScene_ = 0;
  std::vector<SceneData> scenes_;
  std::unordered_map<int32_t, std::shared_ptr<GameObject>> objects_;
  BehaviourOrder behaviours_;
  std::vector<Ref<Behaviour>> pendingStarts_;
  struct Scheduled {
    Ref<Object> object;
    float due;
  };
  std::vector<Scheduled> scheduled_;
  std::vector<std::shared_ptr<Object>> graveyard_;
  // Kept between frames with their capacity, so a frame that destroys many objects does not grow them anew.
  std::vector<Scheduled> due_;
  std::vector<std::shared_ptr<Object>> dead_;
  std::vector<Behaviour*> stopping_;  // awoken behaviours of the objects being destroyed, outer destroys first
  std::vector<Ref<Transform>> holedParents_;  // parents that lost children in this destroy pass
  friend class Application;
};

template <typename Fn>
GameObject* World::Walk(GameObject& g, bool includeInactive, Fn& match) {
  if (g.IsDestroyed() || (!includeInactive && !g.activeSelf_)) return nullptr;
  if (match(g)) return &g;
  for (Transform* child : g.transform_->children())
    if (GameObject* found = Walk(*child->gameObject_, includeInactive, match)) return found;
  return nullptr;
}

}  // namespace engine
