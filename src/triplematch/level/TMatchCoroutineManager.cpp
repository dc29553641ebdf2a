// The mode's grouped routine runners.
#include "triplematch/level/TMatchCoroutineManager.h"

#include "engine/core/World.h"

TMatchCoroutineManager::TMatchCoroutineManager() {
  root = engine::GameObject::Create("TMatchCoroutineManager");
  engine::DontDestroyOnLoad(root);
}

// Only renames the root; it does not create a new one after Release.
void TMatchCoroutineManager::Init() {
  if (root) root->name = "TMatchCoroutineManager";
}

// The runners are children of the root and go with it. Without a root GetOrCreateRunner returns
// null, so later starts give empty handles.
void TMatchCoroutineManager::Release() {
  if (root) engine::DestroyImmediate(root.get());
  root = engine::Ref<engine::GameObject>();
  mbs.clear();
}

Framework::MBCoroutine* TMatchCoroutineManager::GetOrCreateRunner(const std::string& group) {
  auto it = mbs.find(group);
  // A group whose stored runner is no longer valid falls through and gets a new one under the same
  // name.
  if (it != mbs.end() && it->second) return it->second.get();
  if (!root) return nullptr;
  auto go = engine::GameObject::Create(group);
  go->transform()->SetParent(root->transform(), false);
  auto runner = go->AddComponent<Framework::MBCoroutine>();
  mbs[group] = runner;
  return runner.get();
}

engine::Coroutine TMatchCoroutineManager::StartCoroutine(engine::Routine routine, const std::string& group) {
  if (!routine.IsValid()) return {};
  auto* runner = GetOrCreateRunner(group);
  return runner ? runner->StartCoroutine(std::move(routine)) : engine::Coroutine{};
}

// The group must be the one the routine was started with, since only that runner is asked. An
// unknown group is ignored, and no runner is created for it.
void TMatchCoroutineManager::StopCoroutine(const engine::Coroutine& handle, const std::string& group) {
  if (!handle) return;
  auto it = mbs.find(group);
  if (it != mbs.end() && it->second) it->second->StopCoroutine(handle);
}

void TMatchCoroutineManager::StopAllCoroutines(const std::string& group) {
  auto it = mbs.find(group);
  if (it != mbs.end() && it->second) it->second->StopAllCoroutines();
}
