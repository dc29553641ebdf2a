// A handle to a loaded scene, and the scene manager: load at once or in the background.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

struct Scene {
  int32_t handle = 0;

  bool IsValid() const;
  bool isLoaded() const;
  const std::string& name() const;
  int32_t rootCount() const;
  std::vector<Ref<GameObject>> GetRootGameObjects() const;
  bool operator==(const Scene& other) const { return handle == other.handle; }
};

class SceneManager {
 public:
  // Makes a scene loadable by name; `build` creates its root objects in it.
  static void RegisterScene(const std::string& name, std::function<void()> build);
  // Consulted for names nobody registered (scene files): checks the named scene whole and returns
  // its build step, or nothing (after its own error line) when there is no such scene or it is faulty.
  using SceneBuild = std::function<bool()>;
  static void SetSceneSource(std::function<SceneBuild(const std::string& name)> source);
  static bool CanLoad(const std::string& name);

  // Loads at once. Single mode destroys every root not kept with DontDestroyOnLoad.
  // False (with an error line) for an unknown scene.
  static bool LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads over the next frames; progress stops at 0.9 while activation is held.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);

  static Scene GetActiveScene();
  static bool SetActiveScene(Scene scene);
  static Scene GetSceneByName(std::string_view name);
  static int32_t sceneCount();
  static Scene GetSceneAt(int32_t index);

  static Event<Scene, LoadSceneMode>& sceneLoaded();
  static Event<Scene>& sceneUnloaded();
  static Event<Scene, Scene>& activeSceneChanged();

  // Player loop: advances background loads.
  static void ProcessOperations();
  static void Reset();
};

}  // namespace engine
