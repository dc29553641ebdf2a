// Scenes: registered builders, loads at once and in the background, the active scene.
#include "engine/core/Scene.h"

#include <deque>
#include <map>

#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// One queued request. framesWaited stays 0 until ProcessOperations first reaches a load at the
// front; an unload uses neither it nor mode.
struct PendingLoad {
  std::shared_ptr<AsyncOperation> op;
  std::string name;
  LoadSceneMode mode;
  bool unload = false;
  int framesWaited = 0;
};
struct SceneState {
  std::map<std::string, std::function<void()>> builders;
  // Asked only for names that have no registered builder.
  std::function<SceneManager::SceneBuild(const std::string&)> source;
  std::deque<PendingLoad> pending;
  Event<Scene, LoadSceneMode> loaded;
  Event<Scene> unloaded;
  Event<Scene, Scene> activeChanged;
};
SceneState& state() {
  static SceneState s;
  return s;
}
// Scene::name returns a reference, so a scene that isn't found needs an empty string that outlives
// the call.
const std::string& EmptyName() {
  static const std::string empty;
  return empty;
}
}  // namespace

bool Scene::IsValid() const { return handle != 0 && World::Get().FindScene(handle) != nullptr; }
bool Scene::isLoaded() const {
  SceneData* s = World::Get().FindScene(handle);
  return s && s->loaded;
}
const std::string& Scene::name() const {
  SceneData* s = World::Get().FindScene(handle);
  return s ? s->name : EmptyName();
}
int32_t Scene::rootCount() const {
  SceneData* s = World::Get().FindScene(handle);
  return s ? static_cast<int32_t>(s->roots.size()) : 0;
}
std::vector<Ref<GameObject>> Scene::GetRootGameObjects() const {
  std::vector<Ref<GameObject>> out;
  if (SceneData* s = World::Get().FindScene(handle))
    s->roots.ForEach([&](GameObject* go) { out.emplace_back(go); });
  return out;
}

void SceneManager::RegisterScene(const std::string& name, std::function<void()> build) {
  // Registering a name again replaces its builder.
  state().builders[name] = std::move(build);
}

void SceneManager::SetSceneSource(std::function<SceneBuild(const std::string&)> source) {
  state().source = std::move(source);
}


namespace {
// The build step of a scene, checked before anything of the current scenes is touched.
SceneManager::SceneBuild Prepare(const std::string& name) {
  auto& s = state();
  auto it = s.builders.find(name);
  if (it != s.builders.end()) {
    // The step holds its own copy of the builder, so it stays usable if the name is registered
    // again while it runs. It reports success whenever Guard returns; only a step from the source
    // can return false.
    auto build = it->second;
    return [build] {
      World::Guard("scene build", build);
      return true;
    };
  }
  // With neither a builder nor a source the result is an empty function, which CanLoad and
  // LoadScene take as "not loadable".
  return s.source ? s.source(name) : SceneManager::SceneBuild{};
}
}  // namespace

bool SceneManager::CanLoad(const std::string& name) { return static_cast<bool>(Prepare(name)); }

bool SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  auto& s = state();
  // Resolved before anything is unloaded, so an unknown name leaves the current scenes as they
  // were.
  SceneBuild build = Prepare(name);
  if (!build) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return false;
  }
  World& world = World::Get();
  // Taken before the unloading below, so activeChanged can still name the scene that was active
  // when the call began.
  Scene previousActive{world.activeScene()};
  if (mode == LoadSceneMode::Single) {
    ProfileScope unloading("scene unload");
    // The handles are collected first, so the scene list isn't walked while scenes are being
    // removed from it.
    std::vector<int32_t> handles;
    for (auto& scene : world.scenes())
      if (scene.handle != world.dontDestroyScene()) handles.push_back(scene.handle);
    for (int32_t h : handles) {
      world.UnloadScene(h);
      s.unloaded.Invoke(Scene{h});
    }
  }
  SceneData& data = world.CreateScene(name);
  Scene scene{data.handle};
  int32_t keepActive = world.activeScene();
  world.SetActiveSceneHandle(scene.handle);  // the build creates its roots here
  bool built = false;
  {
    ProfileScope building("scene build");
    built = build();
  }
  // In Single mode the old scenes are already gone, so an empty "Untitled" scene becomes the
  // active one; an additive load goes back to the scene that was active before. Neither loaded nor
  // activeChanged is raised.
  if (!built) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded");
    world.UnloadScene(scene.handle);
    if (mode == LoadSceneMode::Single) world.SetActiveSceneHandle(world.CreateScene("Untitled").handle);
    else world.SetActiveSceneHandle(keepActive);
    return false;
  }
  // An additive load leaves the active scene as it was, unless the build itself unloaded that
  // scene; then the new one stays active.
  if (mode == LoadSceneMode::Additive) world.SetActiveSceneHandle(world.FindScene(keepActive) ? keepActive : scene.handle);
  {
    ProfileScope told("scene loaded listeners");
    s.loaded.Invoke(scene, mode);
  }
  // Read again only now, because a loaded listener may have changed the active scene.
  Scene nowActive{world.activeScene()};
  if (!(nowActive == previousActive)) s.activeChanged.Invoke(previousActive, nowActive);
  return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto& s = state();
  // The source isn't asked about the name yet. If it has no such scene, that shows only when
  // LoadScene runs, so a non-null operation doesn't promise a loadable scene.
  if (!s.builders.count(name) && !s.source) {
    Debug::LogError("Scene '" + name + "' couldn't be loaded because it has not been added to the build settings");
    return nullptr;
  }
  auto op = std::make_shared<AsyncOperation>();
  s.pending.push_back({op, name, mode, false, 0});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  state().pending.push_back({op, name, LoadSceneMode::Additive, true, 0});
  return op;
}

