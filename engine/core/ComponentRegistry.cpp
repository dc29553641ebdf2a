// Component classes by name, their bases, and execution order per class.
#include "engine/core/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "engine/core/GameObject.h"

namespace engine {

namespace {
// Keeps what is known about component classes in one set of tables, built on first use so that
// static registrations in other source files can fill it in whatever order they run. Register
// links names, types and bases; Create goes from a name to its factory, and NameOf from a type
// back to its name. ContactCallsOf climbs the base links and remembers its answer until a
// registration clears it.
struct Registry {
  std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
  std::map<std::string, std::type_index, std::less<>> types;
  std::unordered_map<std::type_index, std::string> names;
  std::unordered_map<std::type_index, std::type_index> bases;
  std::unordered_map<std::type_index, int> orders;
  std::unordered_map<std::type_index, uint8_t> contactCalls;
  // What ContactCallsOf found per class, up its bases; dropped whenever a class or its calls are registered.
  std::unordered_map<std::type_index, uint8_t> contactCallsFound;
};
Registry& registry() {
  static Registry r;
  return r;
}

// The full name replaces an earlier entry, but the short one is taken only if free: after "a::Foo"
// and then "b::Foo", plain "Foo" still means a::Foo.
template <typename Map, typename Value>
void AddUnder(Map& map, const std::string& full, const std::string& shortName, const Value& value) {
  map.insert_or_assign(full, value);
  if (shortName != full && !map.count(shortName)) map.insert_or_assign(shortName, value);
}
}  // namespace

void ComponentRegistry::Register(std::string_view name, std::type_index type, std::type_index base, Factory factory) {
  auto& r = registry();
  std::string full(name);
  while (!full.empty() && full.front() == ':') full.erase(0, 1);
  auto pos = full.rfind("::");
  std::string shortName = pos == std::string::npos ? full : full.substr(pos + 2);
  // Without a factory the class stays out of this table, so Has, Create and Names do not see it,
  // while TypeOf, NameOf and BaseOf do.
  if (factory) AddUnder(r.factories, full, shortName, factory);
  AddUnder(r.types, full, shortName, type);
  r.names.insert_or_assign(type, shortName);
  r.bases.insert_or_assign(type, base);
  // A new base link can change the answer for classes below it, so all remembered results go.
  r.contactCallsFound.clear();
}

bool ComponentRegistry::Has(std::string_view name) {
  auto& f = registry().factories;
  return f.find(name) != f.end();
}

Component* ComponentRegistry::Create(std::string_view name, GameObject& owner) {
  auto& f = registry().factories;
  auto it = f.find(name);
  return it == f.end() ? nullptr : it->second(owner);
}

const std::string& ComponentRegistry::NameOf(std::type_index type) {
  static const std::string none;
  auto& n = registry().names;
  auto it = n.find(type);
  return it == n.end() ? none : it->second;
}

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> out;
  // A namespaced class can appear twice, under its full and its short name; the map yields them in
  // sorted order.
  for (auto& [name, f] : registry().factories) out.push_back(name);
  return out;
}

std::optional<std::type_index> ComponentRegistry::TypeOf(std::string_view name) {
  auto& t = registry().types;
  auto it = t.find(name);
  if (it == t.end()) return std::nullopt;
  return it->second;
}

std::optional<std::type_index> ComponentRegistry::BaseOf(std::type_index type) {
  auto& b = registry().bases;
  auto it = b.find(type);
  if (it == b.end()) return std::nullopt;
  return it->second;
}

void ComponentRegistry::SetExecutionOrder(std::type_index type, int order) { registry().orders[type] = order; }

int ComponentRegistry::ExecutionOrderOf(std::type_index type) {
  auto& o = registry().orders;
  auto it = o.find(type);
  return it == o.end() ? 0 : it->second;
}

void ComponentRegistry::SetContactCalls(std::type_index type, uint8_t calls) {
  registry().contactCalls[type] = calls;
  registry().contactCallsFound.clear();
}

uint8_t ComponentRegistry::ContactCallsOf(std::type_index type) {
  auto& r = registry();
  if (r.contactCalls.empty()) return 0;
  if (auto found = r.contactCallsFound.find(type); found != r.contactCallsFound.end()) return found->second;
  uint8_t out = 0;
  // The nearest entry wins, even one of 0, so a class can register 0 to switch off its base's
  // calls. If only the base has an entry, say 3, the class gets 3. The climb ends at a type with
  // no registered base.
  for (std::optional<std::type_index> t = type; t; t = BaseOf(*t))
    if (auto it = r.contactCalls.find(*t); it != r.contactCalls.end()) {
      out = it->second;
      break;
    }
  r.contactCallsFound.emplace(type, out);
  return out;
}

}  // namespace engine
