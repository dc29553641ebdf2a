// Scene files: LoadScene("Name") builds assets/Scenes/<Name>.scene.json (found without regard to letter case).
// The file is { "name": "...", "roots": [ object trees as in prefabs ] }; references name a root first
// ("Canvas/Window:Button").
#include <memory>
#include <string>

#include "engine/assets/ObjectTree.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Reads and checks the whole file; the build step owns the parsed document.
SceneManager::SceneBuild PrepareSceneFile(const std::string& name) {
  std::string path = "Scenes/" + name;
  if (!Resources::IsSafePath(path)) {
    Debug::LogError("Scene name refused: \"" + name + "\"");
    return {};
  }
  auto file = Resources::Resolve(path, {".scene.json"});
  if (!file) return {};
  auto options = std::make_shared<detail::TreeOptions>();
  options->label = "Scene '" + Resources::DisplayName(*file) + "'";
  options->sceneRoots = true;
  auto text = Resources::ReadFile(*file);
  if (!text) {
    Debug::LogError(options->label + " cannot be read");
    return {};
  }
  auto document = std::make_shared<nlohmann::json>();
  try {
    *document = nlohmann::json::parse(*text);
  } catch (const nlohmann::json::parse_error& e) {
    Debug::LogError(options->label + " is not valid JSON: " + e.what());
    return {};
  }
  auto fault = [&](const std::string& pointer, const std::string& message) {
    detail::LogFault(*options, pointer, message);
    return SceneManager::SceneBuild{};
  };
  if (!document->is_object()) return fault("", "expected an object");
  if (auto it = document->find("name"); it != document->end() && !it->is_string())
    return fault("/name", "expected a string");
  auto roots = document->find("roots");
  if (roots == document->end()) return fault("", "a scene needs \"roots\"");
  if (!roots->is_array()) return fault("/roots", "expected an array");
  std::vector<detail::TreeRoot> trees;
  for (size_t i = 0; i < roots->size(); ++i) trees.push_back({&(*roots)[i], "/roots/" + std::to_string(i)});
  if (!detail::CheckTrees(trees, *options)) return {};
  return [document, options, trees] { return detail::BuildTrees(trees, *options).has_value(); };
}

const bool sourceInstalled = [] {
  SceneManager::SetSceneSource(PrepareSceneFile);
  return true;
}();

}  // namespace

}  // namespace engine
