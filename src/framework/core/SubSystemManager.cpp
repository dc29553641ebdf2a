// Sub-system manager passes and the sub-system delay helper.
#include "framework/core/SubSystemManager.h"

#include <thread>

#include "engine/core/LoopHooks.h"
#include "engine/core/Time.h"
#include "sdk/util/DebugUtil.h"

namespace Framework {

namespace detail {
// Sorts sub-systems into named groups and drives them through start, update, pause and release,
// using dynamic_cast to find which calls each one takes. The groups hold every sub-system in the
// order added; two flat lists repeat those wanting frame or pause calls.
void RegisterSingletonReset(std::function<void()> reset) { engine::Application::AddResetHook(std::move(reset)); }
}  // namespace detail

void SubSystem::DelayCareDestory(int millisecondsDelay, std::function<void(bool)> then) {
  // Completes on the main thread once the delay has passed on the frame clock.
  auto self = shared_from_this();
  auto due = std::make_shared<float>(engine::Time::realtimeSinceStartup() + millisecondsDelay / 1000.0f);
  // Shared because the callback needs its own token to unhook itself, and the token is known only
  // after AddUntilReset returns.
  auto token = std::make_shared<engine::EventToken>(0);
  *token = engine::LoopHooks::AddUntilReset(engine::LoopPhase::AfterUpdate, [self, due, token, then] {
    if (engine::Time::realtimeSinceStartup() + 1e-6f < *due) return;
    engine::Application::RemoveLoopHook(engine::LoopPhase::AfterUpdate, *token);
    // Enable is read when the delay ends, not when it was requested.
    if (then) then(self->Enable);
  });
}

SubSystemManager::SubSystemManager() {
  _groups.reserve(defaultGroupCapacity);
  _updateList.reserve(defaultGroupCapacity);
  _appPauseList.reserve(defaultGroupCapacity);
}

bool SubSystemManager::AddGroup(const std::string& name) {
  if (_groupDict.count(name)) {
    QuenlowSDK::DebugUtil::LogError(
        "SubSystemManager AddGroup failed, manager has already contains group of name: {0}", name);
    return false;
  }
  auto group = std::make_unique<Group>();
  group->name = name;
  group->subSystems.reserve(16);
  // The group lives on the heap, so this pointer stays valid when _groups grows.
  Group* raw = group.get();
  _groups.push_back(std::move(group));
  _groupDict[name] = raw;
  _currentGroup = raw;
  return true;
}

SubSystemManager::Group* SubSystemManager::ChooseGroup(const std::string& groupName) {
  // Null while no group has been made.
  if (groupName.empty()) return _currentGroup;
  auto it = _groupDict.find(groupName);
  if (it != _groupDict.end()) return it->second;
  AddGroup(groupName);
  return _groupDict[groupName];
}

void SubSystemManager::Add(Group& group, const std::shared_ptr<SubSystem>& subSystem) {
  if (auto* initable = dynamic_cast<IInitable*>(subSystem.get())) initable->Init();
  if (auto* global = dynamic_cast<IGlobal*>(subSystem.get())) global->ToGlobal();
  group.subSystems.push_back(subSystem);
  if (dynamic_cast<IUpdatable*>(subSystem.get())) _updateList.push_back(subSystem);
  if (dynamic_cast<IOnApplicationPause*>(subSystem.get())) _appPauseList.push_back(subSystem);
  // Set last, since an Init that adds elsewhere would move the current group.
  _currentGroup = &group;
}

void SubSystemManager::Start() {
  for (size_t g = 0; g < _groups.size(); ++g) {
    auto& list = _groups[g]->subSystems;
    for (size_t i = 0; i < list.size(); ++i)
      if (auto* s = dynamic_cast<IStart*>(list[i].get())) s->Start();
  }
}

void SubSystemManager::Update(float deltaTime) {
  // Indexed because an Update that adds a sub-system may reallocate the list. Enable is not
  // checked here; ProfilerSystem tests it itself.
  for (size_t i = 0; i < _updateList.size(); ++i)
    if (auto* u = dynamic_cast<IUpdatable*>(_updateList[i].get())) u->Update(deltaTime);
}

void SubSystemManager::OnApplicationPause(bool pauseStatus) {
  for (size_t i = 0; i < _appPauseList.size(); ++i)
    if (auto* p = dynamic_cast<IOnApplicationPause*>(_appPauseList[i].get())) p->OnApplicationPause(pauseStatus);
}

void SubSystemManager::Release() {
  // Backwards, so later sub-systems go before those they may rely on. Decrementing inside the test
  // suits an unsigned index: size 3 visits 2, 1, 0.
  for (size_t g = _groups.size(); g-- > 0;) {
    auto& list = _groups[g]->subSystems;
    for (size_t i = list.size(); i-- > 0;)
      if (auto* s = dynamic_cast<IInitable*>(list[i].get())) s->Release();
  }
  _updateList.clear();
  _appPauseList.clear();
  _groups.clear();
  _groupDict.clear();
  _currentGroup = nullptr;
}

}  // namespace Framework
