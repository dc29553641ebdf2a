// Object trees from JSON: index and checks, building inactive, binding fields, activation, and writing clones.
#include "engine/assets/ObjectTree.h"

#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/SpriteLookup.h"

#include <cxxabi.h>

#include <cstdlib>
#include <unordered_map>

#include "engine/assets/Resources.h"
#include "engine/assets/Serialization.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace engine {

namespace detail {

using nlohmann::json;

// Nodes keep no JSON pointer: a deep tree would hold the square of its depth in path text. The pointer
// of a fault is rebuilt from the parent chain (NodePointer).
struct TreeNode {
  // Points into the caller's JSON, so an index kept by IndexTrees is valid only while those
  // documents stay alive and unchanged.
  const nlohmann::json* value = nullptr;
  int parent = -1;
  size_t slot = 0;  // index in the parent's "children", or of the root in the document's roots
  std::vector<int> children;
  std::string name;
  std::vector<std::string> types;  // of the component entries, in order
  bool active = true;
  int32_t layer = -1;  // none given
  std::optional<std::string> tag;
};

// The flattened result of indexing. Nodes refer to each other by position in one vector, so the
// whole index can be moved without fixing up links.
struct TreeIndex {
  std::vector<TreeNode> nodes;  // depth first, parents before children
  std::vector<int> tops;
  // What each component entry binds: the fields its built component reads and their values in the entry, found
  // by the first build (the class made from an entry's type is always the same) until fields are added.
  struct EntryFields {
    // No component has type void, so a fresh entry fails the type comparison in BoundFields and
    // gets filled.
    std::type_index type = typeid(void);
    std::vector<std::pair<const SerializedField*, const json*>> fields;
  };
  // Indexed by node, then by component entry. It is filled through a const index while building,
  // so builds that share an index also share this writable state and must not run at the same time
  // on different threads.
  mutable std::vector<std::vector<EntryFields>> bound;
  mutable uint64_t boundGeneration = 0;
};

struct TreeBuild {
  const TreeOptions* options = nullptr;
  const std::vector<TreeRoot>* roots = nullptr;
  TreeIndex own;
  // A copied or moved TreeBuild would still point at the source's own index, so each one is used
  // where it was constructed.
  const TreeIndex* index = &own;  // own, or one kept from an earlier indexing of the same documents
  const std::vector<TreeNode>& nodes() const { return index->nodes; }
  const std::vector<int>& tops() const { return index->tops; }
  // While binding: the built object of each node and the component of each entry.
  std::vector<GameObject*> objects;
  std::vector<std::vector<Component*>> components;
};

struct TreeWrite {
  TreeOptions* options = nullptr;
  // Number fills this for the whole tree before any field is written. A target found here becomes
  // a node reference, and one that is absent goes to the externals table.
  std::unordered_map<const Object*, std::pair<int, int>> inTree;  // -> node, entry (-1 for the object)
  std::unordered_map<const Object*, size_t> externals;
  std::unordered_map<const Asset*, size_t> assets;
};

}  // namespace detail

