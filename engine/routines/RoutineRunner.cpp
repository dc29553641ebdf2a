// The host-less routine runner: a hidden object kept across scene loads that hosts routines for plain code.
#include "engine/core/GameObject.h"
#include "engine/routines/Routine.h"

namespace engine {

namespace {
class RoutineRunnerHost : public Behaviour {};

// A Ref reads as null once the object is destroyed or the engine reset, so the host is
// made again on the next start.
Ref<RoutineRunnerHost>& host() {
  static Ref<RoutineRunnerHost> instance;
  return instance;
}

RoutineRunnerHost& EnsureHost() {
  auto& h = host();
  if (!h) {
    auto go = GameObject::Create("[RoutineRunner]");
    DontDestroyOnLoad(go);
    h = go->AddComponent<RoutineRunnerHost>();
  } else if (!h->gameObject()->activeSelf()) {
    h->gameObject()->SetActive(true);
  }
  return *h;
}
}  // namespace

Coroutine RoutineRunner::Start(Routine routine) { return EnsureHost().StartCoroutine(std::move(routine)); }

void RoutineRunner::Stop(const Coroutine& handle) {
  if (auto& h = host()) h->StopCoroutine(handle);
}

}  // namespace engine
