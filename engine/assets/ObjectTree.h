// Internal: object trees from JSON (prefabs, scene files, clones), checked whole before anything is built.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine::detail {

struct TreeOptions {
  // Names the document in fault lines: "Prefab 'Prefabs/A.prefab.json'" + " is malformed at /name: ...".
  std::string label;
  // Reference paths start with a root's name (scene files); otherwise below the single root (prefabs).
  bool sceneRoots = false;
  // Copies of live trees: exact node references, and objects and assets outside the document by index.
  bool clone = false;
  // The document's fields were checked whole when it was loaded (a prefab): building binds them without
  // checking them again; a fault found while binding still leaves nothing built.
  bool checked = false;
  std::vector<Ref<Object>> externals;
  std::vector<std::shared_ptr<Asset>> assets;
};

struct TreeRoot {
  const nlohmann::json* value;
  std::string pointer;  // where the tree sits in its document ("" or "/roots/0")
};

// Where a single built root goes.
struct TreePlacement {
  Transform* parent = nullptr;
  bool worldPositionStays = false;
  // World placement given while the root is still at the top, before it is parented.
  bool placeAtTop = false;
  Vector3 topPosition;
  Quaternion topRotation;
  bool scaleAtTop = false;
  Vector3 topScale;
  // World placement given after parenting.
  bool placeInWorld = false;
  Vector3 position;
  Quaternion rotation;
  std::string nameSuffix;
};

struct TreeBuild;
struct TreeIndex;
// The JSON pointer of an indexed node ("/roots/0/children/2"), rebuilt from its parents when a fault is reported.
std::string NodePointer(const TreeBuild& build, int node);

// The one error line of a fault: "<label> is malformed at <pointer>: <message>".
void LogFault(const TreeOptions& options, const std::string& pointer, const std::string& message);

// Checks shapes, component types, field values and references; false after one error line.
bool CheckTrees(const std::vector<TreeRoot>& roots, const TreeOptions& options);

// Checks as CheckTrees does and keeps what it found, so that the same documents, unchanged, are built again
// without indexing them again; null after one error line.
std::shared_ptr<const TreeIndex> IndexTrees(const std::vector<TreeRoot>& roots, const TreeOptions& options);

// Checks (or takes `index`, kept by IndexTrees for these very roots), then builds every object inactive, adds
// components, binds fields, places the root and only then activates, so Awake and OnEnable see every field
// set. Nothing, and one error line, on a fault: no half-built tree is left behind.
std::optional<std::vector<Ref<GameObject>>> BuildTrees(const std::vector<TreeRoot>& roots, const TreeOptions& options,
                                                       const TreePlacement& placement = {},
                                                       const TreeIndex* index = nullptr);

// A live tree as a prefab document, for cloning; fills the options' reference and asset tables.
nlohmann::json WriteTree(GameObject& root, TreeOptions& options);

}  // namespace engine::detail