// Unloads at the front run at once, while a load needs at least two calls: one to report 0.9 and a
// later one to activate. With unload A, load B and load C queued, the first call unloads A and
// brings B to 0.9, the second activates B, the third brings C to 0.9 and the fourth activates C.
void SceneManager::ProcessOperations() {
  auto& s = state();
  // One operation at a time, in request order; a held activation blocks the ones behind it.
  while (!s.pending.empty()) {
    PendingLoad& front = s.pending.front();
    if (front.unload) {
      // The fields are copied out because pop_front destroys the entry that front refers to.
      // Popping before the unload also lets listeners queue further work or call Reset without
      // disturbing this entry.
      auto op = front.op;
      std::string name = front.name;
      s.pending.pop_front();
      if (SceneData* data = World::Get().FindSceneByName(name)) {
        int32_t h = data->handle;
        World::Get().UnloadScene(h);
        s.unloaded.Invoke(Scene{h});
      }
      op->Complete();
      continue;
    }
    // A held activation whose every holder has let go (its routine stopped, its owner destroyed) can never be
    // given: it is dropped, or it would block every load behind it for good.
    if (!front.op->allowSceneActivation && front.op.use_count() == 1) {
      Debug::LogWarning("Scene '" + front.name + "': its load was held and then given up; the loads behind it go on");
      s.pending.pop_front();
      continue;
    }
    if (front.framesWaited == 0) {
      front.framesWaited = 1;
      front.op->SetProgress(0.9f);  // the data is read; only activation is left
      return;
    }
    if (!front.op->allowSceneActivation) return;
    // Taken off the queue before LoadScene, whose build and listeners may change the queue
    // themselves.
    auto op = front.op;
    std::string name = front.name;
    LoadSceneMode mode = front.mode;
    s.pending.pop_front();
    LoadScene(name, mode);
    // Completes even when LoadScene returned false, so waiters are released; they must check the
    // scene to learn whether it loaded.
    op->Complete();
    return;
  }
}

Scene SceneManager::GetActiveScene() { return Scene{World::Get().activeScene()}; }

bool SceneManager::SetActiveScene(Scene scene) {
  World& world = World::Get();
  // The don't-destroy scene is refused, as are handles the world no longer knows.
  if (!scene.IsValid() || scene.handle == world.dontDestroyScene()) return false;
  Scene previous{world.activeScene()};
  world.SetActiveSceneHandle(scene.handle);
  if (!(previous == scene)) state().activeChanged.Invoke(previous, scene);
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  SceneData* s = World::Get().FindSceneByName(std::string(name));
  return Scene{s ? s->handle : 0};
}

int32_t SceneManager::sceneCount() {
  int32_t n = 0;
  for (auto& s : World::Get().scenes())
    if (s.handle != World::Get().dontDestroyScene()) ++n;
  return n;
}

// Indexes skip the don't-destroy scene, matching sceneCount: with A, don't-destroy, B, index 1 is
// B. A negative or too large index matches nothing and gives a default Scene.
Scene SceneManager::GetSceneAt(int32_t index) {
  int32_t n = 0;
  for (auto& s : World::Get().scenes()) {
    if (s.handle == World::Get().dontDestroyScene()) continue;
    if (n++ == index) return Scene{s.handle};
  }
  return Scene{};
}

Event<Scene, LoadSceneMode>& SceneManager::sceneLoaded() { return state().loaded; }
Event<Scene>& SceneManager::sceneUnloaded() { return state().unloaded; }
Event<Scene, Scene>& SceneManager::activeSceneChanged() { return state().activeChanged; }

void SceneManager::Reset() {
  auto& s = state();
  // Pending operations are dropped without being completed, so code must not wait on one across a
  // reset.
  s.pending.clear();
  s.loaded.RemoveAll();
  s.unloaded.RemoveAll();
  s.activeChanged.RemoveAll();
  // Registered scenes and the scene source are part of the build and stay.
}

}  // namespace engine
