// Internal: the engine's live state — objects, behaviours in update order, scenes, pending work.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

namespace engine {

struct SceneData {
  int32_t handle = 0;
  std::string name;
  bool loaded = true;
  std::vector<GameObject*> roots;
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

  // Player loop passes.
  void RunPendingStarts();
  void RunPass(void (Behaviour::*method)());
  void ForEachBehaviour(const std::function<void(Behaviour&)>& fn);
  void ProcessDestroys(bool frameEnd);
  void FlushGraveyard();
  void DestroyAll(bool withCallbacks);
  void Reset();

  // Runs a callback, logging instead of letting a failure escape.
  static void Guard(const char* what, const std::function<void()>& fn);

 private:
  World();
  void Activate(GameObject& go);
  void Deactivate(GameObject& go);
  void SendEnable(Behaviour& b);
  void SendDisable(Behaviour& b);
  void DestroyGameObject(GameObject& go);
  void DestroyComponent(Component& c);
  void ForgetBehaviour(Behaviour* b);
  void MergePendingBehaviours();
  void CompactBehaviours();
  void MarkDestroyed(GameObject& go);
  void RemoveFromRoots(GameObject& go);

  int32_t lastInstanceId_ = 0;
  uint64_t lastSequence_ = 0;
  int32_t lastSceneHandle_ = 0;
  int32_t activeScene_ = 0;
  int32_t dontDestroyScene_ = 0;
  std::vector<SceneData> scenes_;
  std::unordered_map<int32_t, std::shared_ptr<GameObject>> objects_;
  std::vector<Behaviour*> behaviours_;  // update order; null slots are compacted after a pass
  std::vector<Behaviour*> pendingBehaviours_;
  std::vector<Ref<Behaviour>> pendingStarts_;
  struct Scheduled {
    Ref<Object> object;
    float due;
  };
  std::vector<Scheduled> scheduled_;
  std::vector<std::shared_ptr<Object>> graveyard_;
  int passDepth_ = 0;
  friend class Application;
};

}  // namespace engine