namespace {

using nlohmann::json;
using detail::TreeBuild;
using detail::TreeIndex;
using detail::TreeNode;
using detail::TreeOptions;
using detail::TreeRoot;
using nlohmann::json;

// Placement as serialised fields: Transform and every class derived from it.
const bool transformFieldsRegistered = [] {
  Serialization::RegisterProperty<Transform>("position", &Transform::localPosition, &Transform::SetLocalPosition);
  Serialization::RegisterProperty<Transform>("rotation", &Transform::localRotation, &Transform::SetLocalRotation);
  Serialization::RegisterProperty<Transform>("scale", &Transform::localScale, &Transform::SetLocalScale);
  Serialization::RegisterProperty<Behaviour>("enabled", &Behaviour::enabled, &Behaviour::SetEnabled);
  return true;
}();

std::string Quote(const std::string& text) { return "\"" + text + "\""; }

// Objects nest no deeper than this; indexing and building recurse once per level.
constexpr int kMaxTreeDepth = 128;

// Appends a node and then its subtree, depth first. Nodes are addressed by index and not by
// reference, because the recursive calls grow the vector and may move its elements.
void IndexNode(TreeBuild& b, const json& v, int parent, size_t slot, int depth) {
  std::vector<TreeNode>& nodes = b.own.nodes;
  int index = static_cast<int>(nodes.size());
  // A placeholder with parent and slot goes in before any check, because NodePointer reads both
  // from the vector when a fault is reported for this node.
  nodes.emplace_back();
  nodes.back().parent = parent;
  nodes.back().slot = slot;
  auto fail = [&](const std::string& member, const std::string& message) {
    std::string at = detail::NodePointer(b, index);
    throw SerializeError(member.empty() ? at : at + "/" + member, message);
  };
  // Roots are indexed at depth 1, so level 128 is accepted and level 129 fails.
  if (depth > kMaxTreeDepth) fail("", "objects nest deeper than " + std::to_string(kMaxTreeDepth) + " levels");
  if (!v.is_object()) fail("", "expected an object");
  TreeNode node;
  node.value = &v;
  node.parent = parent;
  node.slot = slot;
  node.name = "GameObject";
  if (auto it = v.find("name"); it != v.end()) {
    if (!it->is_string()) fail("name", "expected a string");
    node.name = it->get<std::string>();
  }
  if (auto it = v.find("active"); it != v.end()) {
    if (!it->is_boolean()) fail("active", "expected true or false");
    node.active = it->get<bool>();
  }
  if (auto it = v.find("layer"); it != v.end()) {
    if (!it->is_number_integer() || it->get<int64_t>() < 0 || it->get<int64_t>() > 31)
      fail("layer", "expected a layer number from 0 to 31");
    node.layer = it->get<int32_t>();
  }
  if (auto it = v.find("tag"); it != v.end()) {
    if (!it->is_string()) fail("tag", "expected a string");
    node.tag = it->get<std::string>();
  }
  if (auto it = v.find("components"); it != v.end()) {
    if (!it->is_array()) fail("components", "expected an array");
    for (size_t k = 0; k < it->size(); ++k) {
      const json& entry = (*it)[k];
      std::string at = "components/" + std::to_string(k);
      if (!entry.is_object()) fail(at, "expected an object");
      auto type = entry.find("type");
      if (type == entry.end()) fail(at, "a component needs a \"type\"");
      if (!type->is_string()) fail(at + "/type", "expected a string");
      std::string name = type->get<std::string>();
      if (!ComponentRegistry::Has(name)) fail(at + "/type", "unknown component type " + Quote(name));
      node.types.push_back(name);
    }
  }
  const json* children = nullptr;
  if (auto it = v.find("children"); it != v.end()) {
    if (!it->is_array()) fail("children", "expected an array");
    children = &*it;
  }
  // Children are linked in document order, which is the order in which they are later built and
  // searched by name.
  if (parent >= 0) nodes[static_cast<size_t>(parent)].children.push_back(index);
  // The finished node must replace the placeholder before the recursion: children add themselves
  // to this slot's list, and a later move would wipe those links.
  nodes[static_cast<size_t>(index)] = std::move(node);
  if (children)
    for (size_t i = 0; i < children->size(); ++i) IndexNode(b, (*children)[i], index, i, depth + 1);
}

// Runs once every node is indexed, so a reference may name an object that appears later in the
// document. It walks the registered fields and not the entry's members: an absent field is
// skipped, and a member matching no field goes unnoticed.
void CheckFields(TreeBuild& b) {
  for (size_t i = 0; i < b.nodes().size(); ++i) {
    const TreeNode& node = b.nodes()[i];
    if (node.types.empty()) continue;
    const json& components = node.value->at("components");
    for (size_t k = 0; k < node.types.size(); ++k) {
      const json& entry = components[k];
      SerialReader reader(&b, true, static_cast<int>(i), k);
      for (const SerializedField* field : Serialization::FieldsOf(node.types[k])) {
        auto it = entry.find(field->name);
        if (it == entry.end()) continue;
        SerialReader::Scope scope(reader, field->name);
        field->check(*it, reader);
      }
    }
  }
}

// The roots are stored first because a fault's pointer starts from them. With options.checked set
// only the field values are skipped; shapes, nesting depth and component types are still verified.
void Index(TreeBuild& b, const std::vector<TreeRoot>& roots) {
  b.roots = &roots;
  for (size_t i = 0; i < roots.size(); ++i) {
    b.own.tops.push_back(static_cast<int>(b.own.nodes.size()));
    IndexNode(b, *roots[i].value, -1, i, 1);
  }
  if (!b.options->checked) CheckFields(b);
}

// Where a fault of building sits: a node, or one of its component entries.
struct BuildStep {
  int node = -1;
  int entry = -1;
};

// Creates the object of a node and its subtree; a root stays inactive until everything is bound.
void BuildNode(TreeBuild& b, int index, Transform* parent, std::vector<Ref<GameObject>>& roots, BuildStep& at) {
  const TreeNode& node = b.nodes()[static_cast<size_t>(index)];
  // Updated ahead of each step that may throw, so BuildTrees can say where an exception that
  // carries no pointer of its own came from.
  at = {index, -1};
  GameObject* go = GameObject::Create(node.name).get();
  // A root is deactivated before it gets any components, and a child is attached below its parent
  // before it gets its own, so components are added under an inactive root. The root is also
  // recorded at once, so a later failure can destroy it.
  if (!parent) {
    go->SetActive(false);
    roots.emplace_back(go);
  } else {
    go->transform()->SetParent(parent, false);
  }
  b.objects[static_cast<size_t>(index)] = go;
  // A layer of -1 or a missing tag means the document gave none, and the object keeps the value it
  // was created with.
  if (node.layer >= 0) go->layer = node.layer;
  if (node.tag) go->tag = *node.tag;
  auto& built = b.components[static_cast<size_t>(index)];
  for (size_t k = 0; k < node.types.size(); ++k) {
    at = {index, static_cast<int>(k)};
    auto fail = [&](const std::string& message) {
      throw SerializeError(detail::NodePointer(b, index) + "/components/" + std::to_string(k) + "/type", message);
    };
    Component* c = go->AddComponent(node.types[k]);
    if (!c) fail("the component " + Quote(node.types[k]) + " could not be added");
    // An entry that yields the object's own transform is accepted only at index 0; in any later
    // position it fails the build.
    if (c == go->transform() && k != 0) fail("a transform must be the first component");
    built.push_back(c);
  }
  for (int child : node.children) BuildNode(b, child, go->transform(), roots, at);
  // Applied only after the subtree exists. The root is still inactive here, and its own flag waits
  // until BuildTrees has bound and placed everything.
  if (parent) go->SetActive(node.active);
}

// The fields a built component reads from its entry, with their values: found once per index and class.
const TreeIndex::EntryFields& BoundFields(const TreeBuild& b, size_t node, size_t k, const Component& c) {
  const TreeIndex& index = *b.index;
  if (index.bound.size() != index.nodes.size() || index.boundGeneration != Serialization::Generation()) {
    index.bound.assign(index.nodes.size(), {});
    index.boundGeneration = Serialization::Generation();
  }
  auto& entries = index.bound[node];
  if (entries.size() != index.nodes[node].types.size()) entries.resize(index.nodes[node].types.size());
  TreeIndex::EntryFields& bound = entries[k];
  const std::type_index live = typeid(c);
  if (bound.type != live) {
    bound.type = live;
    bound.fields.clear();
    const json& entry = index.nodes[node].value->at("components")[k];
    // Only fields present in the entry are kept, as pointers into the document, so a field left
    // out is never written and keeps the component's own value.
    for (const SerializedField* field : Serialization::FieldsOf(c))
      if (auto it = entry.find(field->name); it != entry.end()) bound.fields.emplace_back(field, &*it);
  }
  return bound;
}

// A separate pass after all nodes are built, because a field may refer to an object or component
// that comes later in the tree than its owner.
void Bind(TreeBuild& b) {
  for (size_t i = 0; i < b.nodes().size(); ++i) {
    const TreeNode& node = b.nodes()[i];
    for (size_t k = 0; k < node.types.size(); ++k) {
      Component* c = b.components[i][k];
      const TreeIndex::EntryFields& bound = BoundFields(b, i, k, *c);
      if (bound.fields.empty()) continue;
      SerialReader reader(&b, false, static_cast<int>(i), k);
      for (const auto& [field, value] : bound.fields) {
        SerialReader::Scope scope(reader, field->name);
        field->read(*c, *value, reader);
      }
    }
  }
}

// The order matters. The top pose and scale are set while the root has no parent, then parenting
// applies worldPositionStays, and the final world pose comes last so that parenting can't disturb
// it. A destroyed parent counts as none, which leaves the root at the top.
void Place(GameObject& root, const detail::TreePlacement& p) {
  Transform* t = root.transform();
  if (p.placeAtTop) t->SetPositionAndRotation(p.topPosition, p.topRotation);
  if (p.scaleAtTop) t->SetLocalScale(p.topScale);
  Transform* parent = (p.parent && !p.parent->IsDestroyed()) ? p.parent : nullptr;
  if (parent) t->SetParent(parent, p.worldPositionStays);
  if (p.placeInWorld) t->SetPositionAndRotation(p.position, p.rotation);
  root.name += p.nameSuffix;
}

// Splits "a/b/c"; empty segments make the path invalid.
bool SplitPath(std::string_view path, std::vector<std::string_view>& out) {
  if (path.empty()) return false;
  size_t start = 0;
  while (true) {
    size_t slash = path.find('/', start);
    std::string_view segment = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (segment.empty()) return false;
    out.push_back(segment);
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

// The first match in document order wins, so a later sibling with the same name can't be reached
// by path.
int ChildNamed(const TreeBuild& b, const std::vector<int>& candidates, std::string_view name) {
  for (int c : candidates)
    if (b.nodes()[static_cast<size_t>(c)].name == name) return c;
  return -1;
}

// In a prefab the path starts below the root: "Panel/Button" looks for Panel among the root's
// children, and "." is the root itself. In a scene the first segment names one of the roots, and
// "." finds nothing because no single root is meant.
int FindPath(const TreeBuild& b, std::string_view path) {
  if (path == ".") return b.options->sceneRoots || b.tops().empty() ? -1 : b.tops()[0];
  std::vector<std::string_view> segments;
  if (!SplitPath(path, segments)) return -1;
  size_t first = 0;
  int current = -1;
  if (b.options->sceneRoots) {
    current = ChildNamed(b, b.tops(), segments[0]);
    first = 1;
  } else if (!b.tops().empty()) {
    current = b.tops()[0];
  }
  // Stops at the first segment without a match, leaving -1 as the result.
  for (size_t i = first; i < segments.size() && current >= 0; ++i)
    current = ChildNamed(b, b.nodes()[static_cast<size_t>(current)].children, segments[i]);
  return current;
}

// The registered name of a class, else its C++ name.
std::string TypeName(std::type_index type) {
  const std::string& registered = ComponentRegistry::NameOf(type);
  if (!registered.empty()) return registered;
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter. If demangling
  // fails, the raw type name is returned instead.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : type.name();
}

// Numbers nodes depth first, exactly as IndexNode will when the written document is read. A root
// with children A and B, where A has a child C, gives root 0, A 1, C 2 and B 3. Changing the order
// on one side would make references point at the wrong objects.
void Number(GameObject& go, detail::TreeWrite& w, int& next) {
  int node = next++;
  w.inTree[&go] = {node, -1};
  int k = 0;
  // Destroyed components get no number, and WriteNode skips them too, so entry numbers match
  // positions in the written "components" array.
  for (auto& c : go.components())
    if (!c->IsDestroyed()) w.inTree[c.get()] = {node, k++};
  for (Transform* child : go.transform()->children()) Number(*child->gameObject(), w, next);
}

json WriteNode(GameObject& go, detail::TreeWrite& w) {
  json node = {{"name", go.name}, {"active", go.activeSelf()}, {"layer", go.layer}, {"tag", go.tag}};
  json components = json::array();
  SerialWriter writer(&w);
  for (auto& c : go.components()) {
    if (c->IsDestroyed()) continue;
    json entry = json::object();
    for (const SerializedField* field : Serialization::FieldsOf(*c)) entry[field->name] = field->write(*c, writer);
    const Component& component = *c;
    // Set after the fields, so a field that happens to be called "type" can't replace the class
    // name the reader depends on.
    entry["type"] = TypeName(typeid(component));
    components.push_back(std::move(entry));
  }
  node["components"] = std::move(components);
  json children = json::array();
  for (Transform* child : go.transform()->children()) children.push_back(WriteNode(*child->gameObject(), w));
  node["children"] = std::move(children);
  return node;
}

}  // namespace

// Accepts null, the index forms of a clone, a path string, or an object with "path" and an
// optional "component". While checking it validates the reference but returns null, since nothing
// has been built yet; only binding tests whether the target fits the field.
Object* SerialReader::ResolveReference(const json& value, bool toComponent, bool (*fits)(Object*),
                                       std::type_index type) {
  if (value.is_null()) return nullptr;
  TreeBuild& b = *build_;
  const TreeOptions& options = *b.options;
  auto index = [&](const json& v, size_t size) -> size_t {
    // The sign is tested before the value is read as unsigned, otherwise -1 would turn into a huge
    // index.
    if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<uint64_t>() >= size) Fail("reference index out of range");
    return v.get<size_t>();
  };
  int node = -1;
  // Entry stays -1 when no component was named, and also when the name is a transform the document
  // doesn't list; named tells the two apart.
  int entry = -1;
  bool named = false;
  std::string describe;
  if (options.clone && value.is_object() && value.contains("$external")) {
    size_t i = index(value["$external"], options.externals.size());
    if (checking_) return nullptr;
    Object* target = options.externals[i].get();  // null once destroyed, as the original's field reads
    if (target && !fits(target)) Fail("the referenced object is not a " + Quote(TypeName(type)));
    return target;
  }
  if (options.clone && value.is_object() && value.contains("$node")) {
    node = static_cast<int>(index(value["$node"], b.nodes().size()));
    if (value.contains("$component")) {
      entry = static_cast<int>(index(value["$component"], b.nodes()[static_cast<size_t>(node)].types.size()));
      named = true;
    }
    describe = b.nodes()[static_cast<size_t>(node)].name;
  } else {
    std::string path;
    std::string component;
    if (value.is_string()) {
      path = value.get<std::string>();
      // Splits at the last colon, so "Root/a:b:Button" means component Button on the object
      // "Root/a:b". The object form takes its path whole, which allows a name with a colon without
      // naming a component.
      if (size_t colon = path.rfind(':'); colon != std::string::npos) {
        component = path.substr(colon + 1);
        path.resize(colon);
        named = true;
      }
    } else if (value.is_object() && value.contains("path") && value["path"].is_string()) {
      path = value["path"].get<std::string>();
      if (auto it = value.find("component"); it != value.end()) {
        if (!it->is_string()) Fail("expected a component type name");
        component = it->get<std::string>();
        named = true;
      }
    } else {
      Fail("expected a path such as \"Root/Button\" or \"Root/Button:Button\"");
    }
    node = FindPath(b, path);
    if (node < 0) Fail("no object at " + Quote(path) + " in this tree");
    describe = path;
    if (named) {
      if (!toComponent) Fail("a game object reference names no component");
      const auto& types = b.nodes()[static_cast<size_t>(node)].types;
      // With several entries of the same type, the first one is taken.
      for (size_t k = 0; k < types.size() && entry < 0; ++k)
        if (types[k] == component) entry = static_cast<int>(k);
      // Every object has a transform, listed or not.
      if (entry < 0 && component != "Transform") Fail(Quote(path) + " has no component " + Quote(component));
      describe += ":" + component;
    }
  }
  if (checking_) return nullptr;
  GameObject* go = b.objects[static_cast<size_t>(node)];
  Object* target = go;
  // A listed entry gives exactly that component, and a named but unlisted one can only be the
  // transform. A bare path takes the first live component that fits the field's type.
  if (toComponent) {
    target = nullptr;
    if (entry >= 0)
      target = b.components[static_cast<size_t>(node)][static_cast<size_t>(entry)];
    else if (named)
      target = go->transform();
    else
      for (auto& c : go->components())
        if (!c->IsDestroyed() && fits(c.get())) {
          target = c.get();
          break;
        }
  }
  if (!target || !fits(target))
    Fail(Quote(describe) + (toComponent ? " has no component " + Quote(TypeName(type)) : " is not a game object"));
  return target;
}

// A clone's asset index returns the very asset the original uses, with no loading. Otherwise the
// value must be a resource path, whose form is verified during checking too, so a refused path
// fails before anything is built.
std::shared_ptr<Asset> SerialReader::LoadAsset(const json& value, std::type_index type) {
  if (value.is_null()) return nullptr;
  const TreeOptions& options = *build_->options;
  if (options.clone && value.is_object() && value.contains("$asset")) {
    const json& i = value["$asset"];
    if (!i.is_number_integer() || i.get<int64_t>() < 0 || i.get<uint64_t>() >= options.assets.size())
      Fail("asset index out of range");
    return options.assets[i.get<size_t>()];
  }
  if (!value.is_string()) Fail("expected a resource path");
  std::string path = value.get<std::string>();
  if (!Resources::IsSafePath(path)) Fail("refused resource path " + Quote(path));
  // Loaded only when binding: checking a prefab that names itself must not load it again.
  if (checking_) return nullptr;
  // Sprites are named "Atlas/sprite" as often as by their own file.
  auto asset = type == std::type_index(typeid(Sprite)) ? std::static_pointer_cast<Asset>(FindSprite(path))
                                                        : Resources::Load(path, type);
  // A missing asset is only a warning: the field receives null and the build goes on, unlike a
  // malformed value, which throws.
  if (!asset) Debug::LogWarning(options.label + " at " + pointer() + ": no asset at " + Quote(path));
  return asset;
}

SerialReader::SerialReader(detail::TreeBuild* build, bool checking, int node, size_t entry)
    : build_(build), checking_(checking), node_(node), entry_(entry) {}

// Joins the node's place, the entry and the scopes open at the moment, such as
// "/roots/0/children/2/components/1" followed by the field's part.
std::string SerialReader::pointer() const {
  return detail::NodePointer(*build_, node_) + "/components/" + std::to_string(entry_) + pointer_;
}

void SerialReader::Fail(const std::string& message) const { throw SerializeError(pointer(), message); }

json SerialWriter::WriteReference(const Object* target) {
  if (!target) return nullptr;
  auto& w = *write_;
  if (auto it = w.inTree.find(target); it != w.inTree.end()) {
    json ref = {{"$node", it->second.first}};
    if (it->second.second >= 0) ref["$component"] = it->second.second;
    return ref;
  }
  // The table's size before insertion is the index the new entry will get. A target seen before
  // keeps its first index, so several fields pointing at one object share one entry.
  auto [it, added] = w.externals.try_emplace(target, w.options->externals.size());
  if (added) w.options->externals.emplace_back(const_cast<Object*>(target));
  return {{"$external", it->second}};
}

json SerialWriter::WriteAsset(const std::shared_ptr<Asset>& asset) {
  if (!asset) return nullptr;
  auto& w = *write_;
  // Keyed by address, so each asset is listed once. The shared pointer stored in the options keeps
  // it alive until the clone has been read.
  auto [it, added] = w.assets.try_emplace(asset.get(), w.options->assets.size());
  if (added) w.options->assets.push_back(asset);
  return {{"$asset", it->second}};
}

namespace detail {

// Collects slots from the node up to its root. The topmost slot picks the entry in roots and not a
// child, so the second loop leaves it out: slots {2, 0} under a root at "/roots/0" give
// "/roots/0/children/2".
std::string NodePointer(const TreeBuild& b, int index) {
  std::vector<size_t> slots;
  int top = index;
  for (int i = index; i >= 0; i = b.nodes()[static_cast<size_t>(i)].parent) {
    slots.push_back(b.nodes()[static_cast<size_t>(i)].slot);
    top = i;
  }
  std::string out = (*b.roots)[b.nodes()[static_cast<size_t>(top)].slot].pointer;
  for (size_t k = slots.size() - 1; k-- > 0;) out += "/children/" + std::to_string(slots[k]);
  return out;
}

void LogFault(const TreeOptions& options, const std::string& pointer, const std::string& message) {
  // An empty JSON pointer means the whole document, so it is spelled out in words to keep the line
  // readable.
  Debug::LogError(options.label + " is malformed at " + (pointer.empty() ? "the document root" : pointer) + ": " +
                  message);
}

bool CheckTrees(const std::vector<TreeRoot>& roots, const TreeOptions& options) {
  TreeBuild b;
  b.options = &options;
  try {
    Index(b, roots);
  } catch (const SerializeError& e) {
    LogFault(options, e.pointer, e.what());
    return false;
  }
  return true;
}

// Only the index outlives this call. Its nodes still point into the roots' JSON, and its field
// cache stays empty until the first build.
std::shared_ptr<const TreeIndex> IndexTrees(const std::vector<TreeRoot>& roots, const TreeOptions& options) {
  TreeBuild b;
  b.options = &options;
  try {
    Index(b, roots);
  } catch (const SerializeError& e) {
    LogFault(options, e.pointer, e.what());
    return nullptr;
  }
  return std::make_shared<const TreeIndex>(std::move(b.own));
}

std::optional<std::vector<Ref<GameObject>>> BuildTrees(const std::vector<TreeRoot>& roots, const TreeOptions& options,
                                                       const TreePlacement& placement, const TreeIndex* index) {
  TreeBuild b;
  b.options = &options;
  // With a kept index nothing is checked again, and roots serves only to build fault pointers. It
  // must therefore describe the same documents in the same order.
  if (index) {
    b.roots = &roots;
    b.index = index;
  } else {
    try {
      Index(b, roots);
    } catch (const SerializeError& e) {
      LogFault(options, e.pointer, e.what());
      return std::nullopt;
    }
  }
  // Sized up front because BuildNode and Bind address these tables by node index.
  b.objects.assign(b.nodes().size(), nullptr);
  b.components.assign(b.nodes().size(), {});
  std::vector<Ref<GameObject>> built;
  built.reserve(b.tops().size());
  BuildStep at;
  try {
    for (int top : b.tops()) BuildNode(b, top, nullptr, built, at);
    Bind(b);
    // Placement follows binding, so it overrides the transform values read from the document. It
    // is ignored unless exactly one root was built.
    if (built.size() == 1) Place(*built[0], placement);
  } catch (const std::exception& e) {
    // Nothing has woken yet: the inactive roots go without callbacks.
    for (auto it = built.rbegin(); it != built.rend(); ++it) DestroyImmediate(*it);
    // A SerializeError carries its own pointer; for other exceptions the place is rebuilt from the
    // last recorded build step.
    auto* fault = dynamic_cast<const SerializeError*>(&e);
    std::string where;
    if (fault) {
      where = fault->pointer;
    } else if (at.node >= 0) {
      where = NodePointer(b, at.node);
      if (at.entry >= 0) where += "/components/" + std::to_string(at.entry) + "/type";
    }
    LogFault(options, where, e.what());
    return std::nullopt;
  }
  // Activation comes last, root by root, and only for roots the document marks active. It can run
  // component callbacks that destroy a root still waiting its turn, so each reference is tested
  // first.
  for (size_t i = 0; i < built.size(); ++i)
    if (built[i] && b.nodes()[static_cast<size_t>(b.tops()[i])].active) built[i]->SetActive(true);
  return built;
}

// Numbering has to finish before writing, otherwise a reference to a node further on would be
// taken for an external. The result only makes sense with the tables filled here, and it must be
// read with options.clone set, which is left to the caller.
json WriteTree(GameObject& root, TreeOptions& options) {
  TreeWrite w;
  w.options = &options;
  int next = 0;
  Number(root, w, next);
  return WriteNode(root, w);
}

}  // namespace detail

}  // namespace engine
