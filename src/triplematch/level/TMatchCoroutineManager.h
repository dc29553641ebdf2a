// The mode's runner of routines that wait across frames, grouped by name; one runner object per group,
// all under one root kept across scene loads.
#pragma once
#include <string>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"
#include "framework/core/CoroutineManager.h"
#include "framework/core/SubSystem.h"

class TMatchCoroutineManager : public Framework::GlobalSystem<TMatchCoroutineManager>, public Framework::IInitable {
 public:
  TMatchCoroutineManager();
  void Init() override;
  void Release() override;

  Framework::MBCoroutine* GetOrCreateRunner(const std::string& group);
  // An empty handle for an empty routine.
  engine::Coroutine StartCoroutine(engine::Routine routine, const std::string& group);
  void StopCoroutine(const engine::Coroutine& handle, const std::string& group);
  void StopAllCoroutines(const std::string& group);

  engine::GameObject* rootObject() const { return root.get(); }

 private:
  std::unordered_map<std::string, engine::Ref<Framework::MBCoroutine>> mbs;
  engine::Ref<engine::GameObject> root;
};
