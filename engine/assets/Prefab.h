// Prefab assets (JSON object trees) and Instantiate: copies of prefabs and of live objects.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

namespace detail {
struct TreeIndex;
}

// A prefab file "<path>.prefab.json", loaded by Resources::Load<Prefab>(path). The document is an
// object tree:
//   { "name": "Panel", "active": true, "layer": 5, "tag": "Untagged",
//     "components": [ { "type": "Transform", "position": [0, 0, 0], "rotation": [0, 0, 90], "scale": [1, 1, 1] },
//                     { "type": "MyBehaviour", "enabled": true, "speed": 2.5, "target": "Root/TapButton" } ],
//     "children": [ ... the same shape ... ] }
// Components are created by registered class name and their members read by the names given with
// ENGINE_SERIALIZE (Serialization.h); unknown members are ignored and missing ones keep their defaults.
// A first entry of type "Transform" (or a class derived from it) sets the object's own transform.
// References to objects of the same tree are paths below the prefab root: "Root/TapButton" (an object),
// "Root/TapButton:Button" or {"path": "Root/TapButton", "component": "Button"} (a component; without a
// type, the first component of the field's class), "." (the root itself), null (none). Asset fields are
// resource paths. A file is checked whole when loaded; a fault gives no prefab and one error line naming
// the file and the JSON pointer of the fault.
class Prefab : public Asset {
 public:
  nlohmann::json document;  // not changed once parsed: copies are built from what was found in it then
  std::string file;  // relative to the asset folder, for fault lines

  // Parses and checks a document; null, with one error line, when it is malformed.
  static std::shared_ptr<Prefab> Parse(std::string_view text, std::string file);
  ENGINE_ASSET_CLONE(Prefab)

  // The document's objects, components and fields as the check found them, so that each copy does not read
  // the document's shape again; kept with the document it was found in (a cloned asset finds its own).
  std::shared_ptr<const detail::TreeIndex> index;
  const nlohmann::json* indexed = nullptr;
};

// A copy of a prefab; its root is named "<name> (Clone)". Without `worldPositionStays` the root keeps
// the prefab's placement relative to `parent`; with it, the same placement in the world. Fields are set
// before Awake and OnEnable run. Null, with an error line, when the prefab cannot be built.
Ref<GameObject> Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent = nullptr,
                            bool worldPositionStays = false);
// A copy placed at a world position and rotation, under `parent` when one is given.
Ref<GameObject> Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

// A copy of a live object tree (its serialised fields; references into the tree point into the copy,
// references outside it are kept). Without a parent the copy is a root at the original's world position
// and rotation; with one, `worldPositionStays` keeps the original's world placement, otherwise its local
// values under the new parent.
Ref<GameObject> Instantiate(GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
Ref<GameObject> Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent = nullptr);
inline Ref<GameObject> Instantiate(const Ref<GameObject>& original, Transform* parent = nullptr,
                                   bool worldPositionStays = false) {
  return Instantiate(original.get(), parent, worldPositionStays);
}
inline Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Vector3& position,
                                   const Quaternion& rotation, Transform* parent = nullptr) {
  return Instantiate(original.get(), position, rotation, parent);
}

}  // namespace engine
