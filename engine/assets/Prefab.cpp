// Prefab loading and checking, and Instantiate for prefabs and live objects.
#include "engine/assets/Prefab.h"

#include "engine/assets/JsonText.h"
#include "engine/assets/ObjectTree.h"
#include "engine/assets/Resources.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Builds game objects from JSON object trees, whether the tree comes from a prefab file or is
// written out from a live object. Parse reads and indexes a prefab's document once, and Build
// reuses that index for each copy; Clone writes the original to a temporary document and builds
// from that. The four Instantiate functions only fill in a TreePlacement and hand it to Build or
// Clone, so placement rules belong in them and error handling in the two helpers.
std::string Label(const std::string& file) { return "Prefab '" + file + "'"; }

std::shared_ptr<Asset> LoadPrefab(const std::string& file, const std::string&) {
  ProfileScope scope("prefab parse");
  auto text = Resources::ReadFile(file);
  // The raw file name may carry a mount mark, so reading uses it while messages and the default
  // root name use the display form.
  return text ? Prefab::Parse(*text, Resources::DisplayName(file)) : nullptr;
}

// Runs during static initialisation. The loader table is a function-local static inside Resources,
// so the order in which source files are initialised does not matter.
const bool loaderRegistered = [] {
  Resources::RegisterLoader<Prefab>({".prefab.json"}, LoadPrefab);
  return true;
}();

Ref<GameObject> Build(const std::shared_ptr<Prefab>& prefab, const detail::TreePlacement& placement) {
  if (!prefab) {
    Debug::LogError("The Object you want to instantiate is null.");
    return nullptr;
  }
  ProfileScope scope("prefab instantiate");
  detail::TreeOptions options;
  options.label = Label(prefab->file);
  options.checked = true;  // when it was parsed
  const std::vector<detail::TreeRoot> roots = {{&prefab->document, ""}};
  // A cloned Prefab has its own document, while a copied `indexed` still points at the document of
  // its source. The addresses then differ and the clone gets an index of its own here, on its
  // first copy.
  if (!prefab->index || prefab->indexed != &prefab->document) {
    prefab->index = detail::IndexTrees(roots, options);
    prefab->indexed = prefab->index ? &prefab->document : nullptr;
    if (!prefab->index) return nullptr;
  }
  auto built = detail::BuildTrees(roots, options, placement, prefab->index.get());
  return built ? built->front() : nullptr;
}

Ref<GameObject> Clone(GameObject* original, detail::TreePlacement placement) {
  if (!original || original->IsDestroyed()) {
    Debug::LogError("The Object you want to instantiate is null.");
    return nullptr;
  }
  ProfileScope scope("object copy");
  detail::TreeOptions options;
  options.clone = true;
  options.label = "The copy of '" + original->name + "'";
  nlohmann::json document = detail::WriteTree(*original, options);
  // The document lives only for this call and differs for each copy, so no index is passed or
  // kept.
  auto built = detail::BuildTrees({{&document, ""}}, options, placement);
  return built ? built->front() : nullptr;
}

}  // namespace

std::shared_ptr<Prefab> Prefab::Parse(std::string_view text, std::string file) {
  auto prefab = std::make_shared<Prefab>();
  prefab->file = std::move(file);
  std::string why;
  auto document = TryParseJsonText(text, why);
  if (!document) {
    Debug::LogError(Label(prefab->file) + " is not valid JSON: " + why);
    return nullptr;
  }
  prefab->document = std::move(*document);
  // A root without a name is named after its file, as the asset is.
  if (prefab->document.is_object() && !prefab->document.contains("name")) {
    // For "ui/Panel.prefab.json" the part after the slash is "Panel.prefab.json", and the cut at
    // the first dot leaves "Panel". Without a slash, npos + 1 wraps to 0 and the whole name is
    // used.
    std::string base = prefab->file.substr(prefab->file.rfind('/') + 1);
    prefab->document["name"] = base.substr(0, base.find('.'));
  }
  detail::TreeOptions options;
  options.label = Label(prefab->file);
  prefab->index = detail::IndexTrees({{&prefab->document, ""}}, options);
  if (!prefab->index) return nullptr;
  // Taken from the document in its final place inside the shared Prefab; the address of the local
  // one would never match in Build.
  prefab->indexed = &prefab->document;
  return prefab;
}

Ref<GameObject> Instantiate(const std::shared_ptr<Prefab>& prefab, Transform* parent, bool worldPositionStays) {
  detail::TreePlacement placement;
  placement.parent = parent;
  placement.worldPositionStays = worldPositionStays;
  placement.nameSuffix = " (Clone)";
  return Build(prefab, placement);
}

Ref<GameObject> Instantiate(const std::shared_ptr<Prefab>& prefab, const Vector3& position, const Quaternion& rotation,
                            Transform* parent) {
  detail::TreePlacement placement;
  placement.parent = parent;
  placement.placeInWorld = true;
  placement.position = position;
  placement.rotation = rotation;
  placement.nameSuffix = " (Clone)";
  return Build(prefab, placement);
}

Ref<GameObject> Instantiate(GameObject* original, Transform* parent, bool worldPositionStays) {
  detail::TreePlacement placement;
  placement.parent = parent;
  placement.worldPositionStays = worldPositionStays;
  placement.nameSuffix = " (Clone)";
  // The original is read here, before Clone makes its own check, so null and destroyed objects
  // must be passed over and left for Clone to report. With a parent and no worldPositionStays
  // nothing is set, and the copy keeps its local values.
  if (original && !original->IsDestroyed() && (!parent || worldPositionStays)) {
    Transform* t = original->transform();
    placement.placeAtTop = true;
    placement.topPosition = t->position();
    placement.topRotation = t->rotation();
    if (parent) {
      // Under a parent the local scale would be multiplied by the parent's, so the world scale is
      // handed over as well; a root copy needs no such correction.
      placement.scaleAtTop = true;
      placement.topScale = t->lossyScale();
    }
  }
  return Clone(original, placement);
}

Ref<GameObject> Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                            Transform* parent) {
  detail::TreePlacement placement;
  placement.parent = parent;
  placement.placeInWorld = true;
  placement.position = position;
  placement.rotation = rotation;
  placement.nameSuffix = " (Clone)";
  return Clone(original, placement);
}

}  // namespace engine
