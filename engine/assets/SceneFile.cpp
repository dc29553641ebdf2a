// Scene files: reading, checking and the scene source that finds them by name.
#include "engine/assets/SceneFile.h"

#include <memory>

#include "engine/assets/JsonText.h"
#include "engine/assets/ObjectTree.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

namespace engine {

// Turns a scene name into a build step that is run later, after everything that can be refused has
// been checked. PrepareSceneFile finds and reads the file, then hands its text to ParseSceneFile,
// which parses it and checks its shape and its object trees. An empty SceneBuild stands for
// failure at each stage, so no objects are built from a document that fails a check. The source is
// installed during static initialisation.
SceneManager::SceneBuild ParseSceneFile(std::string_view text, const std::string& label) {
  auto options = std::make_shared<detail::TreeOptions>();
  options->label = label;
  options->sceneRoots = true;
  std::string why;
  auto parsed = TryParseJsonText(text, why);
  if (!parsed) {
    Debug::LogError(label + " is not valid JSON: " + why);
    return {};
  }
  // The trees hold raw pointers into this document's "roots" array, so the returned lambda shares
  // ownership to keep them valid until the build runs.
  auto document = std::make_shared<nlohmann::json>(std::move(*parsed));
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
  // The second root, for instance, gets the pointer "/roots/1", which fault lines can then name.
  for (size_t i = 0; i < roots->size(); ++i) trees.push_back({&(*roots)[i], "/roots/" + std::to_string(i)});
  if (!detail::CheckTrees(trees, *options)) return {};
  return [document, options, trees] { return detail::BuildTrees(trees, *options).has_value(); };
}

namespace {

// Reads and checks the whole file; the build step owns the parsed document.
SceneManager::SceneBuild PrepareSceneFile(const std::string& name) {
  std::string path = "Scenes/" + name;
  if (!Resources::IsSafePath(path)) {
    Debug::LogError("Scene name refused: \"" + name + "\"");
    return {};
  }
  auto file = Resources::Resolve(path, {".scene.json"});
  // An absent file gives an empty build without an error line here, unlike a refused name or an
  // unreadable file.
  if (!file) return {};
  std::string label = "Scene '" + Resources::DisplayName(*file) + "'";
  auto text = Resources::ReadFile(*file);
  if (!text) {
    Debug::LogError(label + " cannot be read");
    return {};
  }
  return ParseSceneFile(*text, label);
}

const bool sourceInstalled = [] {
  SceneManager::SetSceneSource(PrepareSceneFile);
  return true;
}();

}  // namespace

}  // namespace engine
